#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the Windows release twice, from two copies of the sources that differ in path,
# file times and umask, and compares brywen.exe, the zip and the installer byte for byte.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/tests/lib/sources.sh"
# The unsigned release: no certificate from the caller's environment.
unset BRYWEN_SIGN_PKCS12 BRYWEN_SIGN_PASSWORD BRYWEN_SIGN_TIMESTAMP_URL
build() { # sources, build folder, umask of the build
    (umask "$3" && cmake -S "$1" --preset windows -B "$2" -DBUILD_TESTING=OFF >"$2.log" 2>&1 &&
        cmake --build "$2" -j2 --target brywen windows-zip windows-installer >>"$2.log" 2>&1) ||
        { cat "$2.log"; echo "FAIL: the build in $2"; exit 1; }
}

copy_sources "$root" "$work/a/src"
copy_sources "$root" "$work/b/other/sources"
find "$work/b" -exec touch -h -d '2001-02-03 04:05:06' {} +
build "$work/a/src" "$work/a/build" 0022
build "$work/b/other/sources" "$work/b/out" 0002

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/a/build/CMakeCache.txt")
failed=0
for file in app/brywen.exe "brywen-$version-win64.zip" "brywen-$version-setup.exe"; do
    if cmp -s "$work/a/build/$file" "$work/b/out/$file"; then
        echo "same bytes: $(basename "$file")"
    else
        echo "FAIL: $(basename "$file") differs ($(cmp -l "$work/a/build/$file" "$work/b/out/$file" | wc -l) bytes)"
        failed=1
    fi
done
if [ "$failed" -ne 0 ]; then
    diff <(unzip -Zv "$work/a/build/brywen-$version-win64.zip") <(unzip -Zv "$work/b/out/brywen-$version-win64.zip") || true
    exit 1
fi
echo "two Windows release builds gave the same program, zip and installer"
