#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real window under Xvfb with openbox: frame, hints, a real click, and the exit code
# after the window manager's close request.
set -euo pipefail
brywen=$(realpath "$1")

source "$(dirname "$0")/../lib/session.sh"
work=$session_work

passed=0
failed=0
check() { # name, then the command that must succeed
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $name"
    fi
}
start_xvfb
start_openbox

# The command line is not the program's: Qt's own options must change nothing, and the
# style sheet they name is never read.
printf '* { background: #ff0000; }\n' >"$work/red.qss"
"$brywen" -qwindowtitle Wrong -qwindowgeometry 300x300+10+10 -stylesheet "$work/red.qss" -reverse \
    2>"$work/brywen.log" &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Брывен$' | head -n 1)
wait_until 50 sh -c "xprop -id $window _NET_FRAME_EXTENTS | grep -q ="

prop() { xprop -notype -id "$window" "$1" | sed 's/^[^=]*= *//'; }

# The frame (the client less the window manager's borders) lands where the form was laid out.
read -r left _ top _ <<<"$(prop _NET_FRAME_EXTENTS | tr -d ,)"
x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $NF}')
y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $NF}')
check "frame at 257,202 (was $((x - left)),$((y - top)))" test "$((x - left)),$((y - top))" = "257,202"
check "client area 135 x 100" sh -c "xwininfo -id $window | grep -q 'Width: 135' && xwininfo -id $window | grep -q 'Height: 100'"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
check "minimum size 135 x 100" grep -q "minimum size: 135 by 100" <<<"$hints"
check "maximum size 135 x 100" grep -q "maximum size: 135 by 100" <<<"$hints"

# Motif functions: 1 all, 2 resize, 8 minimise, 16 maximise.
read -r _ functions _ <<<"$(prop _MOTIF_WM_HINTS | tr -d ,)"
check "Motif hints allow no resize, minimise or maximise ($functions)" test $((functions & 27)) -eq 0
allowed=$(prop _NET_WM_ALLOWED_ACTIONS)
check "window manager offers no resize" bash -c "! grep -q _NET_WM_ACTION_RESIZE <<<'$allowed'"
check "window manager offers no maximise" bash -c "! grep -q _NET_WM_ACTION_MAXIMIZE <<<'$allowed'"

check "title" test "$(prop _NET_WM_NAME)" = '"Брывен"'
corner=$(import -window "$window" -crop 1x1+2+2 +repage txt:- | tail -n 1)
check "no style sheet from the command line ($corner)" bash -c "! grep -qi '#FF0000' <<<'$corner'"
check "32 x 32 icon" sh -c "xprop -id $window _NET_WM_ICON | grep -q 'Icon (32 x 32)'"

# A real pointer click on "Calculate" changes what the result line shows.
label() { import -window "$window" -crop 121x13+8+56 +repage rgb:- | md5sum; }
before=$(label)
xdotool mousemove --window "$window" 68 42 click 1
changed() { test "$(label)" != "$before"; }
check "click on Calculate updates the result line" wait_until 50 changed

# The window manager's close request (WM_DELETE_WINDOW) ends the program with exit code 0.
wmctrl -i -c "$window"
status=0
timeout 10 tail --pid="$app" -f /dev/null || status=timeout
[ "$status" = timeout ] || { wait "$app" || status=$?; }
check "exit code 0 after close (got $status)" test "$status" = 0
[ "$status" = 0 ] || cat "$work/brywen.log"

# A session's SIGTERM ends the program as a close does.
"$brywen" 2>>"$work/brywen.log" &
app=$!
timeout 20 xdotool search --sync --onlyvisible --pid "$app" --name '^Брывен$' >/dev/null
kill -TERM "$app"
status=0
wait "$app" || status=$?
check "exit code 0 after SIGTERM (got $status)" test "$status" = 0

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
