#!/usr/bin/env bash
# Builds Kelvadrin and runs every test: the native build (unit tests, the X11 and audio tests
# under Xvfb), the portable tests and the X11 and audio tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, each fuzzer for a short while from its corpus, the Windows build's
# smoke tests under Wine, and the packages users install (see scripts/test-packages.sh).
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

echo "== X11 and audio tests under AddressSanitizer"
# Leak detection stays on; only two system libraries' lifelong memory is suppressed, by name.
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVADRIN_SANITIZE=ON \
  -DKELVADRIN_BENCH=OFF -DKELVADRIN_TOOLS=OFF >/dev/null
cmake --build "$root/build-asan" -j "$jobs" --target kelvadrin x11_test_helper x11_seam_probe \
  kelvadrin_audio_check
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$root/tests/lsan-suppressions.txt" \
  ctest --test-dir "$root/build-asan" --output-on-failure -L 'x11|audio'

echo "== Fuzzers, about 20 s each from their corpora"
configure_and_build "$root/build-fuzz" all -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKELVADRIN_FUZZ=ON -DKELVADRIN_NATIVE=OFF -DKELVADRIN_TESTS=OFF -DKELVADRIN_BENCH=OFF \
  -DKELVADRIN_TOOLS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
"$root/tests/fuzz/run-fuzzers.sh" "$root/build-fuzz" 20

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
