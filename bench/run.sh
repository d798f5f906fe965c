#!/usr/bin/env bash
# Installs what the benchmarks need, builds them optimised, runs them and
# prints the table of rates and ratios, then times the bundled demo flight
# with the program's own --timedemo.
#   bench/run.sh [Google Benchmark options]   e.g. --benchmark_filter=Fill
# The raw results stay in build/bench/results.json.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake ninja-build pkg-config python3
          libsdl2-dev libpng-dev libbenchmark-dev libcairo2-dev libpixman-1-dev)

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

install_packages "${PACKAGES[@]}"
cmake --preset bench >/dev/null
cmake --build --preset bench --target rcsim_bench rcsim -j "$(nproc)"

results=build/bench/results.json
build/bench/rcsim_bench --data=data --benchmark_out="$results" --benchmark_out_format=json "$@"
echo
python3 bench/summarize.py "$results"

# The demo flight ends with Esc; the frame cap only guards against a demo
# that lost its last line.
echo "Timedemo of the bundled demo flight:"
report=$(build/bench/rcsim --headless --data data --replay data/demo.rpl --timedemo --frames 100000) ||
  [ $? -eq 1 ]  # the simulator always ends with status 1
echo "$report" | tail -n 2
