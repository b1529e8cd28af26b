# SPDX-License-Identifier: MIT
# Sourced after session.sh by the scripts that run Windows programs: a fresh Wine prefix in
# the session's scratch folder, and an exit that ends the Wine server before the display
# and the folder go.
export WINEPREFIX=$session_work/prefix WINEDEBUG=-all
# No Mono or Gecko: their installers would ask on screen, and nothing here needs them.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
wine_end() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    session_end
}
trap wine_end EXIT

start_wine() { # [persistent]: the prefix, set up once; a persistent server outlives each program
    mkdir "$WINEPREFIX"
    [ "${1:-}" != persistent ] || "$wineserver" -p
    "$wine" wineboot --init >"$session_work/wineboot.log" 2>&1 || {
        cat "$session_work/wineboot.log"
        return 1
    }
}
