#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, then fuzzes every fuzz
# target for a few seconds each (FUZZ_SECONDS to change it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/build.sh
ctest --test-dir build -j"$(nproc)" --output-on-failure --no-tests=error --timeout 180
scripts/fuzz.sh "${FUZZ_SECONDS:-3}"
