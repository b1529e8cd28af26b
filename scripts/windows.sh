#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up and builds the Windows program, build/windows/app/brywen.exe, with mingw-w64.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
packages=("${build_packages[@]}" "${windows_packages[@]}")
usage="usage: bash scripts/windows.sh
Cross-builds the Windows program, build/windows/app/brywen.exe, with mingw-w64 and prints its
path once it is built; with nothing changed it does nothing. BRYWEN_JOBS=N: at most N build
jobs at once.
It installs the Debian 12 packages it builds with that are missing (as root or through
sudo): ${packages[*]}"
options=()
source "$root/scripts/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -eq 0 ] || refuse "takes no arguments"
bash "$root/scripts/setup.sh" "${packages[@]}"

cd "$root"
exe=build/windows/app/brywen.exe
before=$(stat -c %Y "$exe" 2>/dev/null || true)
build windows build/windows brywen -DBUILD_TESTING=OFF
[ -f "$exe" ] || { echo "windows.sh: the build made no $exe" >&2; exit 1; }
[ "$(stat -c %Y "$exe")" = "$before" ] || echo "Built $exe"
