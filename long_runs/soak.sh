#!/usr/bin/env bash
# The soak run: the bundled world flown headless and unpaced by a seeded
# random replay that leans on every key (see long_runs/soak_replay.py), with both
# aircraft. Each flight runs on the same replay file for 10000 frames and for
# the full length, in three ways:
#   sanitize     the sanitizer build as it is: no report may come;
#   sanitize-q0  the same without the quarantine in which the address
#                sanitizer keeps freed blocks (256 MB by default);
#   release      the release build: the program's own memory.
# Peak memory at the full length must match that at 10000 frames within 1%
# in the release build. The sanitizer runs' peaks are shown, not compared:
# their allocator keeps a pool per block size, and each pool keeps what it
# once held, so their peaks creep up as a long flight meets polygon spans of
# sizes a short one never drew, while the blocks in use stay the same.
#
#   long_runs/soak.sh [FRAMES]   default 1000000; SOAK_SEED picks the replay (default 1)
#
# Ends with status 1 when a run says anything but its frame-rate line (a
# sanitizer report, a crash) or its peak memory grows.
set -euo pipefail
cd "$(dirname "$0")/.."

frames=${1:-1000000}
seed=${SOAK_SEED:-1}
short=10000
source long_runs/builds.sh
ways=(sanitize sanitize-q0 release)
declare -A build=([sanitize]=sanitize [sanitize-q0]=sanitize [release]=release)
declare -A options=([sanitize]="" [sanitize-q0]=quarantine_size_mb=0 [release]="")
declare -A tolerance=([release]=100)  # allowed growth: a 1/tolerance part of the peak

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 long_runs/soak_replay.py "$seed" "$frames" >"$work/soak.rpl"
echo "replay: seed $seed, $frames frames, $(grep -vc '^#' "$work/soak.rpl") key lines, $(wc -c <"$work/soak.rpl") bytes"

# fly WAY MODEL FRAMES: output, then seconds and peak resident set, into $work/
fly() {
  ASAN_OPTIONS=${options[$1]} /usr/bin/time -f "%e %M" -o "$work/$1-$2-$3.time" \
    "${builds[${build[$1]}]}/rcsim" "$2" --headless -0 --data data \
    --frames "$3" --replay "$work/soak.rpl" >"$work/$1-$2-$3.out" 2>&1 || true
}
for way in "${ways[@]}"; do
  for model in TRAINER HOVER; do
    fly "$way" "$model" "$short" &
    fly "$way" "$model" "$frames" &
  done
done
wait

failed=0
printf '%-12s %-8s %9s %9s %10s  %s\n' run model frames seconds peak_KB result
for way in "${ways[@]}"; do
  for model in TRAINER HOVER; do
    declare -A peak=()
    for n in "$short" "$frames"; do
      run=$work/$way-$model-$n
      read -r seconds peak[$n] < <(tail -1 "$run.time")  # after time's own "exited with" line
      # A clean run prints its frame-rate line and nothing else.
      said=$(grep -vE '^(Frames per second : [0-9.]+)?$' "$run.out" || true)
      if [ -n "$said" ]; then
        result="FAILED: $(echo "$said" | head -3 | tr '\n' ' ')"
        failed=1
      else
        result=clean
      fi
      printf '%-12s %-8s %9s %9s %10s  %s\n' "$way" "$model" "$n" "$seconds" "${peak[$n]}" "$result"
    done
    if [ -n "${tolerance[$way]:-}" ] && [ "${peak[$frames]}" -gt $((peak[$short] + peak[$short] / tolerance[$way])) ]; then
      echo "$way $model: peak memory grew from ${peak[$short]} KB to ${peak[$frames]} KB"
      failed=1
    fi
  done
done
exit $failed
