#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up and builds the Windows program, build/windows/app/brywen.exe, with mingw-w64.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: bash scripts/windows.sh
Installs mingw-w64 (Debian 12, as root or through sudo) and cross-builds the Windows
program, build/windows/app/brywen.exe; prints its path once it is built."
options=()
source "$root/scripts/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -eq 0 ] || { echo "windows.sh: takes no arguments" >&2; echo "$usage" >&2; exit 2; }
source "$root/scripts/packages.sh"
bash "$root/scripts/setup.sh" "${build_packages[@]}" "${windows_packages[@]}"

cd "$root"
cmake --preset windows -DBUILD_TESTING=OFF
cmake --build --preset windows
exe=build/windows/app/brywen.exe
[ -f "$exe" ] || { echo "windows.sh: the build made no $exe" >&2; exit 1; }
echo "Built $exe"
