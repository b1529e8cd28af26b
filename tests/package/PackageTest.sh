#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a build tree, installs it with apt-get, runs the installed
# program under Xvfb (the X11 window test, closing included), and removes it again.
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

rm -f "$build"/brywen_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/brywen_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb"), depends: $depends"
grep -q 'libqt6widgets6' <<<"$depends" || { echo "FAIL: no dependency found by dpkg-shlibdeps"; exit 1; }

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" >/dev/null
trap '"${as_root[@]}" apt-get remove -y --purge brywen >/dev/null 2>&1 || true' EXIT
dpkg -L brywen | grep -qx /usr/bin/brywen
bash "$here/../x11/WindowTest.sh" /usr/bin/brywen

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y --purge brywen >/dev/null
trap - EXIT
for path in /usr/bin/brywen /usr/share/applications/io.github.brywen.Brywen.desktop; do
    [ ! -e "$path" ] || { echo "FAIL: $path left behind"; exit 1; }
done
echo "package installed, ran, closed with exit code 0, and removed cleanly"
