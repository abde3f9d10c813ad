#!/bin/sh
# Regenerates the pictures and compares them byte for byte with the committed ones.
#
#   tools/artgen/check-assets.sh ARTGEN_BINARY ASSETS_DIR
#
# Exits non-zero if the generator fails, or any file it writes is missing from ASSETS_DIR or
# differs from it.
set -eu

if [ $# -ne 2 ]; then
  echo "usage: $0 ARTGEN_BINARY ASSETS_DIR" >&2
  exit 2
fi
artgen=$1
assets=$2

fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$artgen" "$fresh"

status=0
count=0
for file in $(cd "$fresh" && find . -type f -name '*.png' | sed 's|^\./||' | sort); do
  count=$((count + 1))
  if [ ! -f "$assets/$file" ]; then
    echo "missing: $assets/$file" >&2
    status=1
  elif ! cmp -s "$fresh/$file" "$assets/$file"; then
    echo "differs: $assets/$file (regenerate with: $artgen $assets)" >&2
    status=1
  fi
done
if [ "$count" -eq 0 ]; then
  echo "the generator wrote no pictures" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "all $count generated pictures match $assets"
exit "$status"
