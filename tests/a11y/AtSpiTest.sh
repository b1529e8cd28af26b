#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A real accessibility session: Xvfb, a private D-Bus session with the AT-SPI bus, and the
# program read by AtSpiTest.py, as a screen reader would read it.
set -euo pipefail
brywen=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# As a screen reader does when it starts: ask toolkits to expose their accessibility.
dbus-run-session -- bash -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    /usr/bin/python3 "$0" "$1"' "$here/AtSpiTest.py" "$brywen"
