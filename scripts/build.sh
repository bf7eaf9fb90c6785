#!/usr/bin/env bash
# Builds everything into build/. Configures only when build/ has no cache
# (later changes to CMakeLists.txt are picked up by the build itself) and
# stays quiet: with nothing changed it prints nothing; otherwise only what
# the compiler has to say.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/CMakeCache.txt ]; then
  echo "Building into build/ (the first build takes a few minutes)."
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_RULE_MESSAGES=OFF -DCMAKE_TARGET_MESSAGES=OFF > /dev/null
fi
cmake --build build -j"$(nproc)"
