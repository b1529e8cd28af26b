#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up Debian's arm64 cross tools and builds the arm64 Debian package,
# build/arm64/brywen_VERSION-1_arm64.deb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
# dpkg-dev: dpkg-shlibdeps, which finds the package's dependencies.
packages=("${build_packages[@]}" "${arm64_packages[@]}" dpkg-dev)
usage="usage: bash scripts/arm64.sh
Cross-builds the arm64 Debian package in build/arm64 and prints its path once it is made;
with nothing changed it does nothing. BRYWEN_JOBS=N: at most N build jobs at once.
It installs the Debian 12 packages it builds with that are missing (as root or through
sudo; it adds the arm64 architecture to dpkg): ${packages[*]}"
options=()
source "$root/scripts/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -eq 0 ] || refuse "takes no arguments"
bash "$root/scripts/setup.sh" "${packages[@]}"

cd "$root"
build arm64 build/arm64 "" -DBUILD_TESTING=OFF
# The package anew only when something of the program is newer than it.
deb=$(ls build/arm64/brywen_*_arm64.deb 2>/dev/null || true)
if [ -z "$deb" ] || [ -n "$(find build/arm64/app -newer "$deb" -type f -print -quit)" ]; then
    rm -f build/arm64/brywen_*.deb
    (cd build/arm64 && cpack -G DEB >/dev/null)
    ls build/arm64/brywen_*_arm64.deb
fi
