#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows release signed with a throwaway certificate made here (a test CA, a
# code-signing certificate in a PKCS#12 file with a password, a time-stamp authority
# served on the loopback): brywen.exe, the installer and, installed under Wine, the
# uninstaller carry valid time-stamped signatures; the password shows in no file of the
# build and no log; a build without the certificate is the same bytes as before it.
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
source "$root/tests/lib/session.sh"
source "$root/tests/lib/wine-prefix.sh"
source "$root/tests/lib/sources.sh"
unset BRYWEN_SIGN_PKCS12 BRYWEN_SIGN_PASSWORD BRYWEN_SIGN_TIMESTAMP_URL

source "$root/tests/lib/checks.sh"
source "$root/tests/lib/signing.sh"
keys=$session_work/keys
mkdir -m 700 "$keys"
cd "$keys" || exit 1

# The test CA, a code signer and a time-stamp authority under it, served on the loopback
# (ended with the session's other jobs).
password=$(openssl rand -hex 16)
export password
signing_keys "$keys" "$password" || { cat "$keys/openssl.log"; echo "FAIL: making the certificates"; exit 1; }
time_stamps "$keys" || { echo "FAIL: the time-stamp server did not start"; exit 1; }

# One copy of the sources, built four ways in one folder.
src=$session_work/src
out=$session_work/build
copy_sources "$root" "$src"
mkdir -m 700 "$session_work/tmp"
export TMPDIR=$session_work/tmp
log=$session_work/build.log
targets=(--target brywen windows-zip windows-installer)
version=
artefacts() { echo "$out/app/brywen.exe" "$out/brywen-$version-win64.zip" "$out/brywen-$version-setup.exe"; }
configure() { # cmake arguments...
    cmake -S "$src" --preset windows -B "$out" -DBUILD_TESTING=OFF "$@" >>"$log" 2>&1 ||
        { cat "$log"; echo "FAIL: configuring"; exit 1; }
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
}
build() { # NAME=VALUE... for the build's environment (exported by the shell: no command line shows them)
    (
        [ $# -eq 0 ] || export "$@"
        cmake --build "$out" -j "${BRYWEN_JOBS:-2}" -v "${targets[@]}" >>"$log" 2>&1
    ) || { cat "$log"; echo "FAIL: building"; exit 1; }
}
verified() { # file: a valid signature from the test CA, time-stamped by the test TSA
    local result
    result=$(osslsigncode verify -CAfile "$keys/ca.pem" -TSA-CAfile "$keys/ca.pem" -in "$1" 2>&1) &&
        grep -q '^Signature verification: ok' <<<"$result" && grep -q 'Timestamp' <<<"$result" ||
        { sed 's/^/    /' <<<"$result" | tail -15; return 1; }
}
unsigned() { # file: no signature at all
    ! osslsigncode extract-signature -in "$1" -out "$session_work/signature" >/dev/null 2>&1
}

# 1. No certificate: the build as before.
configure
build
check "without a certificate, signing.txt says unsigned" test "$(cat "$out/app/signing.txt")" = unsigned
for file in $(artefacts); do check "unsigned: $(basename "$file")" unsigned "$file"; done
sha256sum $(artefacts) >"$session_work/unsigned.sums"

# 2. The certificate given at build time only.
build BRYWEN_SIGN_PKCS12="$keys/signer.p12" BRYWEN_SIGN_PASSWORD="$password" BRYWEN_SIGN_TIMESTAMP_URL="$tsa_url"
check "signed at build time: brywen.exe" verified "$out/app/brywen.exe"
check "signed at build time: the installer" verified "$out/brywen-$version-setup.exe"
unzip -q -o "$out/brywen-$version-win64.zip" brywen.exe -d "$session_work/zip"
check "signed at build time: the zip's brywen.exe" verified "$session_work/zip/brywen.exe"

# 3. The certificate gone again: the same bytes as the first build.
build
check "without the certificate again, the same bytes as before it" sha256sum --quiet -c "$session_work/unsigned.sums"

# 4. The certificate and the time-stamp server given at configure time; the password at build time.
BRYWEN_SIGN_PKCS12=$keys/signer.p12 BRYWEN_SIGN_TIMESTAMP_URL=$tsa_url configure
touch "$session_work/watching"
while [ -e "$session_work/watching" ]; do
    # Matched in the shell: a grep for it would show it on its own command line.
    while read -r line; do [[ $line != *"$password"* ]] || echo "$line"; done < <(ps -eo args=) >>"$session_work/seen"
    sleep 0.02
done &
watcher=$!
build BRYWEN_SIGN_PASSWORD="$password"
rm "$session_work/watching"
wait "$watcher"
check "no command line showed the password during the build" test ! -s "$session_work/seen"
check "the cache holds the certificate's path" grep -qxF "BRYWEN_SIGN_PKCS12:FILEPATH=$keys/signer.p12" "$out/CMakeCache.txt"
check "signed with the configured certificate: brywen.exe" verified "$out/app/brywen.exe"
check "signed with the configured certificate: the installer" verified "$out/brywen-$version-setup.exe"
check "the build's files and log do not hold the password" test -z "$(grep -rlF -- "$password" "$out" "$log")"
check "no password file is left behind" test -z "$(ls -A "$TMPDIR")"
# A wrong password fails the build, rather than leaving the files unsigned.
touch "$src/app/main.cpp"
BRYWEN_SIGN_PASSWORD=wrong cmake --build "$out" -j "${BRYWEN_JOBS:-2}" "${targets[@]}" >"$session_work/wrong.log" 2>&1
check "a wrong password fails the build" test $? -ne 0
check "the failure names the signing" grep -q 'signing .* failed' "$session_work/wrong.log"
build BRYWEN_SIGN_PASSWORD="$password"

# The uninstaller is made and signed inside makensis: installed under Wine, it is signed.
start_xvfb || { echo "FAIL: starting Xvfb"; exit 1; }
start_wine || { echo "FAIL: setting up the Wine prefix"; exit 1; }
check "the signed installer installs silently" "$wine" "$out/brywen-$version-setup.exe" /S
"$wineserver" -w
installed="$WINEPREFIX/drive_c/Program Files/brywen"
check "signed: the installed Uninstall.exe" verified "$installed/Uninstall.exe"
check "signed: the installed brywen.exe" verified "$installed/brywen.exe"

checks_summary
