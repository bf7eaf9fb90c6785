# Sourced by demo.sh and test.sh once the packages are installed, which is
# the only step that needs root. Run through sudo, the script starts again as
# the user who called sudo, so that build/ and demo/ are theirs and nothing
# else runs as root. Run by root itself (a fresh machine, CI), it goes on.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  # Folders that earlier runs left to root are handed over (the demo's
  # server, when root started it, is stopped first; the demo starts it again).
  for folder in build demo; do
    if [ -e "$folder" ] && [ "$(stat -c %U "$folder")" = root ]; then
      if [ "$folder" = demo ] && [ -x build/telvorim-setup ]; then
        build/telvorim-setup stop demo > /dev/null || true
      fi
      chown -R "$SUDO_USER": "$folder"
    fi
  done
  display=()
  for variable in DISPLAY WAYLAND_DISPLAY XAUTHORITY; do
    if [ -n "${!variable:-}" ]; then display+=("$variable=${!variable}"); fi
  done
  exec sudo -u "$SUDO_USER" -H -- env "${display[@]}" "$PWD/scripts/$(basename "$0")" "$@"
fi
