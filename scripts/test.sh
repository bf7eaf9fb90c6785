#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the
# tests against real Firebird, then each fuzz target briefly on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
. scripts/as-user.sh
scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
scripts/fuzz.sh
