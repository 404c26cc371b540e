#!/usr/bin/env bash
# Starts the configurator built in BUILD (build/ by default) with a simulated
# controller attached as COM1, which holds the build's default access code
# (ALVO_DEFAULT_ACCESS_CODE), so that the code the window offers logs in.
#   scripts/run-built.sh [BUILD]
# scripts/run.sh builds build/ first and then runs this.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[[ $# -gt 0 ]] && shift

# The code the program was built with: the cache holds it, the shipped one
# unless it was set. Were it missing, the simulator would keep its own, 5927.
code=$(sed -n 's/^ALVO_DEFAULT_ACCESS_CODE:[A-Z]*=//p' "$build/CMakeCache.txt")

ports=$(mktemp -d -t alvo-ports.XXXXXX)
sim=""
program=""
# However the script ends: the program's end, a signal, its terminal closed.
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
"$build/sim/alvo-sim" --link "$ports/com0" ${code:+--password "$code"} >"$ports/sim.out" &
sim=$!
for _ in $(seq 50); do [[ -e "$ports/com0" ]] && break; sleep 0.1; done

# A signal to the script (a kill of its pid, a service manager, Ctrl+C, the
# terminal's hang-up) goes on to the program, which ends as it would on its
# own signal; the script then cleans up once the program has gone. One taken
# before the program's pid is known goes on as soon as it is.
pending=""
taken=""
pass_on() {
  taken=1
  if [[ -n "$program" ]]; then
    kill -s "$1" "$program" 2>/dev/null || true
  else
    pending=$1
  fi
}
for sig in INT TERM HUP; do
  trap "pass_on $sig" "$sig"
done
# The program runs in a process group of its own, so that Ctrl+C and the
# hang-up, which the terminal sends to the script's group, reach it once,
# through the script, and not a second time, which would end it at once.
# Job control also keeps SIGINT from being ignored, as it would be for a
# background job of a script. A group not in the terminal's foreground is
# stopped by its first write to the terminal where the terminal says so
# (stty tostop); with SIGTTOU ignored, the program's messages get through.
trap '' TTOU
set -m
ALVO_SERIAL_PATTERN="$ports/com%d" "$build/src/alvo-konfig" "$@" &
program=$!
set +m
[[ -n "$pending" ]] && pass_on "$pending"

# The script ends with the program's status: 0 after the window's close,
# 128 + the signal's number after a signal (130 after Ctrl+C). A signal the
# script takes cuts its wait short while the program is still ending.
while true; do
  taken=""
  status=0
  wait "$program" || status=$?
  [[ -n "$taken" ]] || break
done
exit "$status"
