#!/usr/bin/env bash
# The one entry point for building, flying and testing rcsim.
#   ./build.sh run [rcsim options]   install what is missing, build, fly the bundled world
#   ./build.sh test                  install what is missing, build, run every test, then
#                                    the same tests under AddressSanitizer and UBSan, a short
#                                    run of every fuzz target and the browser page's test
#   ./build.sh bench                 the benchmarks and their table (bench/run.sh)
#   ./build.sh fuzz [SECONDS]        every fuzz target for a while (fuzz/run.sh)
#   ./build.sh web [PORT]            build the browser page into build/web/page, a folder any
#                                    static web server can host, and serve it (web/serve.sh)
#   ./build.sh deb                   the Debian package build/package/rcsim_VERSION_amd64.deb,
#                                    checked with lintian
#   ./build.sh tarball               the same tree as build/package/rcsim-VERSION-linux-x86_64.tar.gz,
#                                    to unpack anywhere
# JOBS=N ./build.sh ..., or ./build.sh -jN ..., builds (and tests) with N parallel jobs; the
# default is every core. The scripts it runs see the same JOBS.
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
  -j) JOBS=${2:-}; shift 2 || shift ;;
  -j*) JOBS=${1#-j}; shift ;;
esac
[ -n "${JOBS+set}" ] && export JOBS
source tools/jobs.sh

# The manual pages are made from --help by help2man.
PACKAGES=(build-essential cmake ninja-build pkg-config python3
          libsdl2-dev libpng-dev libgtest-dev libgmock-dev libpixman-1-dev help2man)
# The tests also fuzz with clang, drive the browser page in Chromium, run
# the page's scripts in node with a stand-in document (jsdom) and run the
# model and flight-log tools, which plot with matplotlib, and the sound
# picture tool, which draws with sox; the sources' layout is checked with
# clang-format; the installed desktop entry and software-centre entry are
# validated. The page's bundle ships compressed copies (brotli). Blender runs
# the model add-on's test and the OBJ round trip through Blender's own
# importer and exporter (166 MB of packages beyond the rest, about 20 s to
# unpack); the model checker's painter's-order check needs numpy.
WEB_PACKAGES=(emscripten node-acorn brotli)
TEST_PACKAGES=("${PACKAGES[@]}" clang clang-format libclang-rt-14-dev "${WEB_PACKAGES[@]}" chromium node-jsdom
               python3-matplotlib python3-pil python3-numpy sox desktop-file-utils appstream blender)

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
  cmake --build --preset "$1" -j "$jobs" ${2:+--target "$2"}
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
    install_packages "${TEST_PACKAGES[@]}"
    # npm may come with a Node.js from elsewhere; Debian's only when there is none.
    command -v npm >/dev/null 2>&1 || install_packages npm
    tools/check_format.sh
    build release
    ctest --preset release -j "$jobs"
    build sanitize
    ctest --preset sanitize -j "$jobs"
    long_runs/determinism.sh 2000  # release and sanitizer builds fly alike; the full length is for releases
    fuzz/run.sh --short
    npm ci --prefix web --no-audit --no-fund
    build web
    ctest --preset web
    ;;
  bench)
    install_packages "${PACKAGES[@]}" libbenchmark-dev libcairo2-dev
    exec bench/run.sh "$@"
    ;;
  fuzz)
    install_packages "${PACKAGES[@]}" clang libclang-rt-14-dev
    exec fuzz/run.sh "$@"
    ;;
  web)
    install_packages "${PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    exec web/serve.sh "$@"
    ;;
  deb)
    install_packages "${PACKAGES[@]}" lintian
    build package
    (cd build/package && cpack -G DEB)
    # Warnings and notes are shown; an error fails the package.
    lintian --fail-on error build/package/rcsim_*.deb
    ls build/package/rcsim_*.deb
    ;;
  tarball)
    install_packages "${PACKAGES[@]}"
    build package
    (cd build/package && cpack -G TGZ)
    ls build/package/rcsim-*.tar.gz
    ;;
  *)
    echo "usage: ./build.sh [-jN] run [rcsim options] | test | bench | fuzz [SECONDS] | web [PORT] | deb | tarball"
    exit 1
    ;;
esac
