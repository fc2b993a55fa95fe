#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and runs the headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh default
exec build/default/tools/vostrel-host --demo "$@"
