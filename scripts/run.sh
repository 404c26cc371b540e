#!/usr/bin/env bash
# Installs what is missing, builds, and starts the configurator with a
# simulated controller attached as COM1.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

ports=$(mktemp -d /tmp/alvo-ports.XXXXXX)
build/sim/alvo-sim --link "$ports/com0" >"$ports/sim.out" &
sim=$!
trap 'kill "$sim" 2>/dev/null; rm -rf "$ports"' EXIT
for _ in $(seq 50); do [[ -e "$ports/com0" ]] && break; sleep 0.1; done

ALVO_SERIAL_PATTERN="$ports/com%d" build/src/alvo-konfig "$@"
