#!/usr/bin/env bash
# Builds Kelvadrin and runs the screen saver full screen on your X display (any key or a click
# ends it). Arguments are passed on, e.g. `scripts/run.sh /p 0x1e00007`.
set -euo pipefail
source "$(dirname "$0")/common.sh"
root=$(repo_root)
build=$(build_root)/build
install_packages "$root/scripts/packages.txt"
configure_run_build "$build"
cmake --build "$build" --target kelvadrin -j "$(nproc)"
program="$build/platform/linux/kelvadrin"

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  demo="$build/demo"
  echo "No X display here: rendering a short demo with --record instead."
  "$program" --record "$demo" --steps 60 --seed 1
  echo "The frames are in $demo (frame-0000.png to frame-0060.png)."
  exit 0
fi
exec "$program" "${@:-/s}"
