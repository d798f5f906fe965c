#!/usr/bin/env bash
# Builds the benchmarks optimised, runs them and prints the table of rates
# and ratios, then times the bundled demo flight with the program's own
# --timedemo, natively and in the browser page. `./build.sh bench` installs
# what they need first.
#   bench/run.sh [Google Benchmark options]   e.g. --benchmark_filter=Fill
#   JOBS=N bench/run.sh ...                   build with N parallel jobs (default: every core)
# The raw results stay in build/bench/results.json.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/jobs.sh

cmake --preset bench >/dev/null
cmake --build --preset bench --target rcsim_bench rcsim -j "$jobs"

results=build/bench/results.json
build/bench/rcsim_bench --data=data --benchmark_out="$results" --benchmark_out_format=json "$@"
echo
python3 bench/summarize.py "$results"

# The demo flight ends with Esc; the frame cap only guards against a demo
# that lost its last line.
echo "Timedemo of the bundled demo flight (goal: the page within 2x of native):"
report=$(build/bench/rcsim --headless --data data --replay data/demo.rpl --timedemo --frames 100000) ||
  [ $? -eq 1 ]  # the simulator always ends with status 1
native=$(echo "$report" | grep '^Timedemo:')
echo "  native: $native"

# The same flight in the browser page, in the Chromium the page test uses.
if command -v em++ >/dev/null && command -v chromium >/dev/null && [ -d web/node_modules/playwright-core ]; then
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$jobs" >/dev/null
  page=$(node bench/page_timedemo.mjs build/web/page)
  echo "  page:   $page"
  rate() { sed -E 's/.* ([0-9.]+) frames per second/\1/' <<<"$1"; }
  python3 -c "import sys; n, p = map(float, sys.argv[1:]); print(f'  page time / native: {n / p:.2f}x', 'yes' if n / p <= 2 else 'NO')" \
    "$(rate "$native")" "$(rate "$page")"
else
  echo "  page: not timed (needs emscripten, chromium and web/node_modules: ./build.sh test installs them)"
fi
