#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Debian's wine64, in the prefix and on the display that
# tests/windows/run.sh set up: the cross build's test emulator.
set -euo pipefail
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
    echo "$0: no WINEPREFIX or DISPLAY: run the Windows tests with tests/windows/run.sh BUILD_DIR" >&2
    exit 2
fi
export WINEDEBUG=${WINEDEBUG:--all}
exec /usr/lib/wine/wine64 "$@"
