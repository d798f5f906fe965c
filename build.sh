#!/usr/bin/env bash
# The one entry point for building, flying and testing rcsim.
#   ./build.sh run [rcsim options]   install what is missing, build, fly the bundled world
#   ./build.sh test                  install what is missing, build, run every test, then
#                                    the same tests under AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config python3
          libsdl2-dev libpng-dev libgtest-dev libgmock-dev libpixman-1-dev)

install_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Cannot install packages (not root and no sudo). Run as root:"
    echo "  apt-get install -y ${missing[*]}"
    exit 1
  fi
}

# build PRESET [TARGET]: configure and build, everything or one target.
build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$(nproc)" ${2:+--target "$2"}
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
  run)
    install_packages "${PACKAGES[@]}"
    build release rcsim
    exec build/release/rcsim --data data "$@"
    ;;
  test)
    install_packages "${PACKAGES[@]}"
    build release
    ctest --preset release
    build sanitize
    ctest --preset sanitize
    ;;
  *)
    echo "usage: ./build.sh run [rcsim options] | ./build.sh test"
    exit 1
    ;;
esac
