#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page in headless Chromium (bench/web/PageBench.py): start-up against a bare page, the
# bytes of a first visit, click to line and a million characters to the error box.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/packages.sh"
bash "$root/scripts/setup.sh" "${build_packages[@]}" "${web_packages[@]}"
cd "$root"
cmake --preset web >/dev/null
cmake --build --preset web --target page >/dev/null
/usr/bin/python3 bench/web/PageBench.py --web build/web --facts build/web-build/form/Unit1.ui.tsv \
    --ui form/Unit1.ui --runs "${RUNS:-21}"
