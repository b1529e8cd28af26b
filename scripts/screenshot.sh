#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes docs/screenshot.png: the real window, frame included, after a calculation, under
# Xvfb with openbox. Usage: scripts/screenshot.sh [path/to/brywen]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
brywen=$(realpath "${1:-$root/build/release/app/brywen}")
source "$root/tests/lib/session.sh"
start_xvfb 640x480
start_openbox

"$brywen" 2>/dev/null &
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Брывен$' | head -n 1)
sleep 0.5
fill() { # x y text: click into a field, select all, type
    xdotool mousemove --window "$window" "$1" "$2" click 1 key ctrl+a type "$3"
}
fill 60 18 100
fill 36 82 2
fill 100 82 1
xdotool mousemove --window "$window" 68 42 click 1 mousemove 600 400
sleep 0.5

read -r left right top bottom <<<"$(xprop -notype -id "$window" _NET_FRAME_EXTENTS | sed 's/^[^=]*= *//' | tr -d ,)"
x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $NF}')
y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $NF}')
geometry="$((135 + left + right))x$((100 + top + bottom))+$((x - left))+$((y - top))"
import -window root -crop "$geometry" +repage "$root/docs/screenshot.png"
echo "docs/screenshot.png: $geometry"
