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
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config python3
          libsdl2-dev libpng-dev libgtest-dev libgmock-dev libpixman-1-dev)
# The tests also fuzz with clang, drive the browser page in Chromium, run
# the page's scripts in node with a stand-in document (jsdom) and run the
# model and flight-log tools, which plot with matplotlib, and the sound
# picture tool, which draws with sox; the sources' layout is checked with
# clang-format. The page's bundle ships compressed copies (brotli).
WEB_PACKAGES=(emscripten node-acorn brotli)
TEST_PACKAGES=("${PACKAGES[@]}" clang clang-format libclang-rt-14-dev "${WEB_PACKAGES[@]}" chromium node-jsdom
               python3-matplotlib python3-pil sox)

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
    install_packages "${TEST_PACKAGES[@]}"
    # npm may come with a Node.js from elsewhere; Debian's only when there is none.
    command -v npm >/dev/null 2>&1 || install_packages npm
    tools/check_format.sh
    build release
    ctest --preset release
    build sanitize
    ctest --preset sanitize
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
  *)
    echo "usage: ./build.sh run [rcsim options] | test | bench | fuzz [SECONDS] | web [PORT]"
    exit 1
    ;;
esac
