# The counted checks of the scripted test suites: each check says PASS or FAIL with its name,
# and the suite ends with "N passed, M failed", the line the test command counts.
# shellcheck shell=bash
passed=0
failed=0
pass() {
  echo "PASS $1"
  passed=$((passed + 1))
}
fail() {
  echo "FAIL $1${2:+: $2}"
  failed=$((failed + 1))
}
