#!/usr/bin/env bash
# Runs one real-audio check on fresh fixtures. Usage: run_check.sh <program> <scenario> <folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$3"
"$here/make_fixtures.sh" "$3"
if [[ $2 == no-module ]]; then
  # A copy of the program in a folder where no audio module lies beside it.
  cp "$1" "$3/"
  exec "$3/$(basename "$1")" "$2" "$3"
fi
exec "$1" "$2" "$3"
