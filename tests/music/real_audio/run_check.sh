#!/usr/bin/env bash
# Runs one real-audio check on fresh fixtures. Usage: run_check.sh <program> <scenario> <folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$3"
"$here/make_fixtures.sh" "$3"
exec "$1" "$2" "$3"
