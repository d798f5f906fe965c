#!/usr/bin/env bash
# Builds the benchmarks optimised, runs them and prints the table of rates
# and ratios, then times the bundled demo flight with the program's own
# --timedemo. `./build.sh bench` installs what they need first.
#   bench/run.sh [Google Benchmark options]   e.g. --benchmark_filter=Fill
# The raw results stay in build/bench/results.json.
set -euo pipefail
cd "$(dirname "$0")/.."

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
