#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# brywen.exe is an x86-64 Windows GUI program that needs no DLL beside Windows' own: no
# compiler run-time (libstdc++, libgcc, libwinpthread) to ship with it.
set -euo pipefail
headers=$(x86_64-w64-mingw32-objdump -p "$1")
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
grep -q 'file format pei-x86-64' <<<"$headers" || fail "not an x86-64 program"
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "not a Windows GUI program"
dlls=$(awk '/DLL Name:/ {print $3}' <<<"$headers")
[ -n "$dlls" ] || fail "no imports found"
system='^(kernel32|user32|gdi32|comctl32|comdlg32|ole32|oleaut32|oleacc|uxtheme|dwmapi|shell32|shlwapi|shcore|advapi32|imm32|msimg32|msvcrt|ucrtbase)\.dll$|^api-ms-win-.*\.dll$'
for dll in $dlls; do
    grep -Eqi "$system" <<<"$dll" || fail "imports $dll"
done
echo "imports:" $dlls
exit "$failed"
