#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A real accessibility session: Xvfb, a private D-Bus session with the AT-SPI bus, and the
# program read by AtSpiTest.py, as a screen reader would read it.
# Usage: AtSpiTest.sh BRYWEN FACTS MISBOUND
set -euo pipefail
brywen=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/session.sh"
start_xvfb

# As a screen reader does when it starts: ask toolkits to expose their accessibility.
dbus-run-session -- bash -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    /usr/bin/python3 "$0" "$1" "$2" "$3"' "$here/AtSpiTest.py" "$brywen" "$2" "$(realpath "$3")"
