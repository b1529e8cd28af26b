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
keys=$session_work/keys
mkdir -m 700 "$keys"
cd "$keys" || exit 1
quietly() { "$@" >>"$keys/openssl.log" 2>&1 || { cat "$keys/openssl.log"; echo "FAIL: $*"; exit 1; }; }

# The test CA, a code signer and a time-stamp authority under it.
quietly openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=brywen test CA" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
for role in signer:codeSigning tsa:critical,timeStamping; do
    name=${role%%:*}
    quietly openssl req -newkey rsa:2048 -nodes -keyout "$name.key" -out "$name.csr" -subj "/CN=brywen test $name"
    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=%s\n' "${role#*:}" >"$name.ext"
    quietly openssl x509 -req -in "$name.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -out "$name.pem" -days 2 \
        -extfile "$name.ext"
done
password=$(openssl rand -hex 16)
export password
quietly openssl pkcs12 -export -in signer.pem -inkey signer.key -certfile ca.pem -out signer.p12 -passout env:password

# The time-stamp authority: openssl ts behind a small HTTP server on the loopback.
cat >tsa.cnf <<CNF
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = $keys/tsa.serial
crypto_device = builtin
signer_cert = $keys/tsa.pem
certs = $keys/ca.pem
signer_key = $keys/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.55555.1
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
CNF
echo 01 >tsa.serial
python3 - "$keys" 3>"$keys/tsa.port" <<'PY' &
import http.server, os, subprocess, sys, tempfile
keys = sys.argv[1]
class Tsa(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers["Content-Length"]))
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "query"), "wb") as out:
                out.write(query)
            subprocess.run(["openssl", "ts", "-reply", "-config", os.path.join(keys, "tsa.cnf"),
                            "-queryfile", os.path.join(work, "query"), "-out", os.path.join(work, "reply")],
                           check=True, capture_output=True)
            reply = open(os.path.join(work, "reply"), "rb").read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Tsa)
with os.fdopen(3, "w") as port:
    port.write(str(server.server_port))
server.serve_forever()
PY
wait_until 100 test -s "$keys/tsa.port" || { echo "FAIL: the time-stamp server did not start"; exit 1; }
tsa_url=http://127.0.0.1:$(cat "$keys/tsa.port")/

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
