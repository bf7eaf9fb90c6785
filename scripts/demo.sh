#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo installation in demo/
# (once), starts its private database server and opens the register on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

demo="$PWD/demo"
setup=build/telvorim-setup
if [ ! -f "$demo/TELVORIM.INI" ]; then
  "$setup" create "$demo"
  "$setup" start "$demo"
  "$setup" demo "$demo"
else
  "$setup" start "$demo"
fi

echo "Log in as ANA / 1234 (or BRUNO / 5678, without the price fields)."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here: the register opens in a virtual X display (Xvfb); end it with Ctrl+C."
  exec env TELVORIM_HOME="$demo" xvfb-run -a build/telvorim
fi
exec env TELVORIM_HOME="$demo" build/telvorim
