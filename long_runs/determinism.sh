#!/usr/bin/env bash
# Determinism across builds: the release and the sanitizer builds fly the
# same replay to byte-identical telemetry, frame dumps and sound, with both
# aircraft, and a flight recorded by one build replays in the other to the
# same telemetry. (The same build twice, and record then replay, are CTests
# in tests/hardening.)
#
#   long_runs/determinism.sh [FRAMES]   default 20000 (dumps: the first 300)
set -euo pipefail
cd "$(dirname "$0")/.."

frames=${1:-20000}
source long_runs/builds.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 long_runs/soak_replay.py 5 "$frames" >"$work/soak.rpl"

# fly PRESET NAME ARGUMENTS...: the bundled world headless, output in $work/NAME.out
fly() {
  local preset=$1 name=$2
  shift 2
  "${builds[$preset]}/rcsim" --headless --data data "$@" >"$work/$name.out" 2>&1 || true
}
for model in TRAINER HOVER; do
  for preset in release sanitize; do
    fly "$preset" "$model-$preset" "$model" -0 --frames "$frames" --replay "$work/soak.rpl" \
      --telemetry "$work/$model-$preset.csv" --sound-out "$work/$model-$preset.wav" &
    fly "$preset" "$model-$preset-dumps" "$model" -0 --frames 300 --replay "$work/soak.rpl" \
      --dump-frames "$work/$model-$preset-dumps" &
  done
done
fly release recorded -0 --frames "$frames" --replay "$work/soak.rpl" --record "$work/recorded.rpl" \
  --telemetry "$work/recorded-release.csv"
fly sanitize replayed -0 --frames "$frames" --replay "$work/recorded.rpl" --telemetry "$work/recorded-sanitize.csv"
wait

failed=0
check() {  # check WHAT A B: byte-identical files or folders
  if diff -rq "$2" "$3" >/dev/null; then
    echo "same:      $1"
  else
    echo "DIFFERENT: $1"
    failed=1
  fi
}
for model in TRAINER HOVER; do
  check "$model telemetry, $frames frames, release and sanitize" "$work/$model-release.csv" "$work/$model-sanitize.csv"
  check "$model frame dumps, 300 frames, release and sanitize" "$work/$model-release-dumps" "$work/$model-sanitize-dumps"
  check "$model sound, $frames frames, release and sanitize" "$work/$model-release.wav" "$work/$model-sanitize.wav"
done
check "TRAINER recorded by release, replayed by sanitize" "$work/recorded-release.csv" "$work/recorded-sanitize.csv"
said=$(grep -vhE '^(Frames per second : [0-9.]+)?$' "$work"/*.out || true)  # a clean run says only that
if [ -n "$said" ]; then
  echo "a run said more than its frame rate:"; echo "$said" | head -5
  failed=1
fi
echo "telemetry rows per run: $(($(wc -l <"$work/TRAINER-release.csv") - 1))"
exit $failed
