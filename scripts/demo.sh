#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo installation in demo/
# (once), starts its private database server and opens the register on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
. scripts/as-user.sh
# Only what the demo runs: the register, Ensidor and the set-up tool.
scripts/build.sh telvorim Ensidor telvorim-setup

demo="$PWD/demo"
setup=build/telvorim-setup
if [ ! -f "$demo/TELVORIM.INI" ]; then
  echo "Making the demo installation in demo/ and loading the demo data."
  "$setup" create "$demo" > /dev/null
  "$setup" start "$demo" > /dev/null
  "$setup" demo "$demo" > /dev/null
elif ! "$setup" status "$demo" > /dev/null; then
  echo "Starting the demo's database server."
  "$setup" start "$demo" > /dev/null
fi

echo "Opening the register."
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
# x11vnc may hang on its way out while a viewer is connected, ignoring
# SIGTERM and keeping its port: what has not ended after a second is killed.
stop_display() {
  local pid
  for pid in ${vnc:-} "$xvfb"; do kill "$pid" 2> /dev/null || true; done
  for _ in $(seq 10); do
    local alive=0
    for pid in ${vnc:-} "$xvfb"; do kill -0 "$pid" 2> /dev/null && alive=1; done
    [ "$alive" -eq 1 ] || break
    sleep 0.1
  done
  for pid in ${vnc:-} "$xvfb"; do kill -KILL "$pid" 2> /dev/null || true; done
}
trap stop_display EXIT
trap 'stop_display; exit 130' INT TERM HUP
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
x11vnc -display ":$display" -localhost -rfbport "$port" -forever -shared -nopw -quiet > /dev/null 2>&1 &
vnc=$!
echo "No display here: connect a VNC viewer to 127.0.0.1:$port (e.g. vncviewer 127.0.0.1::$port); Ctrl+C ends the register."
env TELVORIM_HOME="$demo" DISPLAY=":$display" build/telvorim \
  2> >(grep -v --line-buffered -e '^QStandardPaths: XDG_RUNTIME_DIR not set' >&2)
