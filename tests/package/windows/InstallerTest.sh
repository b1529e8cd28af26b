#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows release artefacts of BUILD_DIR (a Windows cross build), under Wine in a fresh
# prefix: the installer run silently, the program it installs started and closed, its
# Start-menu shortcut and Add/Remove Programs entry; an upgrade and an uninstall while the
# program runs, which must fail and change nothing, and again once it has closed; an
# upgrade of a copy installed elsewhere; the silent uninstall, and the zip. Every check
# reports on its own, a probe that fails included; the last line counts them.
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no CMAKE_PROJECT_VERSION in $build/CMakeCache.txt" >&2; exit 2; }
cmake --build "$build" -j "${BRYWEN_JOBS:-2}" --target windows-installer windows-zip >/dev/null ||
    { echo "FAIL: building the installer and the zip"; exit 1; }
setup=$build/brywen-$version-setup.exe
zip=$build/brywen-$version-win64.zip
exe=$build/app/brywen.exe

source "$here/../../lib/session.sh"
source "$here/../../lib/wine-prefix.sh"

source "$here/../../lib/checks.sh"
# One NAME=VALUE line of a probe's output.
has() { # output, name, value
    grep -qxF -- "$2=$3" <<<"$1" || { echo "  want $2=$3 in:" && sed 's/^/    /' <<<"$1"; return 1; }
}

x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -municode -static \
    -o "$session_work/probe.exe" "$here/Probe.cpp" -lversion -lole32 -luuid ||
    { echo "FAIL: building the probe"; exit 1; }
