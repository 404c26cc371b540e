#!/usr/bin/env bash
# Installs what is missing, builds, and starts the configurator with a
# simulated controller attached as COM1 (scripts/run-built.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec scripts/run-built.sh build "$@"
