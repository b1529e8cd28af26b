# SPDX-License-Identifier: MIT
# Sourced: the throwaway code-signing keys of the Windows signing tests, made in a folder of
# their own: a test CA (ca.pem), a code signer under it (signer.p12, its password given) and
# a time-stamp authority under it, served by openssl ts on 127.0.0.1 (TimeStamps.py).
signing_keys() { # folder, the PKCS#12 password: ca.pem, signer.p12, tsa.cnf; openssl.log if it fails
    (
        cd "$1" &&
            openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=brywen test CA" \
                -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign &&
            for role in signer:codeSigning tsa:critical,timeStamping; do
                name=${role%%:*}
                openssl req -newkey rsa:2048 -nodes -keyout "$name.key" -out "$name.csr" -subj "/CN=brywen test $name" &&
                    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=%s\n' \
                        "${role#*:}" >"$name.ext" &&
                    openssl x509 -req -in "$name.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -out "$name.pem" \
                        -days 2 -extfile "$name.ext" || exit 1
            done &&
            password=$2 openssl pkcs12 -export -in signer.pem -inkey signer.key -certfile ca.pem -out signer.p12 \
                -passout env:password
    ) >>"$1/openssl.log" 2>&1 || return 1
    echo 01 >"$1/tsa.serial"
    printf '%s\n' "[ tsa ]" "default_tsa = tsa_config" "[ tsa_config ]" "serial = $1/tsa.serial" \
        "crypto_device = builtin" "signer_cert = $1/tsa.pem" "certs = $1/ca.pem" "signer_key = $1/tsa.key" \
        "signer_digest = sha256" "default_policy = 1.3.6.1.4.1.55555.1" "digests = sha256, sha384, sha512" \
        "accuracy = secs:1" "ordering = yes" "tsa_name = no" "ess_cert_id_chain = no" "ess_cert_id_alg = sha256" \
        >"$1/tsa.cnf"
}
time_stamps() { # folder of signing_keys: the authority started; tsa_pid and tsa_url set
    python3 "$(dirname "${BASH_SOURCE[0]}")/TimeStamps.py" "$1/tsa.cnf" >"$1/tsa.port" 2>"$1/tsa.log" &
    tsa_pid=$!
    local i
    for ((i = 0; i < 100; i++)); do [ -s "$1/tsa.port" ] && break; sleep 0.1; done
    [ -s "$1/tsa.port" ] || { cat "$1/tsa.log"; return 1; }
    tsa_url=http://127.0.0.1:$(cat "$1/tsa.port")/
}
