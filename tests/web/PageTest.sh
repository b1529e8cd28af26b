#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's tests in one engine (PageTest.py), on an X display and a D-Bus session of their
# own with the accessibility bus on, as a screen reader would have it: WebKitGTK has no
# headless mode, and the assistive press goes over AT-SPI in every engine.
# Usage: PageTest.sh ENGINE WEB FACTS CASES [PageTest.py's other options]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/session.sh"
start_xvfb 1280x1024
start_openbox

dbus-run-session -- bash -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    engine=$1 web=$2 facts=$3 cases=$4
    shift 4
    exec /usr/bin/python3 "$0" --engine "$engine" --web "$web" --facts "$facts" --cases "$cases" "$@"' \
    "$here/PageTest.py" "$@"
