#!/usr/bin/env bash
# Runs every fuzzer for a while from its seed corpus: run-fuzzers.sh BUILD_DIR [SECONDS] [NAME...]
# What a run adds to the corpus goes to a scratch folder, never into the tree (FUZZ_KEEP=DIR
# keeps it in DIR/NAME, to merge into the corpus as README.md says); a crash leaves its input
# in BUILD_DIR/fuzz-findings/ and fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=${2:-20}
shift $(( $# < 2 ? $# : 2 ))
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(settings_load settings_save arguments mci desktop_picture)

dictionary_of() {
  case $1 in
    settings_load | settings_save) echo "$here/settings.dict" ;;
    arguments) echo "$here/arguments.dict" ;;
    mci) echo "$here/mci.dict" ;;
  esac
}

findings="$build/fuzz-findings"
mkdir -p "$findings"
for name in "${names[@]}"; do
  if [ -n "${FUZZ_KEEP:-}" ]; then
    scratch=$FUZZ_KEEP/$name
    mkdir -p "$scratch"
  else
    scratch=$(mktemp -d)
  fi
  dictionary=$(dictionary_of "$name")
  echo "== $name for ${seconds} s"
  log="$findings/$name.log"
  status=0
  "$build/tests/fuzz/${name}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -rss_limit_mb=2048 -timeout=60 -artifact_prefix="$findings/$name-" \
    ${dictionary:+-dict="$dictionary"} "$scratch" "$here/corpus/$name" >"$log" 2>&1 || status=$?
  [ -n "${FUZZ_KEEP:-}" ] || rm -rf "$scratch"
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log"
    echo "$name found a fault (input in $findings)"
    exit 1
  fi
done
