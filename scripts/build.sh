#!/usr/bin/env bash
# Configures (once) and builds everything into build/ (unoptimised: it builds
# fastest, and the program needs no speed).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build build -j"$(nproc)" -- --no-print-directory >/dev/null
