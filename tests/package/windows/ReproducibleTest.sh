#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the Windows release twice, from two copies of the sources that differ in path,
# file times and umask, and compares brywen.exe, the zip and the installer byte for byte.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/tests/lib/sources.sh"
source "$root/tests/lib/checks.sh"
# The unsigned release: no certificate from the caller's environment.
unset BRYWEN_SIGN_PKCS12 BRYWEN_SIGN_PASSWORD BRYWEN_SIGN_TIMESTAMP_URL
build() { # sources, build folder, umask of the build
    (umask "$3" && cmake -S "$1" --preset windows -B "$2" -DBUILD_TESTING=OFF >"$2.log" 2>&1 &&
        cmake --build "$2" -j2 --target brywen windows-zip windows-installer >>"$2.log" 2>&1) ||
        { cat "$2.log"; echo "FAIL: the build in $2"; exit 1; }
}

build_twice "$root" "$work"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/a/build/CMakeCache.txt")
for file in app/brywen.exe "brywen-$version-win64.zip" "brywen-$version-setup.exe"; do
    check "$(basename "$file"), built twice" same_bytes "$(basename "$file")" "$work/a/build/$file" "$work/b/out/$file"
done
if [ "$checks_failed" -ne 0 ]; then
    diff <(unzip -Zv "$work/a/build/brywen-$version-win64.zip") <(unzip -Zv "$work/b/out/brywen-$version-win64.zip") || true
fi
checks_summary
