# Shared by run.sh and test.sh: installs missing Debian packages and configures builds.
# shellcheck shell=bash

repo_root() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

# Where the build folders go: the repository's folder, unless KELVADRIN_BUILD_ROOT names another
# (the test of these scripts configures its own there).
build_root() { echo "${KELVADRIN_BUILD_ROOT:-$(repo_root)}"; }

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

# ccache, when installed, serves the objects of files compiled before with the same flags.
compiler_launcher=()
if command -v ccache >/dev/null; then
  compiler_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The native build, the same for run.sh and test.sh so that each reuses what the other compiled:
# the package's prefix and Debian's hardening flags (without their -g: the package is stripped),
# so that the Debian package is made from the build the tests ran.
native_options() {
  local root
  root=$(repo_root)
  hardening() {
    (cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1") |
      sed 's/\(^\| \)-g\( \|$\)/\1/'
  }
  native_build_options=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
    "-DCMAKE_C_FLAGS=$(hardening CFLAGS) $(hardening CPPFLAGS)"
    "-DCMAKE_CXX_FLAGS=$(hardening CXXFLAGS) $(hardening CPPFLAGS)"
    "-DCMAKE_EXE_LINKER_FLAGS=$(hardening LDFLAGS)"
    "-DCMAKE_MODULE_LINKER_FLAGS=$(hardening LDFLAGS)"
    "${compiler_launcher[@]}")
}

# The build run.sh makes: the program alone, nothing the tests' packages are needed for.
configure_run_build() {
  native_options
  cmake -S "$(repo_root)" -B "$1" "${native_build_options[@]}" -DKELVADRIN_TESTS=OFF \
    -DKELVADRIN_BENCH=OFF >/dev/null
}

# The build test.sh tests: every option of the project back at its default (a run of run.sh
# before turned the tests off), then the tests, benchmarks and tools on.
configure_test_build() {
  native_options
  cmake -S "$(repo_root)" -B "$1" -U 'KELVADRIN_*' "${native_build_options[@]}" \
    -DKELVADRIN_NATIVE=ON -DKELVADRIN_TESTS=ON -DKELVADRIN_BENCH=ON -DKELVADRIN_TOOLS=ON >/dev/null
}
