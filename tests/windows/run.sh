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
source "$here/../lib/wine-prefix.sh"
start_xvfb
# One server for the whole run, so that each program starts without waiting for a new one.
start_wine persistent
ctest --test-dir "$build" --output-on-failure "$@"
