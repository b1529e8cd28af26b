#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, on Debian 12, the packages named on the command line that are not installed yet.
set -euo pipefail

missing=()
for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
# A package of another architecture (name:arm64) needs that architecture known to dpkg before
# the one update, so that the update fetches its lists too.
for package in "${missing[@]}"; do
    case $package in
    *:*)
        arch=${package##*:}
        [ "$arch" = "$(dpkg --print-architecture)" ] || dpkg --print-foreign-architectures | grep -qx "$arch" ||
            "${as_root[@]}" dpkg --add-architecture "$arch"
        ;;
    esac
done
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
