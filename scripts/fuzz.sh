#!/usr/bin/env bash
# Fuzzes the receive parser for SECONDS (default 10) on a copy of the seed
# corpus. Needs clang++ with libFuzzer; without them it says so and succeeds.
# A crash or a failed check makes it fail, with the input left in
# build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, parser fuzzing skipped" >&2
  exit 0
fi
work=$(mktemp -d /tmp/alvo-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' \
  >"$work/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$work/probe.cpp" -o "$work/probe" >/dev/null 2>&1; then
  echo "fuzz: clang++ has no libFuzzer here, parser fuzzing skipped" >&2
  exit 0
fi

cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$(nproc)" -- --no-print-directory >/dev/null

cp -r fuzz/corpus "$work/corpus"
mkdir -p build-fuzz/crashes
log=build-fuzz/last-run.log
if build-fuzz/rx_parser_fuzz -max_total_time="$seconds" -artifact_prefix=build-fuzz/crashes/ \
     -print_final_stats=1 "$work/corpus" >"$log" 2>&1; then
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz: receive parser, ${seconds} s, ${runs:-?} inputs, no failure" >&2
else
  status=$?
  tail -n 40 "$log" >&2
  echo "fuzz: receive parser FAILED (exit $status); inputs in build-fuzz/crashes/, log in $log" >&2
  exit "$status"
fi
