#!/usr/bin/env bash
# Builds Kelvadrin and runs every test, in stages:
#   scripts     the test of these scripts
#   native      the native build and its tests: unit tests, the X11 and audio tests under Xvfb
#   sanitizers  the same tests again under AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzzers     each fuzzer for a short while from its corpus
#   windows     the Windows build, its smoke tests under Wine and its download
#   packages    the Debian package made from the native build, installed and run in the
#               screen-saver hosts (scripts/test-packages.sh)
# and ends with a summary: a line per stage with its tests, passed, failed, skipped, seconds and
# processor seconds. "All tests passed." only when every stage ran and passed.
#
#   scripts/test.sh [--list] [STAGE...]
#
# Naming stages runs only those; the others show as skipped. --list configures the native and
# sanitizer builds and lists their tests without building or running anything.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
source "$here/stages.sh"
root=$(repo_root)
builds=$(build_root)
jobs=$(nproc)
all_stages=(scripts native sanitizers fuzzers windows packages)

listing=0
wanted=()
for argument in "$@"; do
  case $argument in
    --list) listing=1 ;;
    -h | --help)
      sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'
      exit 0
      ;;
    *)
      if [[ " ${all_stages[*]} " != *" $argument "* ]]; then
        echo "test.sh: no stage '$argument'; the stages are: ${all_stages[*]}" >&2
        exit 2
      fi
      wanted+=("$argument")
      ;;
  esac
done
[ ${#wanted[@]} -gt 0 ] || wanted=("${all_stages[@]}")
is_wanted() { [[ " ${wanted[*]} " == *" $1 "* ]]; }

install_packages "$root/scripts/packages.txt" "$root/scripts/packages-test.txt" || exit 1

native=$builds/build
sanitize=$builds/build-sanitize
fuzz=$builds/build-fuzz
windows=$builds/build-windows

# Compiles run at a lower priority than tests, so a test that waits on the clock is not starved
# by a build beside it; the builds the next stage waits for come before the others.
compile_now() { nice -n 10 "$@"; }
compile_aside() { nice -n 19 "$@"; }

# Runs a command whose last "N passed, M failed" line counts its checks. A command that ends
# without that line counted nothing, which fails like a stage without tests.
run_counted() {
  local output status counts
  output=$(mktemp)
  "$@" 2>&1 | tee "$output"
  status=$?
  counts=$(grep -oE '[0-9]+ passed, [0-9]+ failed' "$output" | tail -n1)
  rm -f "$output"
  if [ -z "$counts" ]; then
    echo "FAIL: $1 reported no count of its checks"
    return 1
  fi
  read -r passed _ failed _ <<<"$counts"
  count_tests $((passed + failed)) "$passed" "$failed" 0
  return "$status"
}

# The native build's targets, for a stage that uses them: when the native stage runs, once it
# has built them, else built here.
native_built() {
  if is_wanted native; then
    until [ -f "$stage_logs/native.built" ]; do
      if [ -f "$stage_logs/native.result" ]; then
        echo "FAIL: the native build failed, so $current_stage cannot use it"
        return 1
      fi
      sleep 1
    done
    return 0
  fi
  [ -f "$native/CMakeCache.txt" ] || configure_test_build "$native" || return 1
  compile_now cmake --build "$native" -j "$jobs" --target "$@"
}

scripts_stage() {
  step run run_counted "$root/tests/scripts/test_scripts.sh"
}

native_stage() {
  step configure configure_test_build "$native" || return 1
  if [ "$listing" = 1 ]; then
    step list list_ctest "$native"
    return
  fi
  step compile compile_now cmake --build "$native" -j "$jobs" || return 1
  touch "$stage_logs/native.built"
  step run run_ctest "$native" -j "$jobs"
}

# One build under AddressSanitizer and UndefinedBehaviorSanitizer runs every test of the native
# build but the committed pictures' check. Leak detection stays on; only system libraries'
# lifelong memory is suppressed, by name.
sanitizers_stage() {
  step configure cmake -S "$root" -B "$sanitize" -U 'KELVADRIN_*' -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELVADRIN_SANITIZE=ON -DKELVADRIN_BENCH=OFF -DKELVADRIN_TOOLS=OFF \
    "${compiler_launcher[@]}" >/dev/null || return 1
  if [ "$listing" = 1 ]; then
    step list list_ctest "$sanitize"
    return
  fi
  step compile compile_now cmake --build "$sanitize" -j "$jobs" || return 1
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$root/tests/lsan-suppressions.txt" \
    step run run_ctest "$sanitize" -j "$jobs"
}

fuzzers_stage() {
  step configure cmake -S "$root" -B "$fuzz" -U 'KELVADRIN_*' -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DKELVADRIN_FUZZ=ON -DKELVADRIN_NATIVE=OFF \
    -DKELVADRIN_TESTS=OFF -DKELVADRIN_BENCH=OFF -DKELVADRIN_TOOLS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compiler_launcher[@]}" >/dev/null || return 1
  step compile compile_aside cmake --build "$fuzz" -j "$jobs" || return 1
  step run run_fuzzers
}

# Each fuzzer about 20 s from its corpus; one that finds a fault fails, the others still run.
run_fuzzers() {
  local fuzzer name found=0 passed=0 failed=0
  for fuzzer in "$fuzz"/tests/fuzz/*_fuzzer; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer" _fuzzer)
    found=$((found + 1))
    if "$root/tests/fuzz/run-fuzzers.sh" "$fuzz" 20 "$name"; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
    fi
  done
  count_tests "$found" "$passed" "$failed" 0
  if [ "$found" -eq 0 ]; then
    echo "FAIL: no fuzzer in $fuzz/tests/fuzz"
    return 1
  fi
  [ "$failed" -eq 0 ]
}

windows_stage() {
  local status=0
  step compile compile_aside "$root/scripts/build-windows.sh" "$windows" || return 1
  # The Linux build's probe and program, to compare the two builds' files with.
  step native native_built wine_probe kelvadrin || return 1
  step run run_counted "$root/tests/wine/run-wine-tests.sh" "$windows" "$native" || status=1
  step download run_counted "$root/scripts/test-download.py" "$windows" || status=1
  return "$status"
}

packages_stage() {
  step native native_built all || return 1
  step run run_counted "$root/scripts/test-packages.sh" "$native"
}

list_ctest() {
  local count
  ctest --test-dir "$1" -N --no-tests=error | tee "$stage_logs/$current_stage.list" || return 1
  count=$(sed -n 's/^Total Tests: //p' "$stage_logs/$current_stage.list")
  count_tests "${count:-0}" 0 0 0
}

stages_begin "$builds/build-logs"
stages_listing=$listing
# Stages that wait on Wine or on their own builds run beside the others.
background=(windows fuzzers)
in_background() { [[ " ${background[*]} " == *" $1 "* ]]; }
runs=()
for stage in "${all_stages[@]}"; do
  if ! is_wanted "$stage"; then
    skip_stage "$stage" "not asked for (scripts/test.sh ${wanted[*]})"
  elif [ "$listing" = 1 ] && [[ $stage != native && $stage != sanitizers ]]; then
    skip_stage "$stage" "--list lists the CTest stages only"
  else
    runs+=("$stage")
  fi
done
for stage in "${runs[@]}"; do in_background "$stage" && start_stage "$stage" "${stage}_stage"; done
for stage in "${runs[@]}"; do in_background "$stage" || run_stage "$stage" "${stage}_stage"; done
for stage in "${runs[@]}"; do in_background "$stage" && wait_stage "$stage"; done
stages_summary "${all_stages[@]}"
