#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds the page into build/web and serves it on 127.0.0.1 for a look.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
# The page's build tools are built for this machine, with the Qt of the Linux build.
packages=("${build_packages[@]}" "${page_packages[@]}")
usage="usage: [PORT=N] bash scripts/web.sh [--build]
Builds the page into build/web with emscripten and serves it on http://127.0.0.1:PORT/ (8000
unless PORT says otherwise) until Ctrl+C; with --build it stops once the page is built, and
with nothing changed the build does nothing. BRYWEN_JOBS=N: at most N build jobs at once.
It installs the Debian 12 packages it builds with that are missing (as root or through
sudo): ${packages[*]}"
options=(--build)
source "$root/scripts/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -eq 0 ] || refuse "takes no arguments"
port=${PORT:-8000}
[[ $port =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
    { echo "web.sh: PORT must be a port number from 1 to 65535, not '$port'" >&2; exit 2; }

# The port first: a taken one is said before any building, not after.
[ -n "${option_build:-}" ] || python3 "$root/scripts/serve.py" --check "$port"

bash "$root/scripts/setup.sh" "${packages[@]}"
cd "$root"
[ -f build/web-build/CMakeCache.txt ] ||
    echo "Building the page into build/web"
build web build/web-build page -DBUILD_TESTING=OFF
[ -z "${option_build:-}" ] || exit 0
exec python3 "$root/scripts/serve.py" "$port" build/web
