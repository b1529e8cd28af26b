#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and checks what a desktop looks for there.
set -euo pipefail
build=$1 id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

source "$(dirname "$0")/../lib/checks.sh"
expect() { check "$@"; }
entry=$prefix/share/applications/$id.desktop
expect "executable" test -x "$prefix/bin/brywen"
expect "desktop entry" test -f "$entry"
expect "entry launches brywen" grep -qx 'Exec=brywen' "$entry"
expect "entry names the icon" grep -qx "Icon=$id" "$entry"
expect "metainfo" test -f "$prefix/share/metainfo/$id.metainfo.xml"
expect "metainfo launches the entry" grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$prefix/share/metainfo/$id.metainfo.xml"
for size in 16 32 48 64 128; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    expect "$size px icon" test "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}"
done
svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
expect "scalable icon" grep -q '<svg' "$svg"
expect "manual page" sh -c "gzip -dc '$prefix/share/man/man1/brywen.1.gz' | grep -q '^\.TH BRYWEN 1'"
expect "installs nothing else" test "$(find "$prefix" -type f | wc -l)" -eq 10
checks_summary
