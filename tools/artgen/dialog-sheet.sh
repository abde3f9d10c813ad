#!/bin/sh
# Contact sheet of the settings dialog's pictures, enlarged four times: the six button skins
# (normal, highlight, highlight-select, pressed, disable, selected) on the dialog's beige, then
# the music panel as the dialog tiles it from the brushed strip, with the option marks at their
# places (one selected).
#
#   tools/artgen/dialog-sheet.sh SHEET.png
#
# Runs $ARTGEN if set, else kelvadrin-artgen from PATH, else the one in build/ at the top of
# the repository; needs ImageMagick's montage and convert.
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 SHEET.png" >&2
  exit 2
fi
sheet=$1

root=$(cd "$(dirname "$0")/../.." && pwd)
artgen=${ARTGEN:-$(command -v kelvadrin-artgen || echo "$root/build/tools/artgen/kelvadrin-artgen")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$artgen" "$work/assets"
b="$work/assets/button"
d="$work/assets/dialog"
montage "$b/normal.png" "$b/highlight.png" "$b/highlight-select.png" "$b/pressed.png" \
  "$b/disable.png" "$b/selected.png" -tile 3x2 -geometry +4+4 -background '#ECE9D8' \
  "$work/skins.png"
# Six copies of the 23-pixel strip cover the 117-pixel panel, as the dialog lays them.
convert "$d/brushed-strip.png" -duplicate 5 -append -crop 425x117+0+0 +repage \
  "$d/option-selected.png" -geometry +36+36 -composite \
  "$d/option-unselected.png" -geometry +36+56 -composite \
  "$d/option-unselected.png" -geometry +36+76 -composite "$work/panel.png"
convert "$work/skins.png" -scale 400% "$work/skins4.png"
convert "$work/panel.png" -scale 400% "$work/panel4.png"
convert "$work/skins4.png" "$work/panel4.png" -background '#808080' -gravity west -append +repage \
  "$sheet"
