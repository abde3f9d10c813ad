#!/bin/sh
# kelvadrin --record onto a full disk: frames that cannot fit are refused before the first is
# written; a disk that fills midway ends the run with a line that says why, and leaves no empty
# or cut frame behind; the frames written before the disk filled stay whole. Exit status 2.
# The disk is a small tmpfs in a mount namespace of the test's own. Where no namespace can be
# made or no tmpfs mounted, the test is skipped (exit 77) and says why.
#   record_full_disk.sh PROGRAM
set -eu

program=$1

if [ "${2:-}" != "--inside" ]; then
  probe=$(mktemp -d)
  for namespace in "unshare -m" "unshare -rm"; do
    if $namespace sh -c 'mount -t tmpfs -o size=4k none "$1"' sh "$probe" 2>/dev/null; then
      rmdir "$probe"
      exec $namespace sh "$0" "$program" --inside
    fi
  done
  rmdir "$probe"
  echo "skipped: this machine lets the test mount no tmpfs in a namespace of its own"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvadrin-full-disk-XXXXXX")
trap 'umount "$work/disk" 2>/dev/null; rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL ($case): $*"
  failures=$((failures + 1))
}

# A whole PNG file ends with its IEND chunk.
whole_png() {
  [ -s "$1" ] && [ "$(tail -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "49454e44ae426082" ]
}

# record SIZE STEPS FOLDER: runs the program, keeps its exit status and message.
record() {
  set +e
  "$program" --record "$3" --steps "$2" --size "$1" --seed 4242 2>"$work/stderr"
  status=$?
  set -e
}

check_failed_run() {
  [ "$status" -ne 0 ] || fail "exit status 0 on a full disk"
  grep -q "cannot write .*frame-.*No space left on device" "$work/stderr" ||
    fail "no message saying why: $(cat "$work/stderr")"
  for frame in "$work"/disk/frames/frame-*.png; do
    [ -e "$frame" ] || continue
    whole_png "$frame" || fail "$(basename "$frame") is not a whole picture ($(stat -c %s "$frame") bytes)"
  done
}

mount_disk() {
  umount "$work/disk" 2>/dev/null || true
  mkdir -p "$work/disk"
  mount -t tmpfs -o "size=$1" none "$work/disk"
  mkdir "$work/disk/frames"
}

# Frames that cannot fit are refused before the first is written, however small they are: a
# disk already full, or a hundred thousand frames on a small one.
for refused in "64k 64x48 3 full" "4m 320x240 100000 empty"; do
  set -- $refused
  case="$3 frames of $2 on a $4 disk of $1"
  mount_disk "$1"
  [ "$4" = full ] && { dd if=/dev/zero of="$work/disk/filler" bs=4k 2>/dev/null || true; }
  started=$(date +%s)
  record "$2" "$3" "$work/disk/frames"
  [ "$status" -eq 2 ] || fail "exit status $status, not 2"
  grep -q "frames of about .* would not fit: .*frames has .* free" "$work/stderr" ||
    fail "no message saying why: $(cat "$work/stderr")"
  [ -z "$(ls "$work/disk/frames")" ] || fail "frames left behind: $(ls "$work/disk/frames")"
  [ $(($(date +%s) - started)) -lt 10 ] || fail "took $(($(date +%s) - started)) s to refuse"
done

# Frames that fitted the estimate but not the disk (here: its files run out): the two that
# fitted stay whole, the third is not left cut, and the run says why with exit 2.
case="frames filling the disk midway"
umount "$work/disk" 2>/dev/null || true
mkdir -p "$work/disk"
# The root and the frames' folder take an inode each, and so does every frame.
mount -t tmpfs -o size=16m,nr_inodes=4 none "$work/disk"
mkdir "$work/disk/frames"
record 640x480 10 "$work/disk/frames"
[ "$status" -eq 2 ] || fail "exit status $status, not 2"
check_failed_run
for kept in 0000 0001; do
  whole_png "$work/disk/frames/frame-$kept.png" || fail "frame-$kept.png, written before the disk filled, is gone"
done
[ ! -e "$work/disk/frames/frame-0002.png" ] || fail "the frame that did not fit was left behind"
[ "$(ls "$work/disk/frames" | wc -l)" -eq 2 ] || fail "more than the two frames left: $(ls "$work/disk/frames")"

[ "$failures" -eq 0 ] && echo "record on a full disk: all cases passed"
exit "$failures"
