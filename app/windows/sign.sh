#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Authenticode signing of the Windows release, with Debian's osslsigncode, when a
# certificate is given; or, given the detached signatures of a signed build instead, those
# signatures put back onto this build's files, which gives the signed files byte for byte;
# without either, nothing is changed.
#   sign.sh config OUT [PKCS12 [TIMESTAMP_URL]]
#       writes OUT (only if it changes), what the build signs with: BRYWEN_SIGN_PKCS12 and
#       BRYWEN_SIGN_TIMESTAMP_URL from the environment, else the ones given (the values seen
#       at configure time); the certificate's checksum too, so that a new one re-signs.
#       BRYWEN_SIGN_ATTACH (a folder of NAME.p7s files) attaches those instead, each checked
#       against the system's CAs or BRYWEN_SIGN_CAFILE if set.
#   sign.sh sign CONFIG FILE [NAME]
#       signs FILE (known as NAME, by default its own name) in place as CONFIG says, the
#       password read from BRYWEN_SIGN_PASSWORD. It goes to osslsigncode through a file of
#       its own (mode 0600, in a private folder, removed at the end): never on a command
#       line, in a log or in the build's files. The detached signature goes to
#       signatures/NAME.p7s beside CONFIG.
set -euo pipefail

case ${1:-} in
config)
    [ $# -ge 2 ] && [ $# -le 4 ] || { echo "usage: $0 config OUT [PKCS12 [TIMESTAMP_URL]]" >&2; exit 2; }
    pkcs12=${BRYWEN_SIGN_PKCS12:-${3:-}}
    timestamp=${BRYWEN_SIGN_TIMESTAMP_URL:-${4:-}}
    if [ -n "${BRYWEN_SIGN_ATTACH:-}" ]; then
        [ -d "$BRYWEN_SIGN_ATTACH" ] || { echo "$0: BRYWEN_SIGN_ATTACH: no folder $BRYWEN_SIGN_ATTACH" >&2; exit 1; }
        cafile=${BRYWEN_SIGN_CAFILE:+$(realpath "$BRYWEN_SIGN_CAFILE")}
        text=$(printf 'attach=%s\ncafile=%s\n' "$(realpath "$BRYWEN_SIGN_ATTACH")" "$cafile"
            cd "$BRYWEN_SIGN_ATTACH" && sha256sum -- *.p7s 2>/dev/null || true)
    elif [ -n "$pkcs12" ]; then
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
    [ $# -eq 3 ] || [ $# -eq 4 ] || { echo "usage: $0 sign CONFIG FILE [NAME]" >&2; exit 2; }
    pkcs12=$(sed -n 's/^pkcs12=//p' "$2")
    timestamp=$(sed -n 's/^timestamp=//p' "$2")
    attach=$(sed -n 's/^attach=//p' "$2")
    cafile=$(sed -n 's/^cafile=//p' "$2")
    name=${4:-$(basename "$3")}
    [ -n "$pkcs12" ] || [ -n "$attach" ] || exit 0
    umask 077
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    if [ -n "$attach" ]; then
        args=(attach-signature -sigin "$attach/$name.p7s" -in "$3" -out "$work/signed")
        [ -z "$cafile" ] || args+=(-CAfile "$cafile" -TSA-CAfile "$cafile")
        what=attaching
    else
        printf '%s' "${BRYWEN_SIGN_PASSWORD-}" >"$work/password" # a builtin: no process shows it
        args=(sign -pkcs12 "$pkcs12" -readpass "$work/password" -h sha256 -n "Брывен"
            -i https://github.com/brywen/brywen -in "$3" -out "$work/signed")
        [ -z "$timestamp" ] || args+=(-ts "$timestamp")
        what=signing
    fi
    # attach-signature writes its output even when the signature does not verify: only its
    # exit code tells.
    osslsigncode "${args[@]}" >"$work/log" 2>&1 || {
        sed 's/^/osslsigncode: /' "$work/log" >&2
        echo "$0: $what $3 failed" >&2
        exit 1
    }
    if [ -z "$attach" ]; then
        signatures=$(dirname "$2")/signatures
        mkdir -p "$signatures"
        osslsigncode extract-signature -in "$work/signed" -out "$work/signature" >"$work/log" 2>&1 ||
            { cat "$work/log" >&2; echo "$0: extracting the signature of $3 failed" >&2; exit 1; }
        (umask 022 && cat "$work/signature" >"$signatures/$name.p7s")
    fi
    # In place, so that the file keeps its name, mode and links.
    cat "$work/signed" >"$3"
    if [ -n "$attach" ]; then
        echo "attached the signature of $name"
    else
        echo "signed $name${timestamp:+, time-stamped by $timestamp}"
    fi
    ;;
*)
    echo "usage: $0 config|sign ARGS" >&2
    exit 2
    ;;
esac
