#!/usr/bin/env bash
# Fuzzes every target of fuzz/ for SECONDS each (default 10) on a copy of its
# seed corpus (fuzz/corpus/<target>/, when there is one). Needs clang++ with
# libFuzzer; without them it says so and succeeds. A crash or a failed check
# makes it fail, with the input left in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, fuzzing skipped" >&2
  exit 0
fi
work=$(mktemp -d /tmp/alvo-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' \
  >"$work/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$work/probe.cpp" -o "$work/probe" >/dev/null 2>&1; then
  echo "fuzz: clang++ has no libFuzzer here, fuzzing skipped" >&2
  exit 0
fi

cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$(nproc)" -- --no-print-directory >/dev/null

mkdir -p build-fuzz/crashes
while read -r target; do
  [[ -n "$target" ]] || continue
  corpus="$work/corpus-$target"
  mkdir -p "$corpus"
  [[ -d "fuzz/corpus/$target" ]] && cp -r "fuzz/corpus/$target/." "$corpus/"
  log="build-fuzz/$target.log"
  if "build-fuzz/$target" -max_total_time="$seconds" -artifact_prefix=build-fuzz/crashes/ \
       -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $target, ${seconds} s, ${runs:-?} inputs, no failure" >&2
  else
    status=$?
    tail -n 40 "$log" >&2
    echo "fuzz: $target FAILED (exit $status); inputs in build-fuzz/crashes/, log in $log" >&2
    exit "$status"
  fi
done <build-fuzz/targets.txt
