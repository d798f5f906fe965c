#!/usr/bin/env bash
# Builds the fuzz targets of every file reader and runs each one for a while,
# all at once, seeded from the bundled world in data/, the tests' fixtures and
# fuzz/seeds. Each target keeps its corpus between runs in build/fuzz/corpus.
#
#   fuzz/run.sh [SECONDS]   each target for SECONDS (default 60)
#   fuzz/run.sh --short     each target for 10 seconds (CI)
#   JOBS=N fuzz/run.sh ...  build with N parallel jobs (default: every core)
#
# Needs clang and libclang-rt-dev (the fuzz preset). An input that crashes a
# target, reads or writes out of bounds, trips UBSan, hangs or is refused
# with anything but one line lands in build/fuzz/findings/; the script then
# ends with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/jobs.sh

seconds=60
case "${1:-}" in
  --short) seconds=10 ;;
  "") ;;
  *[!0-9]*) echo "usage: fuzz/run.sh [SECONDS | --short]"; exit 2 ;;
  *) seconds=$1 ;;
esac

# Absolute: every target works inside a scratch folder of its own.
build=$(realpath -m "${RCSIM_FUZZ_BUILD:-build/fuzz}")
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$jobs"

# The targets write their scratch worlds under TMPDIR: memory is many times
# faster than disk for thousands of small files a second.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# Seeds from a fresh clone's data/, or the world its generator writes.
world=data
if [ ! -f data/sky.bmp ]; then
  world=$(mktemp -d)
  trap 'rm -rf "$world"' EXIT
  python3 tools/gen_world.py --out "$world" >/dev/null
fi

# seed TARGET PATTERN...: copy the matching files (any case) into the corpus.
seed() {
  local target=$1; shift
  mkdir -p "$build/corpus/$target"
  for pattern in "$@"; do
    find "$world" tests/fixtures fuzz/seeds -type f -iname "$pattern" -exec cp --backup=numbered -t "$build/corpus/$target" {} +  # like-named files of two sites both kept
  done
}
# The targets and their seeds: the one list that fuzz/CMakeLists.txt builds.
targets=()
while read -r target _ pattern _; do
  case "$target" in '' | '#'*) continue ;; esac
  targets+=("$target")
  seed "$target" "$pattern"
done <fuzz/targets.txt
mkdir -p "$build/findings" "$build/logs"
for target in "${targets[@]}"; do
  "$build/fuzz/$target" "$build/corpus/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    >"$build/logs/$target.log" 2>&1 &
done
failed=0
wait || true
printf '%-22s %8s %12s %8s  %s\n' target seconds executions corpus result
for target in "${targets[@]}"; do
  log=$build/logs/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: //p' "$log")
  corpus=$(find "$build/corpus/$target" -type f | wc -l)
  if grep -q '^stat::number_of_executed_units' "$log" && ! grep -qE '^==[0-9]+==ERROR|runtime error|deadly signal|timeout' "$log"; then
    result=clean
  else
    result="FOUND SOMETHING: see $log"
    failed=1
  fi
  printf '%-22s %8s %12s %8s  %s\n' "$target" "$seconds" "${runs:-?}" "$corpus" "$result"
done
exit $failed
