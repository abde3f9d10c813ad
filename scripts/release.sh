#!/usr/bin/env bash
# Makes the release files from clean builds, into dist/:
#
#   dist/kelvadrin_<version>_amd64.deb    the Debian package
#   dist/Kelvadrin-<version>-win64.zip    the Windows download
#   dist/SHA256SUMS                       their checksums, for `sha256sum -c SHA256SUMS`
#
# The version is project()'s in CMakeLists.txt. Installs the Debian packages the builds need
# first (with sudo when not root). The builds are made afresh in build-release/ and
# build-release-windows/, with the package's prefix and Debian's hardening flags, tests off.
set -euo pipefail
source "$(dirname "$0")/common.sh"
root=$(repo_root)
native=$(build_root)/build-release
windows=$(build_root)/build-release-windows
dist=$root/dist
jobs=$(nproc)

install_packages "$root/scripts/packages.txt" "$root/scripts/packages-release.txt"
rm -rf "$native" "$windows" "$dist"

echo "== The Debian package, from $native"
configure_run_build "$native"
cmake --build "$native" -j "$jobs"
(cd "$native" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^#define KELVADRIN_VERSION_TEXT "\(.*\)"$/\1/p' "$native/generated/kelvadrin_version.h")
deb=kelvadrin_${version}_amd64.deb
zip=Kelvadrin-${version}-win64.zip

echo "== The Windows download, from $windows"
cmake -S "$root" -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKELVADRIN_TESTS=OFF -DKELVADRIN_BENCH=OFF \
  "${compiler_launcher[@]}" >/dev/null
cmake --build "$windows" -j "$jobs"

mkdir -p "$dist"
cp "$native/$deb" "$windows/$zip" "$dist/"
(cd "$dist" && sha256sum "$deb" "$zip" >SHA256SUMS)
echo "Made, in $dist:"
(cd "$dist" && ls -l "$deb" "$zip" SHA256SUMS)
