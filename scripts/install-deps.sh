#!/usr/bin/env bash
# Installs what the register needs to build, run and test on Debian 12.
# Quick and quiet when everything is already there.
set -euo pipefail

packages=(
  cmake g++ make
  qt6-base-dev qt6-translations-l10n
  firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev
  googletest libgtest-dev
  xvfb x11vnc
  clang libclang-rt-14-dev
  build-essential debhelper lintian mmdebstrap iproute2
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root (or install sudo): missing ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
# The server package only brings the engine; its own service is never used.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
