#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Rebuilds a published release from its own source tarball and compares.
set -euo pipefail
usage="usage: bash scripts/rebuild.sh [--compare] RELEASE_DIR [OUT]
Rebuilds the release in RELEASE_DIR (the downloaded folder: its source tarball,
.buildinfo, SHA256SUMS and, if signed, its *.p7s) in a clean Debian 12 root (scripts/root.sh;
BRYWEN_ROOT, else /var/cache/brywen/bookworm-amd64), into OUT (default: build/rebuild) with
a SHA256SUMS of its own, the release's Authenticode signatures attached; then compares:
every file of the release's SHA256SUMS byte for byte (diffoscope's summary of a difference,
if it is installed) and the two build records package by package. Runs in the unpacked
source tarball, as root or through sudo; exits with 1 on any difference, naming each.
BRYWEN_SIGN_CAFILE: the CA the signatures are checked against, if not the system's.

  --compare    no build: compares RELEASE_DIR with OUT, rebuilt before"
options=(--compare)
option_compare=
source "$(dirname "$0")/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -ge 1 ] && [ "${#arguments[@]}" -le 2 ] ||
    { echo "${usage%%$'\n'*}" >&2; echo "(--help says more)" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "rebuild.sh: $*" >&2; exit 1; }
release=$(realpath "${arguments[0]}")
out=$(realpath -m "${arguments[1]:-$root/build/rebuild}")
source "$root/scripts/packages.sh"
started=$SECONDS

version=$(sed -n 's/^project(brywen VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
name=brywen-$version
for file in SHA256SUMS "$name.tar.gz" "$name.buildinfo"; do
    [ -f "$release/$file" ] || fail "no $file in $release (this tree is brywen $version)"
done
(cd "$release" && sha256sum --quiet -c SHA256SUMS >/dev/null 2>&1) ||
    fail "the files in $release do not match its SHA256SUMS: sha256sum -c SHA256SUMS says which"
if [ -z "$option_compare" ]; then
    bash "$root/scripts/setup.sh" "${release_packages[@]}"
    rm -rf "$out"
    mkdir -p "$out"
    # What is not built, but taken: the source, the signatures and the key.
    cp "$release/$name.tar.gz" "$out/"
    [ ! -f "$release/brywen-release-key.asc" ] || cp "$release/brywen-release-key.asc" "$out/"
    attach=
    if compgen -G "$release/*.p7s" >/dev/null; then
        attach=$release
    fi
    buildroot=${BRYWEN_ROOT:-/var/cache/brywen/bookworm-amd64}
    bash "$root/scripts/root.sh" make "$buildroot"
    bash "$root/scripts/root.sh" build "$buildroot" "$out/$name.tar.gz" "$out" ${attach:+"$attach"}
    (cd "$out" && LC_ALL=C ls | grep -v '^SHA256SUMS' | xargs sha256sum -- >SHA256SUMS)
    echo "Rebuilt in $out, $((SECONDS - started)) s; comparing with $release"
fi
[ -f "$out/SHA256SUMS" ] || fail "nothing rebuilt in $out"

differences=0
declare -A theirs
while read -r sum file; do theirs[$file]=$sum; done <"$release/SHA256SUMS"
while read -r sum file; do
    [ -n "${theirs[$file]+set}" ] || { echo "  $file: made by the rebuild, not in the release"; differences=$((differences + 1)); }
done <"$out/SHA256SUMS"
for file in $(printf '%s\n' "${!theirs[@]}" | LC_ALL=C sort); do
    [ "$file" != "$name.buildinfo" ] || continue
    if [ ! -f "$out/$file" ]; then
        echo "  $file: in the release, not made by the rebuild"
    elif [ "$(sha256sum <"$out/$file" | cut -d' ' -f1)" != "${theirs[$file]}" ]; then
        echo "  $file differs from the release's"
        if command -v diffoscope >/dev/null; then
            { diffoscope --no-progress --text - "$release/$file" "$out/$file" 2>&1 || true; } | head -40 | sed 's/^/    /'
        fi
    else
        continue
    fi
    differences=$((differences + 1))
done

# The build records: each field, and the packages one by one.
fields() { # buildinfo: its fields but the packages', one a line, continuation lines joined
    awk '/^Installed-Build-Depends:/ { skip = 1; next } /^[^ ]/ { skip = 0 } !skip' "$1"
}
packages() { sed -n '/^Installed-Build-Depends:/,/^[^ ]/s/^ \([^ ]*\) (= \([^)]*\)).*/\1 \2/p' "$1"; }
changed=$(diff <(fields "$release/$name.buildinfo") <(fields "$out/$name.buildinfo") | sed -n 's/^[<>]/    &/p')
if [ -n "$changed" ]; then
    echo "  $name.buildinfo: its record of the build differs (< the release's, > the rebuild's):"
    echo "$changed"
    differences=$((differences + 1))
fi
while read -r package was now; do
    echo "  package $package: $was in the release's build root, $now in this one"
    differences=$((differences + 1))
done < <(LC_ALL=C join -a1 -a2 -e - -o 0,1.2,2.2 <(packages "$release/$name.buildinfo" | LC_ALL=C sort) \
    <(packages "$out/$name.buildinfo" | LC_ALL=C sort) | awk '$2 != $3')

if [ "$differences" -ne 0 ]; then
    echo "The rebuild differs from the release in $differences place(s), named above"
    exit 1
fi
echo "The rebuild is the release, byte for byte, from the same packages ($(packages "$out/$name.buildinfo" | wc -l))"
