#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up and builds the Windows program, build/windows/brywen.exe, with mingw-w64.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
bash "$root/scripts/setup.sh" "${build_packages[@]}" "${windows_packages[@]}"

cd "$root"
cmake --preset windows -DBUILD_TESTING=OFF
cmake --build --preset windows
echo "build/windows/brywen.exe"
