#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a build tree, checks it with lintian, its owners and modes
# and its versions, installs it with apt-get, checks the manual page, runs the installed
# program under Xvfb (the X11 window test, closing included), and removes it again. A package
# of another architecture (a cross build's) is unpacked into a scratch folder instead, and
# its program run under qemu.
# Usage: PackageTest.sh BUILD [OTHER] (OTHER: another architecture's package of the same
# sources, which must say and hold the same, but for the program's machine code)
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

rm -f "$build"/brywen_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/brywen_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb"), depends: $depends"
grep -q 'libqt6widgets6' <<<"$depends" || { echo "FAIL: no dependency found by dpkg-shlibdeps"; exit 1; }

# Debian's own checker: no error and no warning (what stays is info, or overridden with
# its reason in the package).
lintian_status=0
lintian_out=$(lintian --display-info --pedantic --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
grep -v '^running with root privileges' <<<"$lintian_out" || true
[ "$lintian_status" -eq 0 ] || { echo "FAIL: lintian: errors, warnings, or it did not run"; exit 1; }

# Every entry owned by root, directories and the program 0755, everything else 0644, and
# what Debian asks of each package present.
listing=$(dpkg-deb -c "$deb")
odd=$(awk '{ mode = "-rw-r--r--" }
           /^d/ || $6 == "./usr/bin/brywen" { mode = substr($1, 1, 1) "rwxr-xr-x" }
           $1 != mode || $2 != "root/root"' <<<"$listing")
[ -z "$odd" ] || { echo "FAIL: owner or mode:"; echo "$odd"; exit 1; }
for path in usr/bin/brywen usr/share/doc/brywen/copyright usr/share/doc/brywen/changelog.Debian.gz \
    usr/share/man/man1/brywen.1.gz usr/share/lintian/overrides/brywen; do
    grep -q " \./$path\$" <<<"$listing" || { echo "FAIL: the package lacks /$path"; exit 1; }
done
bash "$here/VersionTest.sh" "$build" "$deb"
if [ $# -ge 2 ]; then
    other=$(realpath "$2")
    fields=(Package Version Maintainer Section Priority Homepage Recommends Description)
    [ "$(dpkg-deb -f "$deb" "${fields[@]}")" = "$(dpkg-deb -f "$other" "${fields[@]}")" ] ||
        { echo "FAIL: the control fields differ from $(basename "$other")'s"; exit 1; }
    entries() { dpkg-deb -c "$1" | awk '{ print $1, $2, $6 }'; }
    diff <(entries "$deb") <(entries "$other") || { echo "FAIL: not the entries of $(basename "$other")"; exit 1; }
    both=$(mktemp -d)
    dpkg-deb -x "$deb" "$both/this"
    dpkg-deb -x "$other" "$both/other"
    rm "$both"/*/usr/bin/brywen
    diff -r "$both/this" "$both/other" || { rm -rf "$both"; echo "FAIL: files differ from $(basename "$other")'s"; exit 1; }
    rm -rf "$both"
    echo "the same fields and files as $(basename "$other"), but the program"
fi

# This machine's package is installed; another architecture's is unpacked and emulated.
arch=$(dpkg-deb -f "$deb" Architecture)
cpu=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)
emulator=""
if [ "$arch" = "$(dpkg --print-architecture)" ]; then
    tree=""
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" >/dev/null
    trap '"${as_root[@]}" apt-get remove -y --purge brywen >/dev/null 2>&1 || true' EXIT
    dpkg -L brywen | grep -qx /usr/bin/brywen
    [ "$(man -w brywen)" = /usr/share/man/man1/brywen.1.gz ] || { echo "FAIL: man does not find brywen(1)"; exit 1; }
else
    tree=$(mktemp -d)
    trap 'rm -rf "$tree"' EXIT
    dpkg-deb -x "$deb" "$tree"
    emulator=qemu-$cpu
fi
# The program is for the processor the package names (file says x86-64 for x86_64), stripped.
program=$(file -L "$tree/usr/bin/brywen")
grep -q " ${cpu/_/-}, " <<<"$program" || { echo "FAIL: /usr/bin/brywen is not for $cpu: $program"; exit 1; }
grep -q ', stripped' <<<"$program" || { echo "FAIL: /usr/bin/brywen is not stripped"; exit 1; }
# gzip -n: no name and no time in the header (flags byte without FNAME, MTIME zero).
for gz in /usr/share/doc/brywen/changelog.Debian.gz /usr/share/man/man1/brywen.1.gz; do
    [ "$(od -An -tu1 -j3 -N5 "$tree$gz" | tr -s ' ')" = " 0 0 0 0 0" ] || { echo "FAIL: $gz: name or time in its header"; exit 1; }
done

# The manual page: found by man (installed, above), its name line read by lexgrog, rendered
# without a groff warning, and quoting the program's two messages word for word.
manual=$tree/usr/share/man/man1/brywen.1.gz
lexgrog "$manual" | grep -q ': "brywen - count the batches' || { echo "FAIL: lexgrog"; exit 1; }
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "FAIL: the manual page: $warnings"; exit 1; }
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manual" 2>/dev/null)
for line in "'TEXT' is not a valid integer value." \
    "The cost of one batch (1 Cry + 15 S.Ore) must be above 0, not N." "5 Cry, 75 S.Ore"; do
    grep -qF -- "$line" <<<"$page" || { echo "FAIL: the manual page lacks: $line"; exit 1; }
done
BRYWEN_EMULATOR=$emulator bash "$here/../../desktop/WindowTest.sh" "$tree/usr/bin/brywen" "$build/form/Unit1.ui.tsv"
if [ -n "$tree" ]; then
    echo "$arch package unpacked, ran under $emulator, closed with exit code 0"
    exit 0
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y --purge brywen >/dev/null
trap - EXIT
for path in /usr/bin/brywen /usr/share/applications/io.github.brywen.Brywen.desktop /usr/share/doc/brywen \
    /usr/share/man/man1/brywen.1.gz; do
    [ ! -e "$path" ] || { echo "FAIL: $path left behind"; exit 1; }
done
echo "package installed, ran, closed with exit code 0, and removed cleanly"
