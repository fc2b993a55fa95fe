#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and runs every test: the default build,
# the sanitizer build, and a short bounded run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for preset in default asan; do
  bash scripts/build.sh "$preset"
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee -a "$log"
done
bash scripts/fuzz.sh
# One closing line over both runs of the suite.
awk '/tests passed, [0-9]+ tests failed out of/ { failed += $4; total += $NF }
     END { printf "tests: %d passed, %d failed\n", total - failed, failed }' "$log"
