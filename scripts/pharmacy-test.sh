#!/usr/bin/env bash
# The README's "Installing in a pharmacy" run as written on a fresh Debian 12
# root: mmdebstrap makes it in build/pharmacy/ from this machine's configured
# Debian mirror (with what the packages depend on, and Xvfb and xdotool for
# the test), then scripts/pharmacy/in-root.sh runs there, in a network
# namespace of its own (no network; the loopback also holds the server
# machine's address 192.168.0.10), and follows the README's blocks: the
# packages installed, the server made and started (as its unit would run it:
# there is no systemd in the root), a user and a station added, the
# workstation set up, the register started as the operator under Xvfb and
# logged in, an excipient posted; what the operator cannot write; the
# backups; remove and purge. Needs root and the packages of scripts/package.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "pharmacy test skipped: it needs root (sudo scripts/pharmacy-test.sh)."
  exit 0
fi
shopt -s nullglob
debs=(build/deb/telvorim_*.deb build/deb/telvorim-server_*.deb)
[ ${#debs[@]} -eq 2 ] || { echo "No packages in build/deb/: run scripts/package.sh first." >&2; exit 1; }

work=$PWD/build/pharmacy
root=$work/root
rm -rf "$work"
mkdir -p "$work"

# What the packages depend on (the first of alternatives), so that the
# README's "apt install ./..." finds it all without a network.
depends=$(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Depends; done | tr ',' '\n' \
  | sed 's/|.*//; s/(.*)//; s/^ *//; s/ *$//' | grep -v '^telvorim' | grep -v '^$' | sort -u | paste -sd,)
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -s "$file" ] && sources+=("$file")
done
# The root is made once per list of packages and kept as a tarball in
# build/ for the next run on this machine.
base=$PWD/build/pharmacy-base.tar
key="bookworm $depends,xvfb,xdotool,openbox"
if [ ! -s "$base" ] || [ "$(cat "$base.key" 2> /dev/null)" != "$key" ]; then
  echo "Making a Debian 12 root (log: $work/mmdebstrap.log)."
  rm -f "$base" "$base.key"
  if ! mmdebstrap --variant=apt --include="$depends,xvfb,xdotool,openbox" bookworm "$base" "${sources[@]}" \
    < /dev/null > "$work/mmdebstrap.log" 2>&1; then
    tail -n 30 "$work/mmdebstrap.log" >&2
    exit 1
  fi
  echo "$key" > "$base.key"
fi
mkdir -p "$root"
tar -xf "$base" -C "$root"

cp "${debs[@]}" "$root/root/"
cp scripts/pharmacy/in-root.sh "$root/root/"
# The README's blocks, each after its marker line "<!-- pharmacy-test: NAME -->".
awk -v out="$root/root" '
  /^<!-- pharmacy-test: [a-z-]+ -->$/ { name = $3; next }
  name != "" && /^```sh$/ { file = out "/readme-" name ".sh"; printf "set -x\n" > file; inside = 1; next }
  inside && /^```$/ { inside = 0; name = ""; printf "set +x\n" >> file; close(file); next }
  inside { print >> file }
' README.md
for block in server workstation backup restore remove purge; do
  [ -s "$root/root/readme-$block.sh" ] || { echo "README has no block \"$block\"" >&2; exit 1; }
done

echo "Following the README in it."
unshare --net --mount --pid --fork --kill-child -- bash -euo pipefail -c '
  root=$1
  ip link set lo up
  ip addr add 192.168.0.10/32 dev lo
  mount --make-rprivate /
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t sysfs sysfs "$root/sys"
  mount -t tmpfs tmpfs "$root/tmp"
  mount -t tmpfs tmpfs "$root/run"
  chroot "$root" /bin/bash /root/in-root.sh
' bash "$root" 2>&1 | tee "$work/run.log"
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || { echo "pharmacy test failed (log: $work/run.log)" >&2; exit "$status"; }
rm -rf "$root"
