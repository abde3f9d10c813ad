#!/usr/bin/env bash
# Builds Kelvadrin and runs every test: the native build (unit tests, the X11 and audio tests
# under Xvfb), the portable tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# the Windows build's smoke tests under Wine, and the packages users install (see
# scripts/test-packages.sh).
set -euo pipefail
source "$(dirname "$0")/common.sh"
root=$(repo_root)
install_packages "$root/scripts/packages.txt" "$root/scripts/packages-test.txt"
jobs=$(nproc)

echo "== Native build and tests"
configure_and_build "$root/build" all
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

echo "== Portable tests under AddressSanitizer and UndefinedBehaviorSanitizer"
configure_and_build "$root/build-sanitize" kelvadrin_tests -DKELVADRIN_NATIVE=OFF \
  -DKELVADRIN_SANITIZE=ON -DKELVADRIN_BENCH=OFF -DKELVADRIN_TOOLS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs" -L portable

windows=()
if [ -x "$root/scripts/build-windows.sh" ] && [ -x "$root/tests/wine/run-wine-tests.sh" ]; then
  echo "== Windows build and its smoke tests under Wine"
  "$root/scripts/build-windows.sh" "$root/build-windows"
  "$root/tests/wine/run-wine-tests.sh" "$root/build-windows" "$root/build"
  windows=("$root/build-windows")
fi

echo "== The Debian package installed and run in the screen-saver hosts; the Windows download"
"$root/scripts/test-packages.sh" "${windows[@]}"
echo "All tests passed."
