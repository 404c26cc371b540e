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
sim=""
# However the script ends: the program's end, Ctrl+C, its terminal closed.
# The simulator may have ended on the same Ctrl+C already, so a kill that
# finds it gone is no failure; nothing here changes the script's status.
cleanup() {
  if [[ -n "$sim" ]]; then
    kill "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
  fi
  rm -rf "$ports"
}
trap cleanup EXIT
build/sim/alvo-sim --link "$ports/com0" ${code:+--password "$code"} >"$ports/sim.out" &
sim=$!
for _ in $(seq 50); do [[ -e "$ports/com0" ]] && break; sleep 0.1; done

# The script ends with the program's status: 0 after the window's close,
# 128 + the signal's number after a signal (130 after Ctrl+C).
status=0
ALVO_SERIAL_PATTERN="$ports/com%d" build/src/alvo-konfig "$@" || status=$?
exit "$status"
