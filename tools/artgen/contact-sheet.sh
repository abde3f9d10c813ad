#!/bin/sh
# Contact sheet of the 24 sprite phases (masters above, masks below) and, optionally, an
# animated GIF of one march cycle: the sprite stepping 8 px per phase over a grey floor, laid
# with mask AND then master XOR as on screen, element 25 repeating element 24.
#
#   tools/artgen/contact-sheet.sh SHEET.png [MARCH.gif]
#
# Runs $ARTGEN if set, else kelvadrin-artgen from PATH, else the one in build/ at the top of
# the repository; needs ImageMagick's montage and convert.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 SHEET.png [MARCH.gif]" >&2
  exit 2
fi
sheet=$1
gif=${2:-}

root=$(cd "$(dirname "$0")/../.." && pwd)
artgen=${ARTGEN:-$(command -v kelvadrin-artgen || echo "$root/build/tools/artgen/kelvadrin-artgen")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$artgen" "$work/assets"
s="$work/assets/sprites"
montage "$s"/master-*.png -tile 12x2 -geometry +2+2 -background '#3a3a60' "$work/masters.png"
montage "$s"/mask-*.png -tile 12x2 -geometry +2+2 -background '#3a3a60' "$work/masks.png"
convert "$work/masters.png" "$work/masks.png" -append "$sheet"

if [ -n "$gif" ]; then
  "$artgen" --march "$work/march"
  convert -delay 10 -loop 0 "$work/march"/march-*.png "$gif"
fi
