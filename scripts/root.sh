#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The clean Debian 12 root the release builds in, and the build in it.
set -euo pipefail
usage="usage: bash scripts/root.sh make [DIR] | build DIR TARBALL OUT [ATTACH]
The release builds in a root of its own, made from Debian 12's archive only (bookworm,
bookworm-updates, bookworm-security) with mmdebstrap: Debian's essential packages, apt and
root_packages of scripts/packages.sh, nothing else. As root or through sudo.

  make [DIR]   makes DIR (default: BRYWEN_ROOT, else /var/cache/brywen/bookworm-amd64) that
               root, unless it is one already with the same packages asked for; the .debs
               are kept in /var/cache/brywen/debs for the next one (and the machine's own
               apt cache is read, each file checked by apt against the archive's lists)
  build DIR TARBALL OUT [ATTACH]
               builds the release from the source TARBALL in that root, with
               scripts/release-build.sh of the tarball itself, into OUT; ATTACH, a folder of
               a signed release's *.p7s, attaches those signatures. BRYWEN_SIGN_PKCS12,
               BRYWEN_SIGN_PASSWORD and BRYWEN_SIGN_TIMESTAMP_URL go in with it; nothing
               else of the caller's environment does."
options=()
source "$(dirname "$0")/options.sh"
parse_options "$@"
set -- "${arguments[@]}"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/packages.sh"
fail() { echo "root.sh: $*" >&2; exit 1; }
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || fail "the build root needs root, and there is no sudo: run this as root"
    as_root=(sudo)
fi
archive=http://deb.debian.org/debian
security=http://deb.debian.org/debian-security
debs=/var/cache/brywen/debs

ticking() { # what, log, command...: its output in the log, and every 30 s a line
    local started=$SECONDS pid i
    "${@:3}" >"$2" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        for ((i = 0; i < 150; i++)); do kill -0 "$pid" 2>/dev/null && sleep 0.2; done
        ! kill -0 "$pid" 2>/dev/null || echo "  $1: $((SECONDS - started)) s"
    done
    wait "$pid"
}

make_root() { # DIR
    local dir=$1 wanted
    wanted=$(printf 'suite bookworm bookworm-updates bookworm-security\npackages %s\n' "${root_packages[*]}")
    if [ -f "$dir/etc/brywen-root" ] && [ "$(cat "$dir/etc/brywen-root")" = "$wanted" ]; then
        return 0
    fi
    echo "Making the clean Debian 12 root in $dir (once per machine: a few minutes)"
    local started=$SECONDS
    "${as_root[@]}" rm -rf "$dir"
    "${as_root[@]}" mkdir -p "$(dirname "$dir")" "$debs"
    local include
    include=$(IFS=,; echo "${root_packages[*]}")
    # Only the archive's own suites: no backports, nothing from elsewhere.
    ticking "Making the root" "$dir.log" "${as_root[@]}" mmdebstrap --mode=root --variant=apt --architectures=amd64,arm64 \
        --include="$include" --aptopt='APT::Install-Recommends "false"' \
        --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
        --setup-hook="for d in /var/cache/apt/archives $debs; do for f in \$d/*.deb; do
            [ -e \"\$f\" ] || continue; ln -f \"\$f\" \"\$1/var/cache/apt/archives/\" 2>/dev/null ||
            cp -f \"\$f\" \"\$1/var/cache/apt/archives/\"; done; done" \
        --customize-hook="for f in \"\$1\"/var/cache/apt/archives/*.deb; do [ -e \"\$f\" ] || continue
            ln -f \"\$f\" $debs/ 2>/dev/null || cp -f \"\$f\" $debs/; done; rm -f \"\$1\"/var/cache/apt/archives/*.deb" \
        bookworm "$dir" "deb $archive bookworm main" "deb $archive bookworm-updates main" \
        "deb $security bookworm-security main" || { tail -20 "$dir.log" >&2; fail "making the root in $dir failed (log: $dir.log)"; }
    printf '%s\n' "$wanted" | "${as_root[@]}" tee "$dir/etc/brywen-root" >/dev/null
    echo "The root holds $("${as_root[@]}" chroot "$dir" dpkg-query -W | wc -l) packages ($((SECONDS - started)) s)"
}

build_in_root() { # DIR TARBALL OUT [ATTACH]
    local dir=$1 tarball=$2 out=$3 attach=${4:-} name
    [ -f "$dir/etc/brywen-root" ] || fail "$dir is not a build root: bash scripts/root.sh make $dir"
    name=$(basename "$tarball" .tar.gz)
    "${as_root[@]}" rm -rf "$dir/build"
    "${as_root[@]}" mkdir -p "$dir/build/out" "$dir/build/attach" "$dir/build/keys"
    "${as_root[@]}" chmod 700 "$dir/build/keys"
    # Unpacked with the times of now, not the commit's: nothing built may depend on them.
    "${as_root[@]}" tar -xzmf "$tarball" -C "$dir/build"
    [ -f "$dir/build/$name/scripts/release-build.sh" ] || fail "$tarball holds no $name/scripts/release-build.sh"
    "${as_root[@]}" cp "$tarball" "$dir/build/out/"
    local environment=(PATH=/usr/local/bin:/usr/bin:/bin HOME=/build LC_ALL=C.UTF-8 TZ=UTC
        "BRYWEN_JOBS=${BRYWEN_JOBS:-$(nproc)}")
    if [ -n "$attach" ]; then
        "${as_root[@]}" cp "$attach"/*.p7s "$dir/build/attach/"
        environment+=(BRYWEN_SIGN_ATTACH=/build/attach)
        [ -z "${BRYWEN_SIGN_CAFILE:-}" ] || {
            "${as_root[@]}" cp "$BRYWEN_SIGN_CAFILE" "$dir/build/keys/ca.pem"
            environment+=(BRYWEN_SIGN_CAFILE=/build/keys/ca.pem)
        }
    elif [ -n "${BRYWEN_SIGN_PKCS12:-}" ]; then
        "${as_root[@]}" cp "$BRYWEN_SIGN_PKCS12" "$dir/build/keys/signer.p12"
        environment+=(BRYWEN_SIGN_PKCS12=/build/keys/signer.p12 "BRYWEN_SIGN_PASSWORD=${BRYWEN_SIGN_PASSWORD:-}"
            "BRYWEN_SIGN_TIMESTAMP_URL=${BRYWEN_SIGN_TIMESTAMP_URL:-}")
    fi
    # A mount and process namespace of its own: the root's /proc is gone with it.
    local status=0
    "${as_root[@]}" unshare --mount --pid --fork --propagation private sh -c '
        mount -t proc proc "$1/proc" && root=$1 && shift && exec chroot "$root" env -i "$@"' sh "$dir" \
        "${environment[@]}" bash "/build/$name/scripts/release-build.sh" /build/out || status=$?
    "${as_root[@]}" rm -rf "$dir/build/keys"
    [ "$status" -eq 0 ] || exit "$status"
    mkdir -p "$out"
    cp "$dir"/build/out/* "$out/"
}

# One build or making of a root at a time: another run waits for it.
lock() { # DIR
    "${as_root[@]}" mkdir -p "$(dirname "$1")"
    exec 9>>"$1.lock" || fail "cannot lock $1"
    flock -n 9 || { echo "Waiting for another build in $1 to end"; flock 9; }
}

case ${1:-} in
make)
    [ $# -le 2 ] || { echo "${usage%%$'\n'*}" >&2; exit 2; }
    dir=$(realpath -m "${2:-${BRYWEN_ROOT:-/var/cache/brywen/bookworm-amd64}}")
    lock "$dir"
    make_root "$dir"
    ;;
build)
    [ $# -ge 4 ] && [ $# -le 5 ] || { echo "${usage%%$'\n'*}" >&2; exit 2; }
    lock "$(realpath "$2")"
    build_in_root "$(realpath "$2")" "$(realpath "$3")" "$(realpath -m "$4")" "${5:+$(realpath "$5")}"
    ;;
*)
    echo "${usage%%$'\n'*}" >&2
    exit 2
    ;;
esac
