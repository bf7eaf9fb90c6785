#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the
# tests against real Firebird, each fuzz target briefly on its seed corpus,
# then the Debian packages built and checked with lintian, and (as root) the
# README's "Installing in a pharmacy" followed on a fresh Debian 12 root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
. scripts/as-user.sh
scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
scripts/fuzz.sh
scripts/package.sh
if [ "$(id -u)" -eq 0 ]; then
  scripts/pharmacy-test.sh
else
  echo "The pharmacy test needs root: sudo scripts/pharmacy-test.sh"
fi
