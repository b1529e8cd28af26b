#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, on Debian 12, the packages named on the command line that are not installed yet.
set -euo pipefail
usage="usage: bash scripts/setup.sh PACKAGE...
Installs, with apt-get, those of the Debian 12 packages named that are not installed yet:
as root, or through sudo. The other scripts call it with the lists in scripts/packages.sh."
options=()
source "$(dirname "$0")/options.sh"
parse_options "$@"
set -- "${arguments[@]}"

# One query for them all (a start waits for it): name:architecture of each installed one; a
# name without an architecture is had in any.
installed=" $(dpkg-query -W -f='${db:Status-Abbrev}${Package}:${Architecture} ' "$@" 2>/dev/null |
    grep -o 'ii [^ ]*' | cut -c4- | tr '\n' ' ' || true) "
missing=()
for package in "$@"; do
    [[ $package == *:* ]] && pattern=" $package " || pattern=" $package:"
    [[ $installed == *"$pattern"* ]] || missing+=("$package")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "setup.sh: these Debian packages are missing: ${missing[*]}" >&2
        echo "setup.sh: installing them needs root, and there is no sudo: run this as root," \
            "or have them installed with apt-get first" >&2
        exit 1
    fi
    as_root=(sudo)
fi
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
