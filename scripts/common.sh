# Shared by run.sh and test.sh: installs missing Debian packages and configures builds.
# shellcheck shell=bash

repo_root() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

# Installs the packages named in the given lists (one a line, # comments) that are missing.
install_packages() {
  local missing=() package
  for list in "$@"; do
    while read -r package; do
      package=${package%%#*}
      package=${package//[[:space:]]/}
      [ -n "$package" ] || continue
      dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
    done <"$list"
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# configure_and_build BUILD_DIR TARGET [cmake options...]
configure_and_build() {
  local build=$1 target=$2
  shift 2
  cmake -S "$(repo_root)" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$build" --target "$target" -j "$(nproc)"
}
