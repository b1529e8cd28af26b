#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds every download from the unpacked source tarball it is in; scripts/root.sh runs it
# in the clean root.
set -euo pipefail
usage="usage: bash scripts/release-build.sh OUT
Builds, from the source tree it is in (an unpacked source tarball, OUT/brywen-VERSION.tar.gz
beside it), every download into OUT: the Debian packages for amd64 and arm64, the Windows
installer and zip, the page, the SBOM, the build record (brywen-VERSION.buildinfo) and
SHA256SUMS, on one clock: the release's date in NEWS.md. scripts/release.sh and
scripts/rebuild.sh run it in the clean Debian 12 root (scripts/root.sh); the build folders
are under build/ of the tree.

  BRYWEN_SIGN_PKCS12   the code-signing certificate (BRYWEN_SIGN_PASSWORD, and
                       BRYWEN_SIGN_TIMESTAMP_URL if set): the Windows files signed, their
                       detached signatures (*.p7s) in OUT
  BRYWEN_SIGN_ATTACH   a folder of a signed release's *.p7s: attached to this build instead
  BRYWEN_JOBS          parallel build jobs (default: the number of processors)"
options=()
source "$(dirname "$0")/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -eq 1 ] || { echo "${usage%%$'\n'*}" >&2; exit 2; }
src=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath "${arguments[0]}")
source "$src/scripts/packages.sh"
fail() { echo "release-build.sh: $*" >&2; exit 1; }

version=$(sed -n 's/^project(brywen VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
date=$(sed -n "s/^## ${version//./\\.} (\([0-9-]*\))\$/\1/p" "$src/NEWS.md")
[ -n "$version" ] && [ -n "$date" ] || fail "no version, or no NEWS.md entry for it, in $src"
name=brywen-$version
[ -f "$out/$name.tar.gz" ] || fail "no $out/$name.tar.gz, the source this tree is of"
# One clock for every file of the release: midnight UTC of its date, which the build takes
# from NEWS.md itself; a SOURCE_DATE_EPOCH of the caller's would be another.
epoch=$(date -u -d "$date" +%s)
unset SOURCE_DATE_EPOCH
jobs=${BRYWEN_JOBS:-$(nproc)}
built=$src/build
rm -rf "$built"
mkdir -p "$built"
log=$built/release.log

# A line per stage with its time; a long one says how far its build is every 30 s.
step() { # what, command...: its output in the log, shown if it fails
    local started=$SECONDS status=0 pid last=""
    echo "$1 ..."
    "${@:2}" >>"$log" 2>&1 &
    pid=$!
    while ! wait_for "$pid" 30; do
        last=$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" | tail -1)
        echo "  $1: $((SECONDS - started)) s${last:+, at $last}"
    done
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { tail -40 "$log" >&2; fail "$1 failed (log: $log)"; }
    echo "$1: done in $((SECONDS - started)) s"
}
wait_for() { # pid, seconds: whether it ended within them
    local i
    for ((i = 0; i < $2 * 5; i++)); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.2
    done
    return 1
}

debian() { # preset, folder
    cmake -S "$src" --preset "$1" -B "$2" -DBUILD_TESTING=OFF &&
        cmake --build "$2" -j "$jobs" && (cd "$2" && umask 0022 && cpack -G DEB)
}
step "Building the Debian package for amd64" debian release "$built/amd64"
step "Building the Debian package for arm64" debian arm64 "$built/arm64"

windows() {
    cmake -S "$src" --preset windows -B "$built/windows" -DBUILD_TESTING=OFF &&
        cmake --build "$built/windows" -j "$jobs" --target brywen windows-zip windows-installer
}
step "Building the Windows installer and zip" windows

web() {
    # emscripten's optimiser finds its node modules there, as the web preset's build does.
    NODE_PATH=/usr/share/nodejs cmake -S "$src" --preset web -B "$built/web-build" -DBUILD_TESTING=OFF \
        -DBRYWEN_WEB_DIR="$built/web" && NODE_PATH=/usr/share/nodejs cmake --build "$built/web-build" -j "$jobs"
}
step "Building the page" web

# The page's folder as it is to be hosted: sorted names, one time, root's, 0644 and 0755.
page=$built/page/$name-web
mkdir -p "$page"
cp -R "$built/web/." "$page/"
find "$page" -type d -exec chmod 0755 {} + -o -type f -exec chmod 0644 {} +
find "$page" -exec touch -h -d "@$epoch" {} +
(cd "$built/page" && tar --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$epoch" -cf - "$name-web") | gzip -9n >"$out/$name-web.tar.gz"

cp "$built"/amd64/brywen_"$version"-1_amd64.deb "$built"/arm64/brywen_"$version"-1_arm64.deb \
    "$built/windows/$name-setup.exe" "$built/windows/$name-win64.zip" "$out/"
# The detached signatures, made here or attached from another build: part of the release.
signatures=("brywen.exe.p7s" "Uninstall.exe.p7s" "$name-setup.exe.p7s")
if [ -n "${BRYWEN_SIGN_ATTACH:-}" ]; then
    cp "${signatures[@]/#/$BRYWEN_SIGN_ATTACH/}" "$out/"
elif [ -n "${BRYWEN_SIGN_PKCS12:-}" ]; then
    cp "${signatures[@]/#/$built/windows/app/signatures/}" "$out/"
fi

# The commit the source is of, as git archive writes it into the tarball's header.
commit=$(python3 -c 'import sys, tarfile
print(tarfile.open(sys.argv[1]).pax_headers.get("comment", "unknown"))' "$out/$name.tar.gz")
step "Writing the SBOM and the build record" bash -c '
    python3 "$1/tools/components.py" sbom "$1/app/components.tsv" "$2" "$3" "$4" "$2/brywen-$3.cdx.json" &&
    python3 "$1/tools/components.py" buildinfo "$2" "$3" "$4" "$5" "$2/brywen-$3.buildinfo" "${@:6}"' \
    sh "$src" "$out" "$version" "$epoch" "$commit" "${root_packages[@]}"
(cd "$out" && LC_ALL=C ls | grep -v '^SHA256SUMS' | xargs sha256sum -- >SHA256SUMS)
