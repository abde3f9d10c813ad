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
# Stages that wait on Wine, on sleeps or on another stage's build run beside the others.
background=(sanitizers fuzzers windows)
in_background() { [[ " ${background[*]} " == *" $1 "* ]]; }
is_wanted() { [[ " ${wanted[*]} " == *" $1 "* ]]; }

native=$builds/build
sanitize=$builds/build-sanitize
windows=$builds/build-windows

# A build beside the other stages yields to them, so that a test waiting on the clock there is not
# starved by it.
compile_aside() { nice -n 10 "$@"; }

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

# Waits until the stage has built what it builds; fails when it ended without. A stage that does
# not run has built nothing.
await_build() {
  is_wanted "$1" || return 1
  until [ -f "$stage_logs/$1.built" ]; do
    [ ! -f "$stage_logs/$1.result" ] || return 1
    sleep 1
  done
}

# built_by STAGE BUILD_DIR CONFIGURE TARGET...: the targets of another stage's build, for a stage
# that uses them: once that stage has built them when it runs, else configured and built here.
built_by() {
  local stage=$1 build=$2 configure=$3
  shift 3
  if is_wanted "$stage"; then
    await_build "$stage" && return 0
    echo "FAIL: the $stage stage built nothing, so $current_stage cannot use its build"
    return 1
  fi
  [ -f "$build/CMakeCache.txt" ] || "$configure" "$build" || return 1
  cmake --build "$build" -j "$jobs" --target "$@"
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
  step compile cmake --build "$native" -j "$jobs" || return 1
  touch "$stage_logs/native.built"
  step run run_ctest "$native" -j "$jobs"
}

# One build under AddressSanitizer and UndefinedBehaviorSanitizer runs every test of the native
# build but the committed pictures' check, and makes the fuzzers: clang's libFuzzer needs clang,
# which also compiles this build in half the time GCC takes. Line tables are all the sanitizers'
# reports need of the debugging information.
configure_sanitize_build() {
  # A build folder GCC configured before cannot change its compiler.
  grep -qs '^CMAKE_CXX_COMPILER:.*clang' "$1/CMakeCache.txt" || rm -rf "$1"
  cmake -S "$root" -B "$1" -U 'KELVADRIN_*' -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DKELVADRIN_SANITIZE=ON -DKELVADRIN_FUZZ=ON \
    -DKELVADRIN_BENCH=OFF -DKELVADRIN_TOOLS=OFF "${compiler_launcher[@]}" >/dev/null
}

# Leak detection stays on; only system libraries' lifelong memory is suppressed, by name.
sanitizers_stage() {
  step configure configure_sanitize_build "$sanitize" || return 1
  if [ "$listing" = 1 ]; then
    step list list_ctest "$sanitize"
    return
  fi
  # Compiled beside the native tests, once the native build no longer needs the processors.
  step wait await_build native
  step compile compile_aside cmake --build "$sanitize" -j "$jobs" || return 1
  touch "$stage_logs/sanitizers.built"
  # The native stage holds the program to its time limits; here a run may end three times later,
  # as the leak check at exit and the checked allocations slow it beside the other stages.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$root/tests/lsan-suppressions.txt" KELVADRIN_TIME_FACTOR=3 \
    step run run_ctest "$sanitize" -j "$jobs"
}

fuzzers_stage() {
  local fuzzers
  fuzzers=$(cd "$root/tests/fuzz" && ls ./*_fuzzer.cpp | sed 's|^\./||; s|\.cpp$||')
  # shellcheck disable=SC2086 # one target a word
  step build built_by sanitizers "$sanitize" configure_sanitize_build $fuzzers || return 1
  step run run_fuzzers
}

# Each fuzzer about 20 s from its corpus; one that finds a fault fails, the others still run.
run_fuzzers() {
  local fuzzer name found=0 passed=0 failed=0
  for fuzzer in "$sanitize"/tests/fuzz/*_fuzzer; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer" _fuzzer)
    found=$((found + 1))
    if "$root/tests/fuzz/run-fuzzers.sh" "$sanitize" 20 "$name"; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
    fi
  done
  count_tests "$found" "$passed" "$failed" 0
  if [ "$found" -eq 0 ]; then
    echo "FAIL: no fuzzer in $sanitize/tests/fuzz"
    return 1
  fi
  [ "$failed" -eq 0 ]
}

windows_stage() {
  local status=0
  step compile compile_aside "$root/scripts/build-windows.sh" "$windows" || return 1
  # The Linux build's probe and program, to compare the two builds' files with.
  step native built_by native "$native" configure_test_build wine_probe kelvadrin || return 1
  step run run_counted "$root/tests/wine/run-wine-tests.sh" "$windows" "$native" || status=1
  step download run_counted "$root/scripts/test-download.py" "$windows" || status=1
  return "$status"
}

packages_stage() {
  step native built_by native "$native" configure_test_build all || return 1
  step run run_counted "$root/scripts/test-packages.sh" "$native"
}

list_ctest() {
  local count
  ctest --test-dir "$1" -N --no-tests=error | tee "$stage_logs/$current_stage.list" || return 1
  count=$(sed -n 's/^Total Tests: //p' "$stage_logs/$current_stage.list")
  count_tests "${count:-0}" 0 0 0
  [ "${count:-0}" -gt 0 ] || { echo "FAIL: no tests in $1"; return 1; }
}

# The whole run is one function, read before it starts: an edit of this file meanwhile (a branch
# checked out, a pull) does not change a run under way.
main() {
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

  install_packages "$root/scripts/packages.txt" "$root/scripts/packages-test.txt" || exit 1
  stages_begin "$builds/build-logs"
  stages_listing=$listing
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
}

main "$@"; exit
