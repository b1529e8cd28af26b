#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the page's pictures in docs/ anew in headless Chromium: at device pixel ratio 1 and 2,
# the error box, and a 360 x 740 phone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: bash scripts/web-screenshots.sh
Builds the page and takes its pictures in docs/ anew in headless Chromium."
options=()
source "$root/scripts/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -eq 0 ] || refuse "takes no arguments"
bash "$root/scripts/web.sh" --build
cd "$root"
/usr/bin/python3 tests/web/PageTest.py --web build/web --facts build/web-build/form/Unit1.ui.tsv \
    --cases tests/cases --screenshots docs
