#!/usr/bin/env bash
# Makes the README's pictures from a native build: docs/march.png, a recorded frame of the march;
# docs/march.gif, four seconds of it in motion; docs/sprites.png, the 24 phases of the walk cycle
# as the program holds them; and docs/dialog.png, the settings dialog as `kelvadrin /c` shows it
# on a private X server under a small window manager, cropped to its frame.
#
#   scripts/make-docs-pictures.sh [BUILD_DIR]      (default: build)
#
# Needs Xvfb, openbox, xdotool, xprop, xwininfo and ImageMagick (scripts/packages-test.txt).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
program=$build/platform/linux/kelvadrin
chooser=$build/platform/linux/kelvadrin-chooser
docs=$here/docs
for file in "$program" "$chooser"; do
  [[ -x $file ]] || { echo "make-docs-pictures: $file is missing; build it first" >&2; exit 2; }
done
mkdir -p "$docs"

work=$(mktemp -d /tmp/kelvadrin-docs.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The march: a fixed seed and step, so the pictures are the same every time. The animation runs
# 40 steps of 100 ms, as the march timer does, while the four cross the middle of the desktop.
"$program" --record "$work/march" --steps 77 --size 640x360 --seed 1
cp "$work/march/frame-0058.png" "$docs/march.png"
mapfile -t steps < <(seq -f "$work/march/frame-%04g.png" 38 77)
convert -delay 10 -loop 0 "${steps[@]}" -layers Optimize "$docs/march.gif"

# The walk cycle's 24 phases in two rows, each frame's box edged in dark blue.
montage "$here"/assets/sprites/master-{01..24}.png -tile 12x2 -geometry +2+2 \
  -background '#3a3a60' "$docs/sprites.png"

# The dialog: a copy of the program beside a settings file of its own, so nothing of the
# user's is read or written.
mkdir "$work/app" "$work/home"
cp "$program" "$chooser" "$work/app/"
{
  printf '[Section]\r\n'
  printf '背景区分= 1\r\n背景色= 8404992\r\n行進間隔= 90\r\n'
  printf 'BGM区分= 1\r\nBGMﾘﾋﾟｰﾄ= 3\r\nBGMﾌｧｲﾙ=\r\n'
} | iconv -f UTF-8 -t CP932 >"$work/app/Kelvadrin.ini"

Xvfb -displayfd 1 -br -screen 0 1024x768x24 -nolisten tcp >"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
export HOME=$work/home
unset XSCREENSAVER_WINDOW

openbox >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

xdotool mousemove 1000 740  # away from the dialog, so no button shows the pointer over it
"$work/app/kelvadrin" /c &
pids+=($!)
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^<Kelvadrin>$' | head -n1)
sleep 1  # the opening zoom over, the frame drawn

read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
  sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)/\1 \2 \3 \4/p')
info=$(xwininfo -id "$window")
field() { sed -n "s/.*$1: *\(-\?[0-9]*\).*/\1/p" <<<"$info"; }
x=$(($(field 'Absolute upper-left X') - left))
y=$(($(field 'Absolute upper-left Y') - top))
width=$(($(field 'Width') + left + right))
height=$(($(field 'Height') + top + bottom))
import -window root -crop "${width}x${height}+${x}+${y}" +repage "$docs/dialog.png"

echo "made $docs/march.png, march.gif, sprites.png and dialog.png (${width} x ${height})"
