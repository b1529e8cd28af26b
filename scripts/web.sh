#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds the page into build/web and serves it on 127.0.0.1 for a look.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: [PORT=N] bash scripts/web.sh [--build]
Installs what building the page needs (Debian 12, as root or through sudo), builds it into
build/web with emscripten and serves it on http://127.0.0.1:PORT/ (8000 unless PORT says
otherwise) until Ctrl+C. With --build it stops once the page is built."
options=(--build)
source "$root/scripts/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -eq 0 ] || { echo "web.sh: takes no arguments" >&2; echo "$usage" >&2; exit 2; }
port=${PORT:-8000}
[[ $port =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
    { echo "web.sh: PORT must be a port number from 1 to 65535, not '$port'" >&2; exit 2; }

# The port first: a taken one is said before a minute of building, not after.
[ -n "${option_build:-}" ] || python3 "$root/scripts/serve.py" --check "$port"

source "$root/scripts/packages.sh"
bash "$root/scripts/setup.sh" "${build_packages[@]}" "${web_packages[@]}"
cd "$root"
if [ ! -f build/web-build/CMakeCache.txt ]; then
    echo "Building the page into build/web (a minute or so the first time)"
    cmake --preset web
fi
cmake --build --preset web --target page | { grep -vx 'ninja: no work to do\.' || true; }
[ -z "${option_build:-}" ] || exit 0
exec python3 "$root/scripts/serve.py" "$port" build/web
