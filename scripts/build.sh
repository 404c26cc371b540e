#!/usr/bin/env bash
# Configures (once) and builds everything into build/: unoptimised, without
# debug information, and several sources to a compiler run (the program needs
# no speed, and on two cores a clean build takes a few minutes this way
# rather than many; configure a build of your own to debug).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g0 \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
fi
cmake --build build -j"$(nproc)" -- --no-print-directory >/dev/null
