#!/usr/bin/env bash
# Approves the program's present outputs as the golden ones: flies the
# flights of tests/golden and writes their hashes to
# tests/golden/approved_hashes.txt. Run it only after a change that is meant
# to change what the simulator computes or draws, and commit the new hashes
# with that change, saying why they moved.
#   tools/approve_golden.sh [BUILD_DIR]   default build/release
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cmake --build "$build" --target rcsim golden_tests
RCSIM_APPROVE_GOLDEN=1 "$build/tests/golden/golden_tests" --gtest_brief=1
git --no-pager diff --stat -- tests/golden/approved_hashes.txt
