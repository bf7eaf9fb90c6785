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

# No display: the register runs in a virtual X display shown over VNC on
# loopback only. (Qt's own VNC platform would listen, without a password, on
# every network interface of the machine.)
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
port=5900
while (exec 3<> "/dev/tcp/127.0.0.1/$port") 2> /dev/null; do port=$((port + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
stop_display() { kill "$xvfb" ${vnc:+"$vnc"} 2> /dev/null || true; }
trap stop_display EXIT
trap 'stop_display; exit 130' INT TERM HUP
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
x11vnc -display ":$display" -localhost -rfbport "$port" -forever -shared -nopw -quiet > /dev/null 2>&1 &
vnc=$!
echo "No display here: connect a VNC viewer to 127.0.0.1:$port (e.g. vncviewer 127.0.0.1::$port); Ctrl+C ends the register."
env TELVORIM_HOME="$demo" DISPLAY=":$display" build/telvorim \
  2> >(grep -v --line-buffered -e '^QStandardPaths: XDG_RUNTIME_DIR not set' >&2)
