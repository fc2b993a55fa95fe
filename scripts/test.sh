#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and runs every test: the default build,
# the sanitizer build, and a short bounded run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
bash scripts/build.sh default
ctest --preset default -j "$jobs"
bash scripts/build.sh asan
ctest --preset asan -j "$jobs"
bash scripts/fuzz.sh
