#!/usr/bin/env bash
# The README's two commands keep their word: a build folder run.sh configured (tests off) does
# not turn test.sh's native tests off, a stage without tests fails, a failing stage is counted
# in the summary and the later stages still run; the check of the README's build lines fails on
# lines that do not work; every program the tests start comes from a package the lists name.
# Cheap: a configure and a listing, no build.
# Ends with "N passed, M failed".
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/kelvadrin-scripts.XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$root/scripts/checks.sh"
# expect_line NAME REGEX TEXT: passes when a line of TEXT matches REGEX.
expect_line() {
  if grep -qE "$2" <<<"$3"; then pass "$1"; else fail "$1" "no line matches /$2/ in:"$'\n'"$3"; fi
}

echo "== run.sh's build folder, then test.sh's native stage"
(
  export KELVADRIN_BUILD_ROOT=$work
  source "$root/scripts/common.sh"
  configure_run_build "$work/build"
) || fail "configuring build/ as run.sh does"
grep -q '^KELVADRIN_TESTS:BOOL=OFF$' "$work/build/CMakeCache.txt" &&
  pass "run.sh configures build/ with the tests off" ||
  fail "run.sh's configure" "KELVADRIN_TESTS is not OFF in its cache"
output=$(KELVADRIN_BUILD_ROOT=$work "$root/scripts/test.sh" --list native 2>&1)
status=$?
[ "$status" -eq 0 ] && pass "test.sh --list native succeeds" || fail "test.sh --list native" "status $status"
expect_line "the native stage lists its tests, the X11 tests among them" \
  '^ *Test +#[0-9]+: x11_full_screen$' "$output"
expect_line "the summary counts the native tests" '^native +passed +[1-9][0-9]* +0 +0 +0 +[0-9]+ +[0-9]+$' \
  "$output"
expect_line "the stages not asked for show as skipped" '^SKIPPED: not asked for' "$output"

echo "== The summary of stages that fail"
project=$work/probe
mkdir -p "$project/empty"
cat >"$project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(probe NONE)
enable_testing()
add_test(NAME passes COMMAND true)
add_test(NAME fails COMMAND false)
add_test(NAME skips COMMAND sh -c "exit 77")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
EOF
printf 'cmake_minimum_required(VERSION 3.25)\nproject(empty NONE)\nenable_testing()\n' \
  >"$project/empty/CMakeLists.txt"
cmake -S "$project" -B "$project/build" >/dev/null && cmake -S "$project/empty" -B "$project/empty/build" >/dev/null ||
  fail "configuring the probe projects"
cat >"$project/stages-run.sh" <<EOF
source "$root/scripts/stages.sh"
failing() { step run run_ctest "$project/build"; }
empty() { step run run_ctest "$project/empty/build"; }
crashes() { count_tests 2 2 0 0; false; }
later() { count_tests 1 1 0 0; }
stages_begin "$project/logs"
run_stage failing failing
start_stage empty empty
run_stage crashes crashes
wait_stage empty
skip_stage unwanted "not asked for"
run_stage later later
stages_summary
EOF
output=$(bash "$project/stages-run.sh" 2>&1)
status=$?
[ "$status" -ne 0 ] && pass "a failing stage fails the run" || fail "status" "0 after failing stages"
expect_line "a stage's failed test is counted" '^failing +FAILED +3 +1 +1 +1 +[0-9]+ +[0-9]+$' "$output"
expect_line "a stage without tests fails" '^empty +FAILED +0 +0 +0 +0 +[0-9]+ +[0-9]+$' "$output"
expect_line "a stage that ends in failure fails though its checks passed" \
  '^crashes +FAILED +2 +2 +0 +0 +[0-9]+ +[0-9]+$' "$output"
expect_line "a skipped stage shows as skipped" '^unwanted +SKIPPED +0 +0 +0 +0 +0 +0$' "$output"
expect_line "the stages after a failure still run" '^later +passed +1 +1 +0 +0 +[0-9]+ +[0-9]+$' "$output"
expect_line "the total adds the stages up" '^total +FAILED +6 +4 +1 +1 +[0-9]+ +[0-9]+$' "$output"
expect_line "the failing stages are named" '^FAILED: failing empty crashes ' "$output"
grep -q "All tests passed" <<<"$output" && fail "\"All tests passed.\" after failures" ||
  pass "no \"All tests passed.\" after failures"

echo "== The check of the README's build lines"
# Lines it cannot stand behind fail before anything is configured, so this costs nothing.
cat >"$work/README.md" <<'EOF'
<!-- build lines: a package nobody lists -->
```sh
sudo apt-get install cmake kelvadrin-no-such-package
```
<!-- build lines: a line the check cannot run -->
```sh
make it so
```
EOF
output=$("$root/scripts/test-readme-builds.sh" "$work/README.md" 2>&1)
status=$?
[ "$status" -ne 0 ] && pass "build lines that fail fail the check" || fail "status" "0 for broken lines"
expect_line "a package that is not installed is named" 'not installed here: kelvadrin-no-such-package$' \
  "$output"
expect_line "a line it cannot run is named" '^make it so: a line this check cannot run' "$output"
echo "no marker here" >"$work/README.md"
"$root/scripts/test-readme-builds.sh" "$work/README.md" >/dev/null 2>&1 &&
  fail "a README without build lines passes" || pass "a README without build lines fails"

echo "== The programs the tests start come from the package lists"
# A program only ever installed by hand passes here and fails on a new machine.
while read -r line; do
  case $line in
    PASS\ *) pass "${line#PASS }" ;;
    FAIL\ *) fail "${line#FAIL }" ;;
  esac
done < <("$root/scripts/check-commands.py" "$root")
probe=$work/commands
mkdir -p "$probe/scripts" "$probe/tests"
echo python3 >"$probe/scripts/packages-test.txt"
printf 'import subprocess\nsubprocess.run(["no-such-program-here", "x"])\nsubprocess.run(["cmake", "."])\n' \
  >"$probe/tests/probe.py"
output=$("$root/scripts/check-commands.py" "$probe" 2>&1)
status=$?
[ "$status" -ne 0 ] && pass "a program no list provides fails the check" || fail "status" "0 for $output"
expect_line "a program that is not installed is named" '^FAIL no-such-program-here, .*is not installed' \
  "$output"
expect_line "a program from a package no list names is named" '^FAIL cmake, .*comes from cmake, which no package list' \
  "$output"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
