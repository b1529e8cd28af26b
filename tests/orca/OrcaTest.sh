#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Orca, Debian's screen reader, on a display, a D-Bus session and an accessibility bus of its
# own, listening to the Linux program or to the page in a browser as a blind user would;
# OrcaTest.py plays the steps of Heard.tsv and checks what Orca says.
# Usage: OrcaTest.sh qt BRYWEN FACTS | OrcaTest.sh chromium|firefox WEB FACTS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
case ${1:-} in
-h | --help)
    sed -n '3,6p' "$0" | cut -c3-
    exit 0
    ;;
esac
[ $# -eq 3 ] || { sed -n '6p' "$0" | cut -c3- >&2; exit 2; }
source "$here/../lib/session.sh"
start_xvfb 1280x1024
start_openbox
# Orca's settings and the browsers' homes: nothing of the user's.
export HOME=$session_work/home
mkdir -p "$HOME"

dbus-run-session -- bash -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    exec /usr/bin/python3 "$0" "$@"' "$here/OrcaTest.py" --work "$session_work" "$@"
