#!/bin/sh
# Contact sheets of the generated pictures.
#
#   tools/artgen/contact-sheet.sh SHEET.png [MARCH.gif]
#     the 24 sprite phases (masters above, masks below) and, optionally, an animated GIF of one
#     march cycle: the sprite stepping 8 px per phase over a grey floor, laid with mask AND then
#     master XOR as on screen, element 25 repeating element 24.
#   tools/artgen/contact-sheet.sh --dialog SHEET.png
#     the settings dialog's pictures, enlarged four times: the six button skins (normal,
#     highlight, highlight-select, pressed, disable, selected) on the dialog's beige, then the
#     music panel tiled from the brushed strip with the option marks at their places.
#
# Runs $ARTGEN if set, else kelvadrin-artgen from PATH, else the one in build/ at the top of
# the repository; needs ImageMagick's montage and convert.
set -eu

usage() {
  echo "usage: $0 SHEET.png [MARCH.gif]" >&2
  echo "       $0 --dialog SHEET.png" >&2
  exit 2
}
dialog=
if [ "${1:-}" = --dialog ]; then
  dialog=yes
  shift
  [ $# -eq 1 ] || usage
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  usage
fi
sheet=$1
gif=${2:-}

root=$(cd "$(dirname "$0")/../.." && pwd)
artgen=${ARTGEN:-$(command -v kelvadrin-artgen || echo "$root/build/tools/artgen/kelvadrin-artgen")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$artgen" "$work/assets"

if [ -n "$dialog" ]; then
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
  convert "$work/skins.png" "$work/panel.png" -background '#808080' -gravity west -append \
    +repage -scale 400% "$sheet"
  exit 0
fi

s="$work/assets/sprites"
montage "$s"/master-*.png -tile 12x2 -geometry +2+2 -background '#3a3a60' "$work/masters.png"
montage "$s"/mask-*.png -tile 12x2 -geometry +2+2 -background '#3a3a60' "$work/masks.png"
convert "$work/masters.png" "$work/masks.png" -append "$sheet"

if [ -n "$gif" ]; then
  "$artgen" --march "$work/march"
  convert -delay 10 -loop 0 "$work/march"/march-*.png "$gif"
fi
