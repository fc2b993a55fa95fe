#!/usr/bin/env bash
# Sets up a fresh Debian machine, checks the formatting, builds, and runs every test: the
# default build, the sanitizer build, and a short bounded run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if ! bash scripts/format.sh --check; then
  echo "test.sh: stopped before building: the sources above are not formatted" >&2
  exit 1
fi
jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
for preset in default asan; do
  bash scripts/build.sh "$preset"
  # A failing suite still lets the other run, so the closing line counts both.
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee -a "$log" || status=1
done
bash scripts/fuzz.sh || status=1
# One closing line over both runs of the suite.
awk '/tests passed, [0-9]+ tests failed out of/ { failed += $4; total += $NF }
     END { printf "tests: %d passed, %d failed\n", total - failed, failed }' "$log"
exit "$status"
