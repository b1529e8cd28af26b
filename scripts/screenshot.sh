#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes docs/screenshot.png: the real window, frame included, after a calculation, under
# Xvfb with openbox. Usage: scripts/screenshot.sh [path/to/brywen]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: bash scripts/screenshot.sh [path/to/brywen]
Takes docs/screenshot.png anew: the window after a calculation, under Xvfb with openbox,
of build/release/app/brywen unless another program is named."
options=()
source "$root/scripts/options.sh"
parse_options "$@"
set -- "${arguments[@]}"
brywen=$(realpath "${1:-$root/build/release/app/brywen}")
facts=$(dirname "$brywen")/../form/Unit1.ui.tsv # the form's facts, from the same build
source "$root/tests/lib/session.sh"
source "$root/tests/lib/facts.sh"
start_xvfb 640x480
start_openbox

"$brywen" 2>/dev/null &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" --name "^$(fact "$facts" Form1 text)\$" | head -n 1)
sleep 0.5
centre() { echo "$(($(fact "$facts" "$1" left) + $(fact "$facts" "$1" width) / 2)) $(($(fact "$facts" "$1" top) + $(fact "$facts" "$1" height) / 2))"; }
fill() { # control, text: click into the field, select all, type
    xdotool mousemove --window "$window" $(centre "$1") click 1 key ctrl+a type "$2"
}
fill Edit1 100
fill Edit2 2
fill Edit3 1
xdotool mousemove --window "$window" $(centre SpeedButton1) click 1 mousemove 600 400
sleep 0.5

read -r left right top bottom <<<"$(xprop -notype -id "$window" _NET_FRAME_EXTENTS | sed 's/^[^=]*= *//' | tr -d ,)"
x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $NF}')
y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $NF}')
geometry="$(($(fact "$facts" Form1 width) + left + right))x$(($(fact "$facts" Form1 height) + top + bottom))+$((x - left))+$((y - top))"
import -window root -crop "$geometry" +repage "$root/docs/screenshot.png"
echo "docs/screenshot.png: $geometry"
