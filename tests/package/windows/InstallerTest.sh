#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows release artefacts of BUILD_DIR (a Windows cross build), under Wine in a fresh
# prefix: the installer run silently, the program it installs started and closed, its
# Start-menu shortcut and Add/Remove Programs entry, the silent uninstall, and the zip.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no CMAKE_PROJECT_VERSION in $build/CMakeCache.txt" >&2; exit 2; }
cmake --build "$build" -j2 --target windows-installer windows-zip >/dev/null
setup=$build/brywen-$version-setup.exe
zip=$build/brywen-$version-win64.zip
exe=$build/app/brywen.exe

source "$here/../../lib/session.sh"
source "$here/../../lib/wine.sh"

passed=0
failed=0
check() { # description, command...
    if "${@:2}"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $1"
    fi
}
# One NAME=VALUE line of a probe's output.
has() { # output, name, value
    grep -qxF -- "$2=$3" <<<"$1" || { echo "  want $2=$3 in:" && sed 's/^/    /' <<<"$1"; return 1; }
}

x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -municode -static \
    -o "$session_work/probe.exe" "$here/Probe.cpp" -lversion -lole32 -luuid
probe() { "$wine" "$session_work/probe.exe" "$@" 2>/dev/null | tr -d '\r'; }

start_xvfb
start_wine
"$wineserver" -w

drive_c=$WINEPREFIX/drive_c
dir='C:\Program Files\brywen'
unix_dir="$drive_c/Program Files/brywen"
lnk="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Брывен.lnk"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\brywen'

# The installer's own version resource names the version it installs.
setup_info=$(probe version "Z:$setup")
check "the installer's ProductVersion" has "$setup_info" ProductVersion "$version"

# Installed as an administrator would from a script: silently, the caller waiting.
check "the silent install ends with exit code 0" "$wine" "$setup" /S
"$wineserver" -w
check "brywen.exe under Program Files is the one built" cmp -s "$unix_dir/brywen.exe" "$exe"
check "the uninstaller beside it" test -f "$unix_dir/Uninstall.exe"

info=$(probe version "$dir\\brywen.exe")
for pair in "FixedFileVersion=$version.0" "FixedProductVersion=$version.0" "FileVersion=$version" \
    "ProductVersion=$version" "CompanyName=The brywen developers" "OriginalFilename=brywen.exe" \
    "LegalCopyright=$(grep -m1 '^Copyright (c) ' "$here/../../../LICENSE")"; do
    check "version resource: $pair" has "$info" "${pair%%=*}" "${pair#*=}"
done

started=$(probe run "$dir\\brywen.exe" TForm1 Брывен)
check "the installed program shows its window" has "$started" Window found
check "the installed program ends with 0 after WM_CLOSE" has "$started" ExitCode 0

check "the common Start menu holds Брывен.lnk" test -f "$lnk"
link=$(probe shortcut 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Брывен.lnk')
check "the shortcut starts the installed program" has "$link" Target "$dir\\brywen.exe"
check "the shortcut has no arguments" has "$link" Arguments ""
check "the shortcut shows the program's icon" has "$link" Icon "$dir\\brywen.exe,0"

entry=$(probe values "$key") || true
quiet="\"$dir\\Uninstall.exe\" /S"
for pair in "DisplayName=Брывен" "DisplayVersion=$version" "Publisher=The brywen developers" \
    "DisplayIcon=$dir\\brywen.exe,0" "UninstallString=\"$dir\\Uninstall.exe\"" "QuietUninstallString=$quiet" \
    "NoModify=dword:1" "NoRepair=dword:1"; do
    check "Add/Remove Programs: $pair" has "$entry" "${pair%%=*}" "${pair#*=}"
done
# GetSize counts the folder, uninstaller included, in whole KiB.
bytes=$(($(stat -c %s "$unix_dir/brywen.exe") + $(stat -c %s "$unix_dir/Uninstall.exe")))
size=$(sed -n 's/^EstimatedSize=dword://p' <<<"$entry")
check "EstimatedSize ($size KiB) is the folder's $bytes bytes" \
    test "${size:-0}" -ge $((bytes / 1024)) -a "${size:-0}" -le $(((bytes + 1023) / 1024))

# The uninstall as Add/Remove Programs starts it: the uninstaller copies itself to a
# temporary folder, starts the copy and ends at once, so wait for every process to end.
check "the silent uninstall starts" has "$(probe exec "$quiet")" ExitCode 0
"$wineserver" -w
check "no brywen folder under Program Files" test ! -e "$unix_dir"
check "no Start-menu shortcut" test ! -e "$lnk"
probe values "$key" >/dev/null && gone=0 || gone=$?
check "no Add/Remove Programs entry" test "$gone" -eq 3

# The zip: the program as built and its two texts, with Windows line ends.
unzipped=$session_work/zip
check "the zip holds LICENSE.txt, README.txt and brywen.exe" \
    test "$(unzip -Z1 "$zip" | tr '\n' ' ')" = "LICENSE.txt README.txt brywen.exe "
unzip -q "$zip" -d "$unzipped"
check "the zip's brywen.exe is the one built" cmp -s "$unzipped/brywen.exe" "$exe"
check "the zip's LICENSE.txt is LICENSE with CRLF" cmp -s "$unzipped/LICENSE.txt" <(sed 's/$/\r/' "$here/../../../LICENSE")
crlf_only() { [ "$(grep -c $'\r$' "$1")" -eq "$(wc -l <"$1")" ]; }
check "the zip's README.txt has CRLF line ends" crlf_only "$unzipped/README.txt"
check "the zip's README.txt names version $version" grep -q "^brywen $version for Windows" "$unzipped/README.txt"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
