# SPDX-License-Identifier: MIT
# Sourced by the scripts that need a desktop of their own: a scratch folder as the runtime
# directory, Xvfb and openbox on demand, and an exit that ends whatever the script started.
session_work=$(mktemp -d)
chmod 700 "$session_work"
session_end() {
    local jobs
    jobs=$(jobs -p)
    [ -z "$jobs" ] || kill $jobs 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$session_work"
}
trap session_end EXIT
export LC_ALL=C.UTF-8 XDG_RUNTIME_DIR=$session_work
unset WAYLAND_DISPLAY QT_QPA_PLATFORM DISPLAY

wait_until() { # tries (a tenth of a second apart), then the command
    local tries=$1
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

start_xvfb() { # [WIDTHxHEIGHT]
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$session_work/display" \
        2>"$session_work/xvfb.log" &
    wait_until 100 test -s "$session_work/display" || { cat "$session_work/xvfb.log"; return 1; }
    export DISPLAY=":$(cat "$session_work/display")"
}

start_openbox() {
    openbox --sm-disable >"$session_work/openbox.log" 2>&1 &
    wait_until 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}
