#!/usr/bin/env bash
# Builds the benchmarks optimised, runs them, times the bundled demo flight
# with the program's own --timedemo, natively and in the browser page, and
# prints the table of rates and every ratio of the goals, all from this one
# run. `./build.sh bench` installs what they need first.
#   bench/run.sh [Google Benchmark options]   e.g. --benchmark_filter=Fill
#   JOBS=N bench/run.sh ...                   build with N parallel jobs (default: every core)
# The raw results stay in build/bench/results.json and timedemos.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/jobs.sh

cmake --preset bench >/dev/null
cmake --build --preset bench --target rcsim_bench rcsim -j "$jobs"

# The benchmarks and the native flights run pinned to one processor where
# taskset is there (BENCH_CPU=N picks it; the last one by default). The page
# is not: Chromium compiles the program on threads of its own while it flies.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "${BENCH_CPU:-$(($(nproc) - 1))}"); fi

results=build/bench/results.json
"${pin[@]}" build/bench/rcsim_bench --data=data --benchmark_out="$results" --benchmark_out_format=json "$@"

# The bundled demo flown with --timedemo, natively and in the browser page's
# two builds by turns, TIMEDEMO_ROUNDS times (5 unless told). The demo ends
# with Esc; the frame cap only guards against a demo that lost its last line.
timedemos=build/bench/timedemos.txt
: >"$timedemos"
page_builds=()
if command -v em++ >/dev/null && command -v chromium >/dev/null && [ -d web/node_modules/playwright-core ]; then
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$jobs" >/dev/null
  page_builds=(simd plain)
fi
for ((round = 0; round < ${TIMEDEMO_ROUNDS:-5}; ++round)); do
  line=$("${pin[@]}" build/bench/rcsim --headless --data data --replay data/demo.rpl --timedemo --frames 100000 |
    grep '^Timedemo:') || true  # the simulator always ends with status 1
  echo "native $line" >>"$timedemos"
  for build in "${page_builds[@]}"; do
    echo "page-$build $(node bench/page_timedemo.mjs build/web/page "$build")" >>"$timedemos"
  done
done
[ ${#page_builds[@]} -gt 0 ] ||
  echo "The page is not timed (needs emscripten, chromium and web/node_modules: ./build.sh test installs them)"
echo
python3 bench/summarize.py "$results" "$timedemos"
