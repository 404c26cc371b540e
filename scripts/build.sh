#!/usr/bin/env bash
# Configures (once) and builds everything into build/: unoptimised and without
# debug information (the program needs no speed, and a clean build on two
# cores takes a few minutes this way rather than many; configure a build of
# your own to debug). Each source is compiled on its own, as in any other
# build of the project, so that one that misses an include fails here too.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g0 >/dev/null
fi
cmake --build build -j"$(nproc)" -- --no-print-directory >/dev/null
