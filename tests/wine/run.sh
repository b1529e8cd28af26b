#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the Windows build's tests under Wine: a fresh prefix in a scratch folder, Xvfb, one
# wineboot for the whole run, then ctest. Ends wineserver and Xvfb whatever happens.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [ctest args]" >&2; exit 2; }
build=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../lib/session.sh"
export WINEPREFIX=$session_work/prefix WINEDEBUG=-all
# No Mono or Gecko: their installers would ask on screen, and nothing here needs them.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d"
wineserver=/usr/lib/wine/wineserver64
wine_end() {
    # The server first, while its prefix and display are still there.
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    session_end
}
trap wine_end EXIT

start_xvfb
mkdir "$WINEPREFIX"
# One server for the whole run, so that each program starts without waiting for a new one.
"$wineserver" -p
/usr/lib/wine/wine64 wineboot --init >"$session_work/wineboot.log" 2>&1 || {
    cat "$session_work/wineboot.log"
    exit 1
}
ctest --test-dir "$build" --output-on-failure "$@"
