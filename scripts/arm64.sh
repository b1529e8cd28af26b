#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up Debian's arm64 cross tools and builds the arm64 Debian package,
# build/arm64/brywen_VERSION-1_arm64.deb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: bash scripts/arm64.sh
Installs Debian's arm64 cross tools and Qt (Debian 12, as root or through sudo; it adds the
arm64 architecture to dpkg) and builds the arm64 Debian package in build/arm64."
options=()
source "$root/scripts/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -eq 0 ] || { echo "arm64.sh: takes no arguments" >&2; echo "$usage" >&2; exit 2; }
source "$root/scripts/packages.sh"
# dpkg-dev: dpkg-shlibdeps, which finds the package's dependencies.
bash "$root/scripts/setup.sh" "${build_packages[@]}" "${arm64_packages[@]}" dpkg-dev

cd "$root"
cmake --preset arm64 -DBUILD_TESTING=OFF
cmake --build --preset arm64
rm -f build/arm64/brywen_*.deb
(cd build/arm64 && cpack -G DEB >/dev/null)
ls build/arm64/brywen_*_arm64.deb
