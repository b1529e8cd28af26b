#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# brywen.exe is an x86-64 Windows GUI program that needs no DLL beside Windows' own: no
# compiler run-time (libstdc++, libgcc, libwinpthread) to ship with it. It loads on Windows
# 7 SP1: its header names 6.1 as the oldest system, and it imports no function (nor DLL)
# that Windows 7 lacks; what it uses of later Windows it looks up at run time.
set -euo pipefail
headers=$(x86_64-w64-mingw32-objdump -p "$1")
source "$(dirname "$0")/../lib/checks.sh"
fail() { check "$*" false; }
grep -q 'file format pei-x86-64' <<<"$headers" || fail "not an x86-64 program"
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "not a Windows GUI program"
dlls=$(awk '/DLL Name:/ {print $3}' <<<"$headers")
[ -n "$dlls" ] || fail "no imports found"
system='^(kernel32|user32|gdi32|comctl32|comdlg32|ole32|oleaut32|oleacc|uxtheme|dwmapi|shell32|shlwapi|shcore|advapi32|imm32|msimg32|msvcrt|ucrtbase)\.dll$|^api-ms-win-.*\.dll$'
for dll in $dlls; do
    grep -Eqi "$system" <<<"$dll" || fail "imports $dll"
done
echo "imports:" $dlls

# Windows 7 SP1 is 6.1: the oldest system the header lets load the program.
for field in OSystem:OS Subsystem:subsystem; do
    major=$(awk -v f="Major${field%:*}Version" '$1 == f {print $2}' <<<"$headers")
    minor=$(awk -v f="Minor${field%:*}Version" '$1 == f {print $2}' <<<"$headers")
    [ "$major.$minor" = 6.1 ] || fail "the header's ${field#*:} version is $major.$minor, not 6.1 (Windows 7)"
done
# DLLs that Windows 7 SP1 does not have: shcore (8.1), the Universal CRT (10; on 7 only as an update).
for dll in $dlls; do
    grep -Eqi '^(shcore\.dll|ucrtbase\.dll|api-ms-win-crt-.*\.dll)$' <<<"$dll" && fail "imports $dll, not in Windows 7 SP1"
done
# Functions newer than Windows 7 (their minimum client in Microsoft's documentation): the
# *ForDpi family, the DPI awareness contexts and the rest of the DPI API of Windows 10
# (1607 to 1803), the DPI and scaling functions of shcore (8 and 8.1), and kernel32's
# functions of Windows 8 and later that run-time libraries like to use. LoadIconWithScaleDown
# (Vista), SetProcessDPIAware (Vista) and the like are fine.
newer='ForDpi$|DpiAwarenessContext|DpiHostingBehavior|DpiChangeBehavior|ForPerMonitorDPI$'
newer+='|^(GetDpiForWindow|GetDpiForSystem|GetSystemDpiForProcess|EnableNonClientDpiScaling|InheritWindowMonitor'
newer+='|GetDpiForMonitor|SetProcessDpiAwareness|GetProcessDpiAwareness|GetScaleFactorForMonitor|GetScaleFactorForDevice'
newer+='|GetDpiForShellUIComponent|RegisterScaleChangeEvent|UnregisterScaleChangeEvent|RegisterScaleChangeNotifications'
newer+='|RevokeScaleChangeNotifications|GetSystemTimePreciseAsFileTime|WaitOnAddress|WakeByAddressSingle|WakeByAddressAll'
newer+='|CreateFile2|CopyFile2|GetCurrentThreadStackLimits|SetThreadDescription|GetThreadDescription|GetOverlappedResultEx'
newer+='|PrefetchVirtualMemory|SetProcessMitigationPolicy|GetProcessMitigationPolicy)$'
# The import table's rows: "DLL FUNCTION", from the hint/name lines under each DLL Name.
imports=$(awk '/DLL Name:/ {dll = $3; next} dll != "" && /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ {print dll, $NF}
               /^$/ {dll = ""}' <<<"$headers")
[ -n "$imports" ] || fail "no imported functions found"
while read -r dll function; do
    grep -Eq "$newer" <<<"$function" && fail "imports $function from $dll, newer than Windows 7"
done <<<"$imports"
echo "functions imported: $(wc -l <<<"$imports")"
check "the import table was read" test -n "$dlls"
checks_summary
