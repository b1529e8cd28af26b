#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release twice, from two copies of the sources that differ in path, file times
# and umask, and compares the program and the Debian package byte for byte.
# Usage: ReproducibleTest.sh [PRESET] (release, or a cross build's such as arm64; its tests
# are left out)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
preset=${1:-release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/tests/lib/sources.sh"
source "$root/tests/lib/checks.sh"
build() { # sources, build folder, umask of the build
    # cpack under 022, as dpkg-buildpackage does: its ar headers take their modes from it.
    (umask "$3" && cmake -S "$1" --preset "$preset" -B "$2" -DBUILD_TESTING=OFF >"$2.log" 2>&1 &&
        cmake --build "$2" -j2 >>"$2.log" 2>&1 && cd "$2" && umask 0022 && cpack -G DEB >>"$2.log" 2>&1) ||
        { cat "$2.log"; echo "FAIL: the build in $2"; exit 1; }
}

build_twice "$root" "$work"
check "the program, built twice" same_bytes brywen "$work/a/build/app/brywen" "$work/b/out/app/brywen"
deb_a=$(ls "$work"/a/build/brywen_*.deb)
deb_b=$(ls "$work"/b/out/brywen_*.deb)
check "the package, built twice" same_bytes "$(basename "$deb_a")" "$deb_a" "$deb_b"
if [ "$checks_failed" -ne 0 ]; then
    # Say where: the listing (modes, owners, times, sizes), the control files, the contents.
    diff <(ar tv "$deb_a") <(ar tv "$deb_b") || true
    diff <(dpkg-deb -c "$deb_a") <(dpkg-deb -c "$deb_b") || true
    for deb in "$deb_a" "$deb_b"; do
        dpkg-deb -R "$deb" "${deb%.deb}.tree"
    done
    diff -r "${deb_a%.deb}.tree" "${deb_b%.deb}.tree" || true
fi
checks_summary
