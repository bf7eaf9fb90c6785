#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each one
# briefly on its committed seed corpus (TELVORIM_FUZZ_SECONDS each, 10 by
# default). What a run finds is written under build-fuzz/, never to fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELVORIM_FUZZ=ON \
  -DBUILD_TESTING=OFF -DTELVORIM_FUZZ_SECONDS="${TELVORIM_FUZZ_SECONDS:-10}" > /dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzers
cd build-fuzz
ctest --output-on-failure -j"$(nproc)"
