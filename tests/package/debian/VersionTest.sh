#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One version everywhere: the CMake project's, the newest entry of NEWS.md, the AppStream
# releases (the committed file and the installed one), the package, its changelog and the
# manual page.
set -euo pipefail
build=$(realpath "$1") deb=$(realpath "$2")
root=$(cd "$(dirname "$0")/../../.." && pwd)
id=io.github.brywen.Brywen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"

source "$root/tests/lib/checks.sh"
equal() { [ "$1" = "$2" ] || { echo "  '$2', not '$1'"; return 1; }; }
expect() { check "$1" equal "$2" "$3"; } # what, expected, actual
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "FAIL: no project version in $build"; exit 1; }

# NEWS.md: every release, newest first.
news=$(sed -n 's/^## \([0-9.]*\) (\([0-9-]*\))$/\1 \2/p' "$root/NEWS.md")
read -r news_version date <<<"$news"
expect "the newest release in NEWS.md" "$version" "$news_version"
expect "the order of NEWS.md" "$(cut -d' ' -f1 <<<"$news" | sort -V -r)" "$(cut -d' ' -f1 <<<"$news")"

releases() { sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' "$1"; }
expect "the releases in app/$id.metainfo.xml" "$news" "$(releases "$root/app/$id.metainfo.xml")"
expect "the releases in the installed metainfo" "$news" \
    "$(releases "$work/usr/share/metainfo/$id.metainfo.xml")"

expect "the package version" "$version-1" "$(dpkg-deb -f "$deb" Version)"
changelog=$work/usr/share/doc/brywen/changelog.Debian.gz
gzip -dc "$changelog" >"$work/changelog"
expect "the changelog's version" "$version-1" "$(dpkg-parsechangelog -l "$work/changelog" -S Version)"
expect "the changelog's date" "$date" \
    "$(date -u -d "$(dpkg-parsechangelog -l "$work/changelog" -S Date)" +%F)"
# The release the package is for: Debian 12's, not "unstable", in every entry.
expect "the changelog's distribution" "$(sed 's/.*/bookworm/' <<<"$news")" \
    "$(dpkg-parsechangelog -l "$work/changelog" --all -S Distribution)"
expect "the changelog's entries" "$(cut -d' ' -f1 <<<"$news" | sed 's/$/-1/')" \
    "$(dpkg-parsechangelog -l "$work/changelog" --all -S Version)"

expect "the manual page's header" ".TH BRYWEN 1 $date \"brywen $version\" \"User Commands\"" \
    "$(gzip -dc "$work/usr/share/man/man1/brywen.1.gz" | grep '^\.TH')"

echo "version $version ($date): NEWS.md, AppStream, package, changelog and manual page"
checks_summary
