#!/usr/bin/env bash
# The soak run: the bundled world flown headless and unpaced by a seeded
# random replay that leans on every key (see fuzz/soak_replay.py), with both
# aircraft, under the sanitizer build and the release build. Each flight runs
# twice on the same replay file, for 10000 frames and for the full length,
# and the peak memory of the two must agree: nothing may grow with the
# frames flown.
#
#   fuzz/soak.sh [FRAMES]   default 1000000; SOAK_SEED picks the replay (default 1)
#
# Ends with status 1 when a run says anything but its frame-rate line (a
# sanitizer report, a crash) or its peak memory grows: by more than 1% in the
# release build, 5% under the sanitizers, whose allocator keeps records of
# its own (call stacks of allocations) that settle more slowly.
set -euo pipefail
cd "$(dirname "$0")/.."

frames=${1:-1000000}
seed=${SOAK_SEED:-1}
short=10000
declare -A builds=([sanitize]=$(realpath -m "${RCSIM_SANITIZE_BUILD:-build/sanitize}")
                   [release]=$(realpath -m "${RCSIM_RELEASE_BUILD:-build/release}"))
declare -A tolerance=([sanitize]=20 [release]=100)  # allowed growth: peak / tolerance
for preset in sanitize release; do
  cmake --preset "$preset" -B "${builds[$preset]}" >/dev/null
  cmake --build "${builds[$preset]}" --target rcsim -j "$(nproc)"
done
# Freed blocks wait in the sanitizer's quarantine, 256 MB of them by default,
# to catch late uses; the peak would then measure the quarantine filling up.
# A smaller one still catches a use within many frames of the free.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 fuzz/soak_replay.py "$seed" "$frames" >"$work/soak.rpl"
echo "replay: seed $seed, $frames frames, $(grep -vc '^#' "$work/soak.rpl") key lines, $(wc -c <"$work/soak.rpl") bytes"

# fly PRESET MODEL FRAMES: output, then seconds and peak resident set, into $work/
fly() {
  /usr/bin/time -f "%e %M" -o "$work/$1-$2-$3.time" "${builds[$1]}/rcsim" "$2" --headless -0 --data data \
    --frames "$3" --replay "$work/soak.rpl" >"$work/$1-$2-$3.out" 2>&1 || true
}
for preset in sanitize release; do
  for model in TRAINER HOVER; do
    fly "$preset" "$model" "$short" &
    fly "$preset" "$model" "$frames" &
  done
done
wait

failed=0
printf '%-9s %-8s %9s %9s %10s  %s\n' build model frames seconds peak_KB result
for preset in sanitize release; do
  for model in TRAINER HOVER; do
    declare -A peak=()
    for n in "$short" "$frames"; do
      run=$work/$preset-$model-$n
      read -r seconds peak[$n] < <(tail -1 "$run.time")  # after time's own "exited with" line
      # A clean run prints its frame-rate line and nothing else.
      if grep -qvE '^(Frames per second : [0-9.]+)?$' "$run.out"; then
        result="FAILED: $(grep -vE '^(Frames per second : [0-9.]+)?$' "$run.out" | head -3 | tr '\n' ' ')"
        failed=1
      else
        result=clean
      fi
      printf '%-9s %-8s %9s %9s %10s  %s\n' "$preset" "$model" "$n" "$seconds" "${peak[$n]}" "$result"
    done
    if [ "${peak[$frames]}" -gt $((peak[$short] + peak[$short] / tolerance[$preset])) ]; then
      echo "$preset $model: peak memory grew from ${peak[$short]} KB to ${peak[$frames]} KB"
      failed=1
    fi
  done
done
exit $failed
