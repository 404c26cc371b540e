#!/usr/bin/env bash
# Builds the benchmarks optimised into build-bench/ and runs them, or only the
# ones named: scripts/bench.sh [wait] [firmware] [transfer] [sim]. The line
# benchmarks run at the real 100 ms tick against a line paced at 4800 baud and
# take a few minutes; sim prints the simulated controller's resident memory
# over 60,000 unpaced status polls (some seconds).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
if [[ ! -f build-bench/CMakeCache.txt ]]; then
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DALVO_BUILD_TESTS=OFF >/dev/null
fi
cmake --build build-bench -j"$(nproc)" -- --no-print-directory >/dev/null

which=("$@")
[[ ${#which[@]} -eq 0 ]] && which=(wait firmware transfer sim)
for b in "${which[@]}"; do
  case "$b" in
    wait) [[ -x build-bench/bench/alvo_bench ]] && build-bench/bench/alvo_bench ;;
    firmware) build-bench/bench/alvo_firmware_bench ;;
    transfer) [[ -x build-bench/bench/alvo_transfer_bench ]] && build-bench/bench/alvo_transfer_bench ;;
    sim) build-bench/bench/alvo_sim_memory_bench ;;
    *) echo "bench: no benchmark \"$b\" (wait, firmware, transfer, sim)" >&2; exit 2 ;;
  esac
done
