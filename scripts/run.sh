#!/usr/bin/env bash
# Installs what is missing, builds, and starts the configurator with a
# simulated controller attached as COM1, which holds the build's default
# access code (ALVO_DEFAULT_ACCESS_CODE), so that the code the window offers
# logs in.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

# The code the program was built with: the cache holds it, the shipped one
# unless it was set. Were it missing, the simulator would keep its own, 5927.
code=$(sed -n 's/^ALVO_DEFAULT_ACCESS_CODE:[A-Z]*=//p' build/CMakeCache.txt)

ports=$(mktemp -d /tmp/alvo-ports.XXXXXX)
build/sim/alvo-sim --link "$ports/com0" ${code:+--password "$code"} >"$ports/sim.out" &
sim=$!
trap 'kill "$sim" 2>/dev/null; rm -rf "$ports"' EXIT
for _ in $(seq 50); do [[ -e "$ports/com0" ]] && break; sleep 0.1; done

ALVO_SERIAL_PATTERN="$ports/com%d" build/src/alvo-konfig "$@"