probe() { "$wine" "$session_work/probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
# probed VARIABLE ARGS...: the probe's output in VARIABLE; a probe that fails is a failed check.
probed() {
    local output code
    output=$(probe "${@:2}")
    code=$?
    printf -v "$1" '%s' "$output"
    if [ "$code" -ne 0 ]; then
        check "probe ${*:2} ended with $code" false
        [ -z "$output" ] || sed 's/^/    /' <<<"$output"
    fi
}

start_xvfb || { echo "FAIL: starting Xvfb"; exit 1; }
start_wine || { echo "FAIL: setting up the Wine prefix"; exit 1; }
"$wineserver" -w

drive_c=$WINEPREFIX/drive_c
dir='C:\Program Files\brywen'
unix_dir="$drive_c/Program Files/brywen"
lnk="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Брывен.lnk"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\brywen'
quiet="\"$dir\\Uninstall.exe\" /S"

# What an install is: the files of its folder, its shortcut and its Add/Remove Programs entry.
state() { # unix folder
    find "$1" "$lnk" -type f -exec sha256sum {} + 2>&1 | sort
    probe values "$key"
}
# The program started as a user would, under Wine, in the background: its process is ours.
program=
start_program() { # Windows path of brywen.exe
    "$wine" "$1" >/dev/null 2>&1 &
    program=$!
    probed shown wait TForm1 Брывен
    check "the program started from $1 shows its window" has "$shown" Window found
}
# Closed by its window, as a user would; if it will not close, the process we started ends.
close_program() {
    probed closed close TForm1 Брывен
    check "the program ends with 0 after WM_CLOSE" has "$closed" ExitCode 0
    kill -0 "$program" 2>/dev/null && sleep 1 && kill "$program" 2>/dev/null
    wait "$program" 2>/dev/null
    program=
}

# The installer's own version resource names the version it installs.
probed setup_info version "Z:$setup"
check "the installer's ProductVersion" has "$setup_info" ProductVersion "$version"

# Installed as an administrator would from a script: silently, the caller waiting.
check "the silent install ends with exit code 0" "$wine" "$setup" /S
"$wineserver" -w
check "brywen.exe under Program Files is the one built" cmp -s "$unix_dir/brywen.exe" "$exe"
check "the uninstaller beside it" test -f "$unix_dir/Uninstall.exe"
check "the installed notices name NSIS" grep -q "^NSIS LZMA decoder" "$unix_dir/THIRD-PARTY-NOTICES.txt"
check "the installed folder holds the program's licence" cmp -s <(tr -d '\r' <"$unix_dir/LICENSE.txt") \
    "$here/../../../LICENSE"

probed info version "$dir\\brywen.exe"
for pair in "FixedFileVersion=$version.0" "FixedProductVersion=$version.0" "FileVersion=$version" \
    "ProductVersion=$version" "CompanyName=The brywen developers" "OriginalFilename=brywen.exe" \
    "LegalCopyright=$(grep -m1 '^Copyright (c) ' "$here/../../../LICENSE")"; do
    check "version resource: $pair" has "$info" "${pair%%=*}" "${pair#*=}"
done

probed started run "$dir\\brywen.exe" TForm1 Брывен
check "the installed program shows its window" has "$started" Window found
check "the installed program ends with 0 after WM_CLOSE" has "$started" ExitCode 0

check "the common Start menu holds Брывен.lnk" test -f "$lnk"
probed link shortcut 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Брывен.lnk'
check "the shortcut starts the installed program" has "$link" Target "$dir\\brywen.exe"
check "the shortcut has no arguments" has "$link" Arguments ""
check "the shortcut shows the program's icon" has "$link" Icon "$dir\\brywen.exe,0"

probed entry values "$key"
for pair in "DisplayName=Брывен" "DisplayVersion=$version" "Publisher=The brywen developers" \
    "DisplayIcon=$dir\\brywen.exe,0" "UninstallString=\"$dir\\Uninstall.exe\"" "QuietUninstallString=$quiet" \
    "NoModify=dword:1" "NoRepair=dword:1"; do
    check "Add/Remove Programs: $pair" has "$entry" "${pair%%=*}" "${pair#*=}"
done
# GetSize counts the folder, uninstaller included, in whole KiB.
bytes=$(cat "$unix_dir/brywen.exe" "$unix_dir/Uninstall.exe" "$unix_dir/LICENSE.txt" "$unix_dir/THIRD-PARTY-NOTICES.txt" |
    wc -c)
size=$(sed -n 's/^EstimatedSize=dword://p' <<<"$entry")
check "EstimatedSize ($size KiB) is the folder's $bytes bytes" \
    test "${size:-0}" -ge $((bytes / 1024)) -a "${size:-0}" -le $(((bytes + 1023) / 1024))

# An upgrade over a running copy: the installed program made "older" first (bytes after its
# image, which Windows does not load, and an older DisplayVersion), so that any change shows.
printf 'old' >>"$unix_dir/brywen.exe"
"$wine" reg add "HKLM\\$key" /v DisplayVersion /d 0.9.0 /f /reg:64 >/dev/null 2>&1
check "the older copy is in place" has "$(probe values "$key")" DisplayVersion 0.9.0
start_program "$dir\\brywen.exe"
before=$(state "$unix_dir")
"$wine" "$setup" /S
code=$?
check "the silent upgrade over the running program fails (exit code $code)" test "$code" -ne 0
check "the failed upgrade changed nothing" test "$(state "$unix_dir")" = "$before"
# The same on screen: the box that says why, before anything is written, then Cancel.
probed out onscreen "\"Z:${setup//\//\\}\""
check "the upgrade on screen over the running program asks to close it" \
    has "$out" Box "Брывен is running ($dir\brywen.exe). Close it, then click Retry."
check "the box offers Cancel" has "$out" Cancel yes
check "cancelled, the upgrade ends with exit code 2" has "$out" ExitCode 2
check "the cancelled upgrade changed nothing" test "$(state "$unix_dir")" = "$before"

# An uninstall while it runs: in place (_?=), as a script that wants the exit code runs it...
probed out exec "\"$dir\\Uninstall.exe\" /S _?=$dir"
check "the silent uninstall in place, the program running, ends with exit code 2" has "$out" ExitCode 2
check "the failed uninstall changed nothing" test "$(state "$unix_dir")" = "$before"
# ...and as Add/Remove Programs starts it: from a copy in a temporary folder, whose end we wait for.
probed out exec "$quiet"
check "the silent uninstall from Add/Remove Programs starts" has "$out" ExitCode 0
probed out gone Au_.exe
check "the uninstaller's copy has ended" has "$out" Gone yes
check "the failed uninstall from Add/Remove Programs changed nothing" test "$(state "$unix_dir")" = "$before"
# The same on screen, as the upgrade's: the box that says why, before anything goes, then Cancel.
probed out onscreen "\"$dir\\Uninstall.exe\" _?=$dir"
check "the uninstall on screen over the running program asks to close it" \
    has "$out" Box "Брывен is running ($dir\brywen.exe). Close it, then click Retry."
check "the uninstaller's box offers Cancel" has "$out" Cancel yes
check "cancelled, the uninstall ends with exit code 2" has "$out" ExitCode 2
check "the cancelled uninstall changed nothing" test "$(state "$unix_dir")" = "$before"
check "the program still runs" kill -0 "$program"
close_program

# Closed, the same upgrade succeeds whole.
check "the silent upgrade, the program closed, ends with exit code 0" "$wine" "$setup" /S
"$wineserver" -w
check "the upgrade replaced brywen.exe" cmp -s "$unix_dir/brywen.exe" "$exe"
check "the upgrade wrote DisplayVersion $version" has "$(probe values "$key")" DisplayVersion "$version"

# The uninstall as Add/Remove Programs starts it: the uninstaller copies itself to a
# temporary folder, starts the copy and ends at once, so wait for every process to end.
probed out exec "$quiet"
check "the silent uninstall starts" has "$out" ExitCode 0
"$wineserver" -w
check "no brywen folder under Program Files" test ! -e "$unix_dir"
check "no Start-menu shortcut" test ! -e "$lnk"
probe values "$key" >/dev/null
code=$?
check "no Add/Remove Programs entry (probe exit code $code)" test "$code" -eq 3

# An upgrade goes where the first install went, not into a second copy.
other='C:\Brywen'
unix_other=$drive_c/Brywen
check "the silent install to $other ends with exit code 0" "$wine" "$setup" /S "/D=$other"
"$wineserver" -w
check "InstallLocation names $other" has "$(probe values "$key")" InstallLocation "$other"
printf 'old' >>"$unix_other/brywen.exe"
check "the silent upgrade without /D ends with exit code 0" "$wine" "$setup" /S
"$wineserver" -w
check "the upgrade replaced $other\\brywen.exe" cmp -s "$unix_other/brywen.exe" "$exe"
check "the upgrade made no second copy under Program Files" test ! -e "$unix_dir"
# Removed by the uninstaller in place, which cannot delete itself: the rest goes.
probed out exec "\"$other\\Uninstall.exe\" /S _?=$other"
check "the silent uninstall in place, the program closed, ends with exit code 0" has "$out" ExitCode 0
"$wineserver" -w
check "the uninstall in place removed brywen.exe" test ! -e "$unix_other/brywen.exe"
check "the uninstall in place left only Uninstall.exe" test "$(ls -A "$unix_other" 2>&1)" = Uninstall.exe
probe values "$key" >/dev/null
code=$?
check "no Add/Remove Programs entry after the uninstall in place (probe exit code $code)" test "$code" -eq 3

# The program's icon: every size Windows asks for from 100 to 200 %, and 256 for Explorer, as PNG.
icon_sizes=$(python3 - "$build/app/MAINICON.ico" <<'EOF2'
import struct, sys
data = open(sys.argv[1], "rb").read()
for i in range(struct.unpack_from("<H", data, 4)[0]):
    width, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
    print((width or 256), "png" if data[offset:offset + 8] == b"\x89PNG\r\n\x1a\n" else "bmp", end=" ")
EOF2
)
check "MAINICON.ico holds 16 to 64 pixels as bitmaps and 256 as PNG ($icon_sizes)" \
    test "$icon_sizes" = "16 bmp 20 bmp 24 bmp 32 bmp 40 bmp 48 bmp 64 bmp 256 png "

# The zip: the program as built and its two texts, with Windows line ends.
unzipped=$session_work/zip
check "the zip holds LICENSE.txt, README.txt, THIRD-PARTY-NOTICES.txt and brywen.exe" \
    test "$(unzip -Z1 "$zip" | tr '\n' ' ')" = "LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt brywen.exe "
unzip -q "$zip" -d "$unzipped" || echo "  unzip failed"
check "the zip's brywen.exe is the one built" cmp -s "$unzipped/brywen.exe" "$exe"
check "the zip's LICENSE.txt is LICENSE with CRLF" cmp -s "$unzipped/LICENSE.txt" <(sed 's/$/\r/' "$here/../../../LICENSE")
crlf_only() { [ "$(grep -c $'\r$' "$1")" -eq "$(wc -l <"$1")" ]; }
check "the zip's README.txt has CRLF line ends" crlf_only "$unzipped/README.txt"
check "the zip's README.txt names version $version" grep -q "^brywen $version for Windows" "$unzipped/README.txt"
check "the zip's THIRD-PARTY-NOTICES.txt has CRLF line ends" crlf_only "$unzipped/THIRD-PARTY-NOTICES.txt"
# The uninstaller is NSIS's code, which the zip does not hold.
check "the zip's notices name no NSIS" test -z "$(grep "^NSIS" "$unzipped/THIRD-PARTY-NOTICES.txt")"

checks_summary
