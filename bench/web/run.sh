#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page in headless Chromium and Firefox ESR and in WebKitGTK's MiniBrowser, one after the
# other (bench/web/PageBench.py): start-up against a bare page, the bytes of a first visit,
# click to line and a million characters to the error box. WebKitGTK has no headless mode: it
# gets an X display of the bench's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
case ${1:-} in
-h | --help)
    echo "usage: [RUNS=N] bash bench/web/run.sh [PageBench.py's options]"
    echo "Builds the page and measures it in Chromium, Firefox ESR and WebKitGTK; RUNS loads"
    echo "of each page (41 unless set). PageBench.py's own options:"
    python3 "$root/bench/web/PageBench.py" --help
    exit 0
    ;;
esac
bash "$root/scripts/web.sh" --build
cd "$root"
source tests/lib/session.sh
start_xvfb 1280x1024
start_openbox
dbus-run-session -- /usr/bin/python3 bench/web/PageBench.py --web build/web \
    --facts build/web-build/form/Unit1.ui.tsv --runs "${RUNS:-41}" "$@"
