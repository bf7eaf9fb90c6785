#!/usr/bin/env bash
# Builds into build/: the given targets, or everything (the test programs and
# benchmarks too). Configures only when build/ has no cache (later changes to
# CMakeLists.txt are picked up by the build itself) and stays quiet: with
# nothing changed it prints nothing; otherwise what it is building and what
# the compiler has to say.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/CMakeCache.txt ]; then
  echo "Configuring build/."
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_RULE_MESSAGES=OFF -DCMAKE_TARGET_MESSAGES=OFF > /dev/null
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
# The first build of a program says so: it takes a few minutes.
for program in "${@:-telvorim}"; do
  if [ ! -e "build/$program" ] && [ ! -e "build/tests/$program" ]; then
    echo "Building ${*:-everything, the test programs and benchmarks too} into build/ (the first time takes a few minutes on two cores)."
    break
  fi
done
cmake --build build "${targets[@]}" -j"$(nproc)"
