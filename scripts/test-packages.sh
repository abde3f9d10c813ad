#!/usr/bin/env bash
# Tests what users install. Makes the Debian package from a native build configured as
# scripts/test.sh configures it (Debian's hardening flags, prefix /usr), checks it with lintian
# (no tag but the known ones), reads its fields back, checks its manual page and the README's
# build lines (scripts/test-readme-builds.sh), installs it on this machine, runs the installed
# program and the screen-saver hosts' tests against it, removes it and checks that nothing is
# left.
#
#   scripts/test-packages.sh NATIVE_BUILD_DIR
#
# Needs root or sudo (dpkg). XScreenSaver refuses to run its modules as root, so as root the
# host tests run as the user kelvadrin-host, made here when missing. A kelvadrin package that
# was installed before is removed at the end. Ends with "packages: N passed, M failed".
set -uo pipefail
source "$(dirname "$0")/common.sh"
root=$(repo_root)
if [ $# -lt 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
  echo "usage: $0 NATIVE_BUILD_DIR (a build configured by scripts/test.sh)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
source "$(dirname "$0")/checks.sh"
check() { # check NAME COMMAND...: passes when the command succeeds
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}
finish() {
  echo "packages: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

echo "== The Debian package"
# Made from the build as it is, so that build must have the package's prefix and flags.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
native_options
for option in "${native_build_options[@]}"; do
  case $option in -DCMAKE_INSTALL_PREFIX=* | -DCMAKE_*_FLAGS=*) ;; *) continue ;; esac
  name=${option#-D}
  value=${name#*=}
  name=${name%%=*}
  [ "$(cached "$name")" = "$value" ] ||
    fail "$build is not configured as the package is built" "$name is '$(cached "$name")', not '$value'"
done
[ "$failed" -eq 0 ] || finish
rm -f "$build"/kelvadrin_*.deb
cpack_output=$(cd "$build" && cpack -G DEB 2>&1) || fail "cpack -G DEB in $build" "$(tail -n 20 <<<"$cpack_output")"
version=$(sed -n 's/^#define KELVADRIN_VERSION_TEXT "\(.*\)"$/\1/p' "$build/generated/kelvadrin_version.h")
deb=$build/kelvadrin_${version}_amd64.deb
[ -n "$version" ] && [ -f "$deb" ] && pass "built $(basename "$deb")" || { fail "no $deb"; finish; }

# The tags lintian gives this package and why they stay; any other is new, and fails.
known_tags=(
  binary-has-unneeded-section           # .comment: CPack strips with strip's defaults
  possible-documentation-but-no-doc-base-registration  # help.html is the dialog's page
)
lintian_report=$(lintian --display-info "$deb" 2>&1 | grep -v 'root privileges')
echo "$lintian_report" | sed 's/^/  lintian: /'
new_tags=$(sed -n 's/^[EWIPX]: kelvadrin[^:]*: \([^ ]*\).*/\1/p' <<<"$lintian_report" | sort -u |
  grep -vxF -f <(printf '%s\n' "${known_tags[@]%% *}"))
[ -z "$new_tags" ] && pass "lintian: no new tags" || fail "lintian: new tags" "$(echo $new_tags)"

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
[[ $depends == *libx11-6* && $depends == *libc6* && $depends == *fonts-ipafont-gothic* ]] &&
  pass "dependencies from the shared libraries, and the dialog's font" || fail "dependencies" "$depends"
# The help link opens its page with xdg-open; the rest works without it.
[ "$(field Recommends)" = "xdg-utils" ] && pass "recommends xdg-utils" ||
  fail "Recommends" "$(field Recommends)"
[ "$(field Suggests)" = "xscreensaver | mate-screensaver" ] && pass "suggests the hosts" ||
  fail "Suggests" "$(field Suggests)"
# One maintainer, set in one place: the package's and the change log's are the same.
changelog=$build/packaging/changelog
[ "$(field Maintainer)" = "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" ] &&
  [[ $(field Maintainer) != *example.* ]] && pass "maintainer: $(field Maintainer)" ||
  fail "Maintainer" "'$(field Maintainer)', change log: '$(dpkg-parsechangelog -l "$changelog" -S Maintainer)'"

# The manual page formats without a warning in any locale, and is dated by the release as the
# change log is.
page=$build/packaging/kelvadrin.6
warnings=$(LC_ALL=C man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] && pass "man --warnings: nothing to say" || fail "man --warnings" "$warnings"
page_date=$(sed -n 's/^\.TH KELVADRIN 6 "\([^"]*\)".*/\1/p' "$page")
release_date=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
[ -n "$page_date" ] && [ "$page_date" = "$release_date" ] && pass "the manual page is dated $page_date" ||
  fail "the manual page's date" "'$page_date', the change log's: $release_date"

check "the README's build lines configure" "$root/scripts/test-readme-builds.sh"

# The version is typed once, in project(): a document that names a release file names it with
# that version or as <version>, and the Windows manifest's version is made from project()'s.
stale=$(grep -HnoE '(kelvadrin_|Kelvadrin-)[0-9]+(\.[0-9]+)+' "$root/README.md" "$root/docs/help.html" |
  grep -vF -e "kelvadrin_${version}" -e "Kelvadrin-${version}")
[ -z "$stale" ] && pass "README and help page: no release file of another version" ||
  fail "a version typed by hand" "$stale"
grep -qF '<var>version</var>' "$root/docs/help.html" && grep -qF '<version>' "$root/README.md" &&
  pass "README and help page name the files by the version" ||
  fail "README or help page lost kelvadrin_<version>_amd64.deb"
IFS=. read -r major minor patch <<<"$version"
manifest_version=$(sed -n 's/.*version="\(@PROJECT_VERSION_MAJOR@[^"]*\)".*/\1/p' \
  "$root/platform/win32/kelvadrin.manifest.in" | sed -e "s/@PROJECT_VERSION_MAJOR@/$major/" \
  -e "s/@PROJECT_VERSION_MINOR@/$minor/" -e "s/@PROJECT_VERSION_PATCH@/$patch/")
[ "$manifest_version" = "$version.0" ] && pass "the Windows manifest's version: $manifest_version" ||
  fail "the Windows manifest's version" "'$manifest_version', not made from $version"

# XScreenSaver's settings pane reads the module's description as XML.
check "the XScreenSaver module's XML parses" python3 -c \
  'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' "$root/platform/x11/kelvadrin.xml"

# Valid, and without a hint either (a category that is no main one, say).
validation=$(desktop-file-validate "$root/packaging/debian/kelvadrin.desktop" \
  "$build/packaging/screensavers/kelvadrin.desktop" 2>&1)
[ $? -eq 0 ] && [ -z "$validation" ] && pass "desktop entries are valid, without hints" ||
  fail "desktop-file-validate" "$validation"

echo "== Installed for real"
if dpkg-query -W -f='${Status}' kelvadrin 2>/dev/null | grep -q "install ok installed"; then
  echo "note: replacing the kelvadrin package installed before; it is removed at the end"
fi
remove_package() { $sudo dpkg -r kelvadrin >/dev/null 2>&1; }
trap remove_package EXIT
if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >/dev/null 2>&1; then
  fail "apt-get install $deb"
  finish
fi
pass "installed with apt-get"
owned=$(dpkg -L kelvadrin)
for path in /usr/libexec/xscreensaver/kelvadrin /usr/libexec/xscreensaver/kelvadrin-chooser \
  /usr/libexec/xscreensaver/kelvadrin-audio.so /usr/bin/kelvadrin \
  /usr/share/xscreensaver/config/kelvadrin.xml /usr/share/applications/kelvadrin.desktop \
  /usr/share/applications/screensavers/kelvadrin.desktop /usr/share/man/man6/kelvadrin.6.gz \
  /usr/share/doc/kelvadrin/copyright /usr/share/doc/kelvadrin/help.html \
  /usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/kelvadrin.png; do
  grep -qx "$path" <<<"$owned" && [ -e "$path" ] || missing+=" $path"
done
[ -z "${missing:-}" ] && pass "the package holds every file in its place" || fail "missing" "$missing"
grep -q "stb_image" /usr/share/doc/kelvadrin/copyright && pass "copyright lists stb_image" ||
  fail "copyright lacks stb_image"

# Loaded as the program loads it when music is asked for: every library it needs is there.
check "the audio module loads with its libraries" python3 -c \
  'import ctypes; ctypes.CDLL("/usr/libexec/xscreensaver/kelvadrin-audio.so").kelvadrin_create_media_devices'
out=$(kelvadrin --version)
[ "$out" = "kelvadrin $version" ] && pass "kelvadrin --version: $out" || fail "--version" "$out"
frames=$(mktemp -d)
/usr/libexec/xscreensaver/kelvadrin --record "$frames" --steps 5 --size 320x240 --seed 1 >/dev/null
count=$(find "$frames" -name 'frame-*.png' | wc -l)
[ "$count" -eq 6 ] && pass "the installed program records 6 frames" || fail "--record" "$count frames"
# As the manual page says: without options, 51 frames of 1024 x 768.
/usr/libexec/xscreensaver/kelvadrin --record "$frames/default" >/dev/null
count=$(find "$frames/default" -name 'frame-*.png' | wc -l)
size=$(file -b "$frames/default/frame-0050.png" 2>&1)
[ "$count" -eq 51 ] && [[ $size == *"1024 x 768"* ]] && pass "a recording by default: 51 frames of 1024 x 768" ||
  fail "--record's defaults" "$count frames, the last: $size"
rm -rf "$frames"
check "the installed manual page formats" bash -c 'man -l /usr/share/man/man6/kelvadrin.6.gz >/dev/null 2>&1'

echo "== The screen-saver hosts, running the installed program"
tests=$(mktemp -d)
mkdir -p "$tests/tests"
cp -r "$root/tests/hosts" "$root/tests/x11" "$tests/tests/"
chmod -R a+rX "$tests"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  id kelvadrin-host >/dev/null 2>&1 ||
    useradd --system --user-group --create-home --home-dir /var/tmp/kelvadrin-host \
      --shell /usr/sbin/nologin kelvadrin-host
  as_user=(runuser -u kelvadrin-host --)
fi
for host in xscreensaver mate_screensaver; do
  if (cd "$tests" && "${as_user[@]}" env KELVADRIN_SCREENSHOTS="${KELVADRIN_SCREENSHOTS:-}" \
    python3 "$tests/tests/hosts/test_$host.py"); then
    pass "host: $host"
  else
    fail "host: $host"
  fi
done
rm -rf "$tests"

echo "== Removed again"
trap - EXIT
$sudo dpkg -r kelvadrin >/dev/null && pass "dpkg -r kelvadrin" || fail "dpkg -r"
status=$(dpkg-query -W -f='${db:Status-Status}' kelvadrin 2>/dev/null)
[ "$status" = "not-installed" ] || [ -z "$status" ] && pass "not installed any more" ||
  fail "package status" "$status"
left=""
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  # A folder another package owns, or that holds others' files, stays.
  if [ -d "$path" ] && { dpkg -S "$path" >/dev/null 2>&1 || [ -n "$(ls -A "$path")" ]; }; then
    continue
  fi
  left+=" $path"
done <<<"$owned"
[ -z "$left" ] && pass "nothing left behind" || fail "left behind" "$left"

finish
