#!/bin/sh
# kelvadrin --record onto a full disk: the run fails with a line that says why, and leaves no
# empty or cut frame behind; the frames written before the disk filled stay whole.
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

# Small frames stay in the file's buffer until it closes: the failure shows only there.
case="small frames on a disk already full"
mount_disk 64k
dd if=/dev/zero of="$work/disk/filler" bs=4k 2>/dev/null || true
record 64x48 3 "$work/disk/frames"
check_failed_run
[ -z "$(ls "$work/disk/frames")" ] || fail "frames left behind: $(ls -l "$work/disk/frames")"

# Large frames fill the disk midway: the two that fitted stay, the third is not left cut.
case="large frames filling the disk midway"
"$program" --record "$work/sample" --steps 0 --size 640x480 --seed 4242
frame_pages=$(( ($(stat -c %s "$work/sample/frame-0000.png") + 4095) / 4096 ))
mount_disk "$(( (2 * frame_pages + (frame_pages + 1) / 2) * 4 ))k"
record 640x480 10 "$work/disk/frames"
check_failed_run
for kept in 0000 0001; do
  whole_png "$work/disk/frames/frame-$kept.png" || fail "frame-$kept.png, written before the disk filled, is gone"
done
[ ! -e "$work/disk/frames/frame-0002.png" ] || fail "the frame that did not fit was left behind"

[ "$failures" -eq 0 ] && echo "record on a full disk: all cases passed"
exit "$failures"
