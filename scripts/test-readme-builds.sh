#!/usr/bin/env bash
# The README's build lines keep working. Each fenced block right under a "<!-- build lines: ..."
# marker in README.md is run as a newcomer runs it, in a fresh copy of the sources: its package
# lines may name only packages that are installed here (scripts/test.sh installs the lists, so a
# name missing from them fails), its configure lines must configure, and its builds are left
# out (configure only). A build script is run with a cmake that configures and builds nothing.
#
#   scripts/test-readme-builds.sh [README]
#
# Prints PASS or FAIL a block and exits non-zero when a block failed or none was found.
set -uo pipefail
source "$(dirname "$0")/common.sh"
root=$(repo_root)
readme=${1:-$root/README.md}
work=$(mktemp -d /tmp/kelvadrin-readme.XXXXXX)
trap 'rm -rf "$work"' EXIT

# The blocks, a file each: the lines between "```sh" and "```" after a marker.
awk -v out="$work/block" '
  /^<!-- build lines:/ { marked = 1; next }
  marked && /^```/ { if (inside) { marked = 0; inside = 0; close(file) } else { inside = 1; file = out "-" ++n }; next }
  inside { print > file }
  marked && !inside && NF { marked = 0 }
' "$readme"
blocks=("$work"/block-*)
if [ ! -f "${blocks[0]}" ]; then
  echo "FAIL no block of build lines under a marker in $readme"
  exit 1
fi

# A cmake for the build scripts: it configures as the real one does and builds nothing.
mkdir -p "$work/bin"
cat >"$work/bin/cmake" <<EOF
#!/bin/sh
[ "\$1" = --build ] && exit 0
exec $(command -v cmake) "\$@"
EOF
chmod +x "$work/bin/cmake"

# The sources as the working tree holds them (committed or not), without builds or history.
copy_sources() {
  mkdir -p "$1"
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    tar -C "$root" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$1" -xf -
}

# run_line FOLDER LINE: runs one line of a block in FOLDER; says why when it fails.
run_line() {
  local folder=$1 line=$2 package missing=""
  case $line in
    "sudo apt-get install "*)
      for package in $(cd "$folder" && eval "printf '%s\n' ${line#sudo apt-get install }"); do
        [[ $package == -* ]] && continue
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
          missing+=" $package"
      done
      [ -z "$missing" ] || { echo "not installed here:$missing"; return 1; }
      ;;
    "cmake -S "* | scripts/*)
      (cd "$folder" && PATH="$work/bin:$PATH" eval "$line") </dev/null >"$folder.log" 2>&1 ||
        { tail -n 15 "$folder.log"; return 1; }
      ;;
    "cmake --build "* | "ctest "*) ;; # configure only
    *)
      echo "a line this check cannot run: $line"
      return 1
      ;;
  esac
}

failed=0
for block in "${blocks[@]}"; do
  name="$(basename "$block"): $(head -n 2 "$block" | tail -n 1)"
  folder=$work/sources-$(basename "$block")
  copy_sources "$folder"
  problem=""
  while read -r line; do
    [ -n "$line" ] || continue
    problem=$(run_line "$folder" "$line") || { problem="$line: $problem"; break; }
  done <"$block"
  rm -rf "$folder"
  if [ -z "$problem" ]; then
    echo "PASS the README's $name"
  else
    echo "FAIL the README's $name"$'\n'"$problem"
    failed=1
  fi
done
exit "$failed"
