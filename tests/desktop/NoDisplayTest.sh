#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without a display it can open, the program says so in one line and ends with exit code 1,
# never in Qt's abort, whatever the libraries under Qt would say; and a start that opens one
# says nothing, without XDG_RUNTIME_DIR too.
# Usage: NoDisplayTest.sh BRYWEN
set -uo pipefail
brywen=$1
source "$(dirname "$0")/../lib/checks.sh"
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# The environment (beyond one without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM), then
# the one line expected on stderr.
cases=(
    "|neither DISPLAY nor WAYLAND_DISPLAY is set"
    "DISPLAY=:93|could not connect to \":93\""
    "WAYLAND_DISPLAY=brywen-none XDG_RUNTIME_DIR=|could not connect to \"brywen-none\""
    "QT_QPA_PLATFORM=nonesuch|the platform \"nonesuch\" (QT_QPA_PLATFORM) could not be started"
)
for case in "${cases[@]}"; do
    environment=${case%%|*}
    expected="brywen: cannot open a display: ${case#*|}"
    status=0
    # shellcheck disable=SC2086 # the case's assignments, one word each
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $environment timeout 20 "$brywen" >/dev/null 2>"$out" ||
        status=$?
    check "exit code 1 with '$environment' (got $status)" test "$status" -eq 1
    check "one line with '$environment': $(head -c 300 "$out")" test "$(cat "$out")" = "$expected"
done
# A display it opens (Qt's offscreen one), as root without a login session: not a word. TERM
# closes the window, which gives exit code 0 once the program is running.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen timeout --preserve-status -s TERM 5 "$brywen" \
    >/dev/null 2>"$out" || status=$?
check "a start on the offscreen display, closed by TERM: exit code 0 (got $status)" test "$status" -eq 0
check "a start on the offscreen display says nothing: $(head -c 300 "$out")" test ! -s "$out"
checks_summary
