#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the program natively on Wayland, under weston's headless backend: it must put up its
# window (seen in the protocol log), and end with exit code 0 when the session sends SIGTERM.
# Usage: WaylandTest.sh BRYWEN FACTS (the form compiler's Unit1.ui.tsv)
set -euo pipefail
brywen=$(realpath "$1")
source "$(dirname "$0")/../lib/session.sh"
source "$(dirname "$0")/../lib/facts.sh"
caption=$(fact "$2" Form1 text)
size="$(fact "$2" Form1 width), $(fact "$2" Form1 height)"

weston --backend=headless-backend.so --socket=brywen-test --idle-time=0 >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
wait_until 100 test -S "$XDG_RUNTIME_DIR/brywen-test" || { cat "$XDG_RUNTIME_DIR/weston.log"; exit 1; }

log=$XDG_RUNTIME_DIR/brywen.log
WAYLAND_DISPLAY=brywen-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$brywen" 2>"$log" &
app=$!
shown() { grep -qF ".set_title(\"$caption\")" "$log" && grep -q 'wl_surface@[0-9]*\.attach' "$log"; }
wait_until 100 shown || { echo "FAIL: no window"; tail -20 "$log"; exit 1; }
grep -q 'set_app_id("io.github.brywen.Brywen")' "$log" || { echo "FAIL: no app id"; exit 1; }
grep -qF "set_max_size($size)" "$log" || { echo "FAIL: not of fixed size"; exit 1; }

kill -TERM "$app"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status"; grep -v "^\[" "$log" | tail -40; exit 1; }
echo "window shown on Wayland; exit code 0 on SIGTERM"
