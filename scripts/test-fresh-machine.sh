#!/usr/bin/env bash
# Runs the README's two commands as a new user's Debian 12 machine would: a new Debian 12 root
# made with mmdebstrap (this machine's package sources and apt settings, git, nothing of the
# project's), the repository's committed HEAD cloned into it, then `scripts/run.sh` and
# `scripts/test.sh` there in their order. Prints each command's time and the test command's
# summary. A package only ever installed by hand, a test that passes only on a machine that built
# the project before: both fail here.
#
#   scripts/test-fresh-machine.sh [--runs N] [--keep]
#
# --runs N makes a new root for each of N runs in a row; --keep leaves the last root in place
# (its path is printed). Needs root (mmdebstrap, mounts, chroot) and about 6 GB of disk. Not a
# stage of scripts/test.sh: it builds everything again from nothing, about 15 minutes a run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
repo=$(repo_root)
runs=1
keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -h | --help) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "test-fresh-machine.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "test-fresh-machine.sh: run it as root" >&2; exit 2; }
install_packages <(echo mmdebstrap)

root=""
# Everything a run left running inside the root is ended, then its mounts come off, innermost
# first, so the root can go.
leave_root() {
  [ -n "$root" ] && [ -d "$root" ] || return 0
  local pid
  for pid in /proc/[0-9]*; do
    [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ] && kill -KILL "${pid#/proc/}" 2>/dev/null
  done
  sleep 1
  grep -o " $root[^ ]*" /proc/self/mounts | sort -r | while read -r mount; do
    umount -l "$mount" 2>/dev/null || true
  done
  if [ "$keep" = 1 ]; then
    echo "The root is kept in $root"
  else
    rm -rf --one-file-system "$root"
  fi
}
trap leave_root EXIT

make_root() {
  root=$(mktemp -d /var/tmp/kelvadrin-fresh.XXXXXX)
  # This machine's apt settings come along (its sources may be a dated snapshot), nothing else.
  mmdebstrap --variant=important --include=git,ca-certificates \
    --setup-hook='mkdir -p "$1/etc/apt/apt.conf.d" && cp /etc/apt/apt.conf.d/* "$1/etc/apt/apt.conf.d/"' \
    bookworm "$root" /etc/apt/sources.list.d/*.sources
  # The Wayland tests' mount namespaces need the root to be a mount point of its own.
  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  mount -t tmpfs tmpfs "$root/dev/shm"
  mount -t tmpfs tmpfs "$root/run"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  cp /etc/resolv.conf /etc/hosts "$root/etc/"
  git clone -q "$repo" "$root/root/kelvadrin"
}

# in_root COMMAND: runs it in the new root as its root user would, from the clone.
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd /root/kelvadrin && $1"
}

timed() {
  local started=$SECONDS status=0
  "$@" || status=$?
  echo "$((SECONDS - started)) s, exit status $status"
  return "$status"
}

summaries=()
failures=0
for run in $(seq "$runs"); do
  echo "== Run $run of $runs: a new Debian 12 root"
  timed make_root
  log=$root/root/fresh-machine.log
  echo "== scripts/run.sh"
  run_time=$(timed in_root "scripts/run.sh </dev/null >>/root/fresh-machine.log 2>&1" | tail -n1) ||
    true
  echo "scripts/run.sh: $run_time"
  echo "== scripts/test.sh"
  test_time=$(timed in_root "scripts/test.sh </dev/null >>/root/fresh-machine.log 2>&1" | tail -n1) ||
    true
  echo "scripts/test.sh: $test_time"
  summary=$(sed -n '/^== Summary$/,$p' "$log")
  echo "$summary"
  summaries+=("Run $run: scripts/run.sh $run_time; scripts/test.sh $test_time"$'\n'"$summary")
  if [[ $run_time != *"exit status 0" || $test_time != *"exit status 0" ]] ||
    ! grep -q '^All tests passed' <<<"$summary"; then
    failures=$((failures + 1))
    cp "$log" "/var/tmp/kelvadrin-fresh-run-$run.log"
    cp -r "$root/root/kelvadrin/build-logs" "/var/tmp/kelvadrin-fresh-run-$run-logs" 2>/dev/null || true
    echo "The run's output is in /var/tmp/kelvadrin-fresh-run-$run.log"
  fi
  [ "$run" -eq "$runs" ] || { leave_root; root=""; }
done

echo
echo "== Fresh machines: $runs run(s), $failures failed"
printf '%s\n\n' "${summaries[@]}"
[ "$failures" -eq 0 ]
