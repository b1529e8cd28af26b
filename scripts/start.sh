#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and starts the calculator.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
usage="usage: bash scripts/start.sh [--build]
Builds the calculator in build/release and starts it; with --build it stops once it is
built. Only the first start configures; later ones build what changed (nothing, mostly)
and start at once. BRYWEN_JOBS=N: at most N build jobs at once.
It installs the Debian 12 packages it builds with that are missing (as root or through
sudo): ${build_packages[*]}"
options=(--build)
source "$root/scripts/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -eq 0 ] || refuse "takes no arguments"

bash "$root/scripts/setup.sh" "${build_packages[@]}"
cd "$root"
build release build/release ""
[ -z "${option_build:-}" ] || exit 0
exec "$root/build/release/app/brywen"
