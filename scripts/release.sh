#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release of the checked-out commit into DIR/brywen-VERSION (DIR: dist by default).
set -euo pipefail
usage="usage: bash scripts/release.sh [--attach FOLDER] [DIR]

Builds every download of the checked-out commit, from a git archive of it, on one clock
(the release's date in NEWS.md, whatever SOURCE_DATE_EPOCH says), into DIR/brywen-VERSION (DIR: dist):
the source, the Debian packages for amd64 and arm64, the Windows installer and zip, the
page, a CycloneDX SBOM and SHA256SUMS. It refuses a tree with changes, a version without
its NEWS.md entry, and a tag at the commit that is not vVERSION.

  BRYWEN_RELEASE_KEY   a key in GNUPGHOME: SHA256SUMS.asc, a detached armoured signature
  BRYWEN_SIGN_PKCS12   the code-signing certificate (BRYWEN_SIGN_PASSWORD, and
                       BRYWEN_SIGN_TIMESTAMP_URL if set): the Windows files signed, their
                       detached signatures (*.p7s) beside them
  --attach FOLDER      no certificate: the *.p7s of a signed release in FOLDER attached to
                       this build instead, which gives that release's signed files byte for
                       byte (BRYWEN_SIGN_CAFILE: the CA to check them against, if not the system's)
  BRYWEN_JOBS          parallel build jobs (default: the number of processors)"
options=(--attach=)
source "$(dirname "$0")/options.sh"
parse_options "$@"
set -- "${arguments[@]}"
[ $# -le 1 ] || refuse "takes one DIR at most, not $#"
attach=
[ -z "${option_attach:-}" ] || attach=$(realpath "$option_attach")
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
bash "$root/scripts/setup.sh" "${build_packages[@]}" "${windows_packages[@]}" "${arm64_packages[@]}" \
    "${release_packages[@]}"
cd "$root"
fail() { echo "release.sh: $*" >&2; exit 1; }

# What is built is the commit, and only a commit: nothing changed or added beside it.
[ -z "$(git status --porcelain --untracked-files=normal)" ] ||
    fail "the tree has changes; commit or remove them first: $(git status --porcelain | head -5 | tr '\n' ' ')"
commit=$(git rev-parse HEAD)
version=$(git show HEAD:CMakeLists.txt | sed -n 's/^project(brywen VERSION \([0-9.]*\) .*/\1/p')
[ -n "$version" ] || fail "no version in CMakeLists.txt's project()"
date=$(git show HEAD:NEWS.md | sed -n "s/^## ${version//./\\.} (\([0-9-]*\))\$/\1/p")
[ -n "$date" ] || fail "NEWS.md has no \"## $version (YYYY-MM-DD)\" entry"
for tag in $(git tag --points-at HEAD); do
    [ "$tag" = "v$version" ] || fail "the commit is tagged $tag, but its version is $version"
done
if git rev-parse -q --verify "refs/tags/v$version" >/dev/null; then
    [ "$(git rev-parse "v$version^{commit}")" = "$commit" ] || fail "v$version tags another commit"
fi
[ -z "$attach" ] || [ -z "${BRYWEN_SIGN_PKCS12:-}" ] || fail "--attach or BRYWEN_SIGN_PKCS12, not both"

# One clock for every file of the release: midnight UTC of its date, which the build takes
# from NEWS.md itself; a SOURCE_DATE_EPOCH of the caller's would be another.
epoch=$(date -u -d "$date" +%s)
unset SOURCE_DATE_EPOCH
jobs=${BRYWEN_JOBS:-$(nproc)}
name=brywen-$version
out=$(mkdir -p "${1:-dist}" && cd "${1:-dist}" && pwd)/$name
work=$root/build/dist
rm -rf "$work" "$out"
mkdir -p "$work" "$out"
log=$work/release.log
step() { # what, command...: its output in the log, shown if it fails
    echo "$1"
    "${@:2}" >>"$log" 2>&1 || { tail -40 "$log" >&2; fail "$1 failed (log: $log)"; }
}

# The source: git's tar of the commit, compressed by gzip -9n (git's own gzip differs).
git archive --format=tar --prefix="$name/" "$commit" | gzip -9n >"$out/$name.tar.gz"
# Unpacked with the times of now, not the commit's: nothing built may depend on them.
tar -xzmf "$out/$name.tar.gz" -C "$work"
src=$work/$name
built=$work/build

debian() { # preset, folder
    cmake -S "$src" --preset "$1" -B "$2" -DBUILD_TESTING=OFF &&
        cmake --build "$2" -j "$jobs" && (cd "$2" && umask 0022 && cpack -G DEB)
}
step "Building the Debian package for amd64" debian release "$built/amd64"
step "Building the Debian package for arm64" debian arm64 "$built/arm64"

windows() {
    (
        [ -z "$attach" ] || export BRYWEN_SIGN_ATTACH=$attach
        cmake -S "$src" --preset windows -B "$built/windows" -DBUILD_TESTING=OFF &&
            cmake --build "$built/windows" -j "$jobs" --target brywen windows-zip windows-installer
    )
}
step "Building the Windows installer and zip" windows

web() {
    # emscripten's optimiser finds its node modules there, as the web preset's build does.
    NODE_PATH=/usr/share/nodejs cmake -S "$src" --preset web -B "$built/web-build" -DBUILD_TESTING=OFF \
        -DBRYWEN_WEB_DIR="$built/web" && NODE_PATH=/usr/share/nodejs cmake --build "$built/web-build" -j "$jobs"
}
step "Building the page" web

# The page's folder as it is to be hosted: sorted names, one time, root's, 0644 and 0755.
page=$work/page/$name-web
mkdir -p "$page"
cp -R "$built/web/." "$page/"
find "$page" -type d -exec chmod 0755 {} + -o -type f -exec chmod 0644 {} +
find "$page" -exec touch -h -d "@$epoch" {} +
(cd "$work/page" && tar --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$epoch" -cf - "$name-web") | gzip -9n >"$out/$name-web.tar.gz"

cp "$built"/amd64/brywen_"$version"-1_amd64.deb "$built"/arm64/brywen_"$version"-1_arm64.deb \
    "$built/windows/$name-setup.exe" "$built/windows/$name-win64.zip" "$out/"
# The detached signatures, made here or attached from another build: part of the release.
signatures=("brywen.exe.p7s" "Uninstall.exe.p7s" "$name-setup.exe.p7s")
if [ -n "${BRYWEN_SIGN_PKCS12:-}" ]; then
    cp "${signatures[@]/#/$built/windows/app/signatures/}" "$out/"
elif [ -n "$attach" ]; then
    cp "${signatures[@]/#/$attach/}" "$out/"
fi

step "Writing the SBOM" python3 "$src/tools/components.py" sbom "$src/app/components.tsv" "$out" "$version" \
    "$epoch" "$out/$name.cdx.json"
(cd "$out" && LC_ALL=C ls | grep -v '^SHA256SUMS' | xargs sha256sum -- >SHA256SUMS)
if [ -n "${BRYWEN_RELEASE_KEY:-}" ]; then
    step "Signing SHA256SUMS" gpg --batch --yes --local-user "$BRYWEN_RELEASE_KEY" --armor --detach-sign \
        --output "$out/SHA256SUMS.asc" "$out/SHA256SUMS"
fi

echo "brywen $version ($date, commit $commit) in $out:"
(cd "$out" && LC_ALL=C ls -l --time-style=+ | awk 'NR > 1 { printf "  %10d  %s\n", $5, $NF }')
