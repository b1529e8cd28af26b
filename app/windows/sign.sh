#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Authenticode signing of the Windows release, with Debian's osslsigncode, when a
# certificate is given; without one, nothing is changed.
#   sign.sh config OUT [PKCS12 [TIMESTAMP_URL]]
#       writes OUT (only if it changes), what the build signs with: BRYWEN_SIGN_PKCS12 and
#       BRYWEN_SIGN_TIMESTAMP_URL from the environment, else the ones given (the values seen
#       at configure time); the certificate's checksum too, so that a new one re-signs.
#   sign.sh sign CONFIG FILE
#       signs FILE in place as CONFIG says, the password read from BRYWEN_SIGN_PASSWORD. It
#       goes to osslsigncode through a file of its own (mode 0600, in a private folder,
#       removed at the end): never on a command line, in a log or in the build's files.
set -euo pipefail

case ${1:-} in
config)
    [ $# -ge 2 ] && [ $# -le 4 ] || { echo "usage: $0 config OUT [PKCS12 [TIMESTAMP_URL]]" >&2; exit 2; }
    pkcs12=${BRYWEN_SIGN_PKCS12:-${3:-}}
    timestamp=${BRYWEN_SIGN_TIMESTAMP_URL:-${4:-}}
    if [ -n "$pkcs12" ]; then
        [ -r "$pkcs12" ] || { echo "$0: BRYWEN_SIGN_PKCS12: cannot read $pkcs12" >&2; exit 1; }
        pkcs12=$(realpath "$pkcs12")
        text=$(printf 'pkcs12=%s\nsha256=%s\ntimestamp=%s\n' "$pkcs12" "$(sha256sum <"$pkcs12" | cut -d' ' -f1)" \
            "$timestamp")
    else
        text=unsigned
    fi
    [ -f "$2" ] && [ "$(cat "$2")" = "$text" ] || printf '%s\n' "$text" >"$2"
    ;;
sign)
    [ $# -eq 3 ] || { echo "usage: $0 sign CONFIG FILE" >&2; exit 2; }
    pkcs12=$(sed -n 's/^pkcs12=//p' "$2")
    timestamp=$(sed -n 's/^timestamp=//p' "$2")
    [ -n "$pkcs12" ] || exit 0
    umask 077
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    printf '%s' "${BRYWEN_SIGN_PASSWORD-}" >"$work/password" # a builtin: no process shows it
    args=(sign -pkcs12 "$pkcs12" -readpass "$work/password" -h sha256 -n "Брывен"
        -i https://github.com/brywen/brywen -in "$3" -out "$work/signed")
    [ -z "$timestamp" ] || args+=(-ts "$timestamp")
    osslsigncode "${args[@]}" >"$work/log" 2>&1 || {
        sed 's/^/osslsigncode: /' "$work/log" >&2
        echo "$0: signing $3 failed" >&2
        exit 1
    }
    # In place, so that the file keeps its name, mode and links.
    cat "$work/signed" >"$3"
    echo "signed $(basename "$3")${timestamp:+, time-stamped by $timestamp}"
    ;;
*)
    echo "usage: $0 config|sign ARGS" >&2
    exit 2
    ;;
esac
