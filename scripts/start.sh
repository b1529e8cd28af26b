#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and starts the calculator.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
bash "$root/scripts/setup.sh" "${build_packages[@]}"

cd "$root"
cmake --preset release
cmake --build --preset release
exec "$root/build/release/app/brywen"
