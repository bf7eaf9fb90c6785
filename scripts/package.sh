#!/usr/bin/env bash
# Builds the Debian packages the way Debian builds them (dpkg-buildpackage,
# debhelper, Debian's hardening flags) from a copy of this source tree in
# build/deb/, and checks them with lintian (no error, no warning):
#   build/deb/telvorim_<version>_<arch>.deb          a workstation
#   build/deb/telvorim-server_<version>_all.deb      the server machine
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/deb
rm -rf "$out"
mkdir -p "$out/telvorim"
echo "Building the Debian packages into $out/ (log: $out/build.log)."
git ls-files -co --exclude-standard -z | tar --null -T - -cf - | tar -xf - -C "$out/telvorim"
if ! (cd "$out/telvorim" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -b -us -uc > ../build.log 2>&1); then
  tail -n 40 "$out/build.log" >&2
  exit 1
fi
rm -rf "$out/telvorim"
echo "Checking them with lintian."
lintian --fail-on error,warning --suppress-tags-from-file /dev/null "$out"/*.changes
ls "$out"/*.deb
