#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds the page into build/web and serves it on 127.0.0.1 for a look, on PORT
# (8000 unless set), until Ctrl+C. With --build it only sets up and builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
bash "$root/scripts/setup.sh" "${build_packages[@]}" "${web_packages[@]}"
cd "$root"
cmake --preset web >/dev/null
cmake --build --preset web --target page >/dev/null
[ "${1:-}" != --build ] || exit 0
port=${PORT:-8000}
echo "http://127.0.0.1:$port/"
exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
