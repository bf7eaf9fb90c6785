#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo installation in demo/
# (once), starts its private database server and opens the register on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
. scripts/as-user.sh
scripts/build.sh

demo="$PWD/demo"
setup=build/telvorim-setup
if [ ! -f "$demo/TELVORIM.INI" ]; then
  "$setup" create "$demo" > /dev/null
  "$setup" start "$demo" > /dev/null
  "$setup" demo "$demo" > /dev/null
else
  "$setup" start "$demo" > /dev/null
fi

echo "Log in as ANA / 1234 (or BRUNO / 5678, without the price fields)."
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec env TELVORIM_HOME="$demo" build/telvorim
fi

# No display: Qt's VNC platform shows the register to a VNC viewer. It takes
# the first free port from 5900 and has no password (Qt 6.4 listens on every
# interface of the machine; its only options are size, depth, mmsize and port).
port=5900
while (exec 3<> "/dev/tcp/127.0.0.1/$port") 2> /dev/null; do port=$((port + 1)); done
echo "No display here: connect a VNC viewer to 127.0.0.1:$port (e.g. vncviewer 127.0.0.1::$port); Ctrl+C ends the register."
exec env TELVORIM_HOME="$demo" QT_QPA_PLATFORM="vnc:size=800x600:port=$port" build/telvorim \
  2> >(grep -v --line-buffered -e '^QVncServer created on port' -e '^QStandardPaths: XDG_RUNTIME_DIR not set' >&2)
