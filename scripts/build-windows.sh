#!/usr/bin/env bash
# Cross-builds Kelvadrin.scr (and the programs of the Wine smoke tests) with mingw-w64.
# Usage: scripts/build-windows.sh [BUILD_DIR]   (default: build-windows)
# The program lands in BUILD_DIR/platform/win32/Kelvadrin.scr, the download (the program, a
# read-me and the licence) in BUILD_DIR/Kelvadrin-<version>-win64.zip.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
root=$(repo_root)
build=${1:-build-windows}

cmake -S "$root" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DKELVADRIN_BENCH=OFF "${compiler_launcher[@]}"
cmake --build "$build" -j "$(nproc)"
echo "Built $(cd "$build" && pwd)/platform/win32/Kelvadrin.scr"
echo "and $(ls "$(cd "$build" && pwd)"/Kelvadrin-*-win64.zip)"
