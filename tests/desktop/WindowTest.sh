#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real window under Xvfb with openbox: frame, hints, a real click, and the exit code
# after the window manager's close request, checked against the form's facts.
# Usage: WindowTest.sh BRYWEN FACTS (the form compiler's Unit1.ui.tsv); BRYWEN_EMULATOR, if
# set, is the command that runs a program of another architecture (qemu-aarch64).
set -euo pipefail
brywen=$(realpath "$1")
facts=$2
read -ra emulator <<<"${BRYWEN_EMULATOR:-}"
# Emulated, every step is slower: the waits are longer too.
slow=1
[ "${#emulator[@]}" -eq 0 ] || slow=4

source "$(dirname "$0")/../lib/session.sh"
source "$(dirname "$0")/../lib/checks.sh"
source "$(dirname "$0")/../lib/facts.sh"
work=$session_work
caption=$(fact "$facts" Form1 text)
form_left=$(fact "$facts" Form1 left)
form_top=$(fact "$facts" Form1 top)
width=$(fact "$facts" Form1 width)
height=$(fact "$facts" Form1 height)

start_xvfb
start_openbox

# The command line is not the program's: Qt's own options must change nothing, and the
# style sheet they name is never read.
printf '* { background: #ff0000; }\n' >"$work/red.qss"
"${emulator[@]}" "$brywen" -qwindowtitle Wrong -qwindowgeometry 300x300+10+10 -stylesheet "$work/red.qss" \
    -reverse 2>"$work/brywen.log" &
app=$!
window=$(timeout $((20 * slow)) xdotool search --sync --onlyvisible --pid "$app" --name "^$caption\$" | head -n 1)
wait_until $((50 * slow)) sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q ="

prop() { xprop -notype -id "$window" "$1" | sed 's/^[^=]*= *//'; }

# The frame (the client less the window manager's borders) lands where the form was laid out.
read -r left _ top _ <<<"$(prop _NET_FRAME_EXTENTS | tr -d ,)"
x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $NF}')
y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $NF}')
check "frame at $form_left,$form_top (was $((x - left)),$((y - top)))" test "$((x - left)),$((y - top))" = "$form_left,$form_top"
check "client area $width x $height" sh -c "xwininfo -id $window | grep -q 'Width: $width' && xwininfo -id $window | grep -q 'Height: $height'"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
check "minimum size $width x $height" grep -q "minimum size: $width by $height" <<<"$hints"
check "maximum size $width x $height" grep -q "maximum size: $width by $height" <<<"$hints"

# Motif functions: 1 all, 2 resize, 8 minimise, 16 maximise.
read -r _ functions _ <<<"$(prop _MOTIF_WM_HINTS | tr -d ,)"
check "Motif hints allow no resize, minimise or maximise ($functions)" test $((functions & 27)) -eq 0
allowed=$(prop _NET_WM_ALLOWED_ACTIONS)
check "window manager offers no resize" bash -c "! grep -q _NET_WM_ACTION_RESIZE <<<'$allowed'"
check "window manager offers no maximise" bash -c "! grep -q _NET_WM_ACTION_MAXIMIZE <<<'$allowed'"

check "title" test "$(prop _NET_WM_NAME)" = "\"$caption\""
corner=$(import -window "$window" -crop 1x1+2+2 +repage txt:- | tail -n 1)
check "no style sheet from the command line ($corner)" bash -c "! grep -qi '#FF0000' <<<'$corner'"
check "32 x 32 icon" sh -c "xprop -id $window _NET_WM_ICON | grep -q 'Icon (32 x 32)'"

# A real pointer click on "Calculate" changes what the result line shows.
label() {
    import -window "$window" -crop "$(fact "$facts" Label1 width)x$(fact "$facts" Label1 height)+$(fact "$facts" Label1 left)+$(fact "$facts" Label1 top)" +repage rgb:- | md5sum
}
before=$(label)
centre() { echo "$(($(fact "$facts" "$1" left) + $(fact "$facts" "$1" width) / 2)) $(($(fact "$facts" "$1" top) + $(fact "$facts" "$1" height) / 2))"; }
xdotool mousemove --window "$window" $(centre SpeedButton1) click 1
changed() { test "$(label)" != "$before"; }
check "click on Calculate updates the result line" wait_until $((50 * slow)) changed

# The window manager's close request (WM_DELETE_WINDOW) ends the program with exit code 0.
wmctrl -i -c "$window"
status=0
timeout $((10 * slow)) tail --pid="$app" -f /dev/null || status=timeout
[ "$status" = timeout ] || { wait "$app" || status=$?; }
check "exit code 0 after close (got $status)" test "$status" = 0
[ "$status" = 0 ] || cat "$work/brywen.log"

# A session's SIGTERM ends the program as a close does.
"${emulator[@]}" "$brywen" 2>>"$work/brywen.log" &
app=$!
timeout $((20 * slow)) xdotool search --sync --onlyvisible --pid "$app" --name "^$caption\$" >/dev/null
kill -TERM "$app"
status=0
wait "$app" || status=$?
check "exit code 0 after SIGTERM (got $status)" test "$status" = 0

checks_summary
