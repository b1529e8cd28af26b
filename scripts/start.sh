#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and starts the calculator.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: bash scripts/start.sh [--build]
Installs what building needs (Debian 12, as root or through sudo), builds the calculator in
build/release and starts it. With --build it stops once it is built. Only the first start
configures; later ones build what changed (nothing, mostly) and start at once."
options=(--build)
source "$root/scripts/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -eq 0 ] || { echo "start.sh: takes no arguments" >&2; echo "$usage" >&2; exit 2; }

source "$root/scripts/packages.sh"
bash "$root/scripts/setup.sh" "${build_packages[@]}"
cd "$root"
# A build re-runs CMake itself when a CMake file has changed.
[ -f build/release/CMakeCache.txt ] || cmake --preset release
# Silent when there is nothing to build.
cmake --build --preset release | { grep -vx 'ninja: no work to do\.' || true; }
[ -z "${option_build:-}" ] || exit 0
exec "$root/build/release/app/brywen"
