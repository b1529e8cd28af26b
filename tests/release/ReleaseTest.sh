#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release as a user gets it and as anyone rebuilds it. scripts/release.sh refuses what
# is not a release; then it runs twice, from two clones that differ in path, file times,
# umask, TZ, locale and clock, without a SOURCE_DATE_EPOCH from here: A signed with a
# throwaway OpenPGP key and code-signing certificate, B unsigned with A's detached
# Authenticode signatures attached. Every file of B is A's but SHA256SUMS.asc; then A's set:
# its files, SHA256SUMS and its signature (a changed byte fails each), the Authenticode
# signatures, the SBOM against its schema and the files, the notices, and one version in all.
# Usage: ReleaseTest.sh (tests/release's node modules installed)
set -uo pipefail
if [ "${1:-}" = --help ]; then sed -n '3,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0; fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/lib/checks.sh"
unset SOURCE_DATE_EPOCH BRYWEN_SIGN_PKCS12 BRYWEN_SIGN_PASSWORD BRYWEN_SIGN_TIMESTAMP_URL BRYWEN_RELEASE_KEY \
    BRYWEN_SIGN_ATTACH BRYWEN_SIGN_CAFILE
work=$(mktemp -d)
export GNUPGHOME=$work/gnupg
cleanup() {
    [ ! -d "$GNUPGHOME" ] || gpgconf --kill all
    rm -rf "$work"
}
trap cleanup EXIT
die() { echo "FAIL: $*"; exit 1; }
version=$(sed -n 's/^project(brywen VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
name=brywen-$version

# Two clones of the commit: A, and B elsewhere with other file times.
git clone -q "$root" "$work/a" || die "cloning"
git clone -q "$root" "$work/b/some/other/place" || die "cloning"
find "$work/b" -path '*/.git' -prune -o -exec touch -h -d '2001-02-03 04:05:06' {} +
a=$work/a
b=$work/b/some/other/place
commit=$(git -C "$a" rev-parse HEAD)

# What is not a release is refused, each with its reason, in a clone that is put back after.
release_refused() { # what it says, then a command that spoils the clone
    local output
    (cd "$a" && eval "$2") >/dev/null 2>&1 || { echo "  could not spoil: $2"; return 1; }
    output=$(cd "$a" && bash scripts/release.sh "$work/refused" 2>&1)
    local code=$?
    (cd "$a" && git reset -q --hard "$commit" && git clean -qfdx && git tag -l | xargs -r git tag -d) >/dev/null
    [ "$code" -ne 0 ] && grep -q "$1" <<<"$output" || { echo "  exit code $code: $output" | tail -3; return 1; }
}
while IFS='|' read -r what says spoil; do
    check "refused: $what" release_refused "$says" "$spoil"
done <<'EOF'
a changed file|the tree has changes|echo >>LICENSE
a new file|the tree has changes|touch stray.txt
a tag that is not the version|is tagged v9.9.9|git tag v9.9.9
the version's tag on another commit|tags another commit|git tag v$(sed -n 's/^project(brywen VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt) HEAD~1
a version without its NEWS.md entry|NEWS.md has no|sed -i 's/^project(brywen VERSION [0-9.]*/project(brywen VERSION 9.0.0/' CMakeLists.txt && git commit -qam 9.0.0
EOF
check "nothing was built for a refused release" test ! -e "$work/refused/$name"

# Throwaway keys: an OpenPGP signing key, a CA and a code signer under it.
keys=$work/keys
mkdir -m 700 "$keys" "$GNUPGHOME"
gpg --batch --passphrase '' --quick-gen-key "brywen release test" ed25519 sign 1d >"$keys/gpg.log" 2>&1 ||
    { cat "$keys/gpg.log"; die "making the OpenPGP key"; }
fingerprint=$(gpg --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
# As a user gets it: armoured, then dearmored for gpgv.
gpg --armor --export "$fingerprint" | gpg --dearmor >"$keys/brywen.gpg" || die "exporting the key"
(
    cd "$keys" &&
        openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 1000 -subj "/CN=brywen test CA" \
            -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign &&
        openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr -subj "/CN=brywen test signer" &&
        printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >ext &&
        openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out signer.pem -days 1000 -extfile ext &&
        openssl pkcs12 -export -in signer.pem -inkey signer.key -certfile ca.pem -out signer.p12 -passout pass:test
) >"$keys/openssl.log" 2>&1 || { cat "$keys/openssl.log"; die "making the certificates"; }

# A: signed; B: other umask, TZ, locale and a clock 400 days on (within the certificates' 1000
# days: without a time stamp, a signature is checked at the time of the check), with A's
# signatures attached.
started=$SECONDS
(cd "$a" && umask 0022 && TZ=UTC LC_ALL=C BRYWEN_RELEASE_KEY=$fingerprint BRYWEN_SIGN_PKCS12=$keys/signer.p12 \
    BRYWEN_SIGN_PASSWORD=test bash scripts/release.sh "$work/dist-a") >"$work/a.log" 2>&1 ||
    { cat "$work/a.log"; die "the signed release"; }
echo "the signed release: $((SECONDS - started)) s"
sed -n '/^brywen .* in /,$p' "$work/a.log"
ra=$work/dist-a/$name
started=$SECONDS
(cd "$b" && umask 0002 && TZ=XYZ-13:45 LC_ALL=C.UTF-8 BRYWEN_SIGN_CAFILE=$keys/ca.pem NO_FAKE_STAT=1 \
    faketime -f +400d bash scripts/release.sh --attach "$ra" "$work/dist-b") >"$work/b.log" 2>&1 ||
    { cat "$work/b.log"; die "the rebuild"; }
echo "the rebuild with the signatures attached: $((SECONDS - started)) s"
rb=$work/dist-b/$name

# Every file the same but the signature, and what the release leaves out too: the programs
# as linked, before stripping.
same() { # name, first, second
    cmp -s "$2" "$3" && return 0
    echo "  $1 differs; diffoscope says:"
    diffoscope --no-progress --text - "$2" "$3" 2>&1 | head -60 | sed 's/^/    /'
    return 1
}
files=$(cd "$ra" && LC_ALL=C ls)
check "the rebuild holds the same files" test "$(cd "$rb" && LC_ALL=C ls | grep -vx SHA256SUMS.asc)" = \
    "$(grep -vx SHA256SUMS.asc <<<"$files")"
for file in $files; do
    [ "$file" = SHA256SUMS.asc ] || check "rebuilt: $file" same "$file" "$ra/$file" "$rb/$file"
done
for file in amd64/app/brywen arm64/app/brywen windows/app/brywen.exe; do
    check "rebuilt: $file as linked" same "$file" "$a/build/dist/build/$file" "$b/build/dist/build/$file"
done

# The set: every file named.
expected="$name-setup.exe $name-web.tar.gz $name-win64.zip $name.cdx.json $name.tar.gz SHA256SUMS SHA256SUMS.asc
Uninstall.exe.p7s brywen.exe.p7s brywen-$version-setup.exe.p7s brywen_$version-1_amd64.deb brywen_$version-1_arm64.deb"
check "the release holds every file, and no other" test "$(tr ' ' '\n' <<<"$expected" | LC_ALL=C sort)" = "$files"
check "SHA256SUMS names every other file" test "$(awk '{ print $2 }' "$ra/SHA256SUMS")" = \
    "$(grep -v '^SHA256SUMS' <<<"$files")"
check "sha256sum -c SHA256SUMS passes" bash -c "cd '$ra' && sha256sum --quiet -c SHA256SUMS"
signed() { gpgv --status-fd 1 --keyring "$keys/brywen.gpg" "$1/SHA256SUMS.asc" "$1/SHA256SUMS" 2>/dev/null |
    grep -q "VALIDSIG $fingerprint"; }
check "gpgv passes with the exported key" signed "$ra"

# A changed byte fails the checksums, and a changed SHA256SUMS fails its signature.
spoiled=$work/spoiled
flip() { # file, offset: that byte made another
    local byte
    byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
    printf "$(printf '\\%03o' $(((byte + 1) % 256)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
for file in $(grep -v '^SHA256SUMS' <<<"$files"); do
    rm -rf "$spoiled" && cp -a "$ra" "$spoiled"
    flip "$spoiled/$file" $(($(stat -c %s "$spoiled/$file") / 2))
    check "a changed byte in $file fails sha256sum -c" \
        bash -c "cd '$spoiled' && ! sha256sum --quiet -c SHA256SUMS >/dev/null 2>&1"
done
rm -rf "$spoiled" && cp -a "$ra" "$spoiled"
sed -i '1s/^0/1/; t; 1s/^./0/' "$spoiled/SHA256SUMS"
bad_signature() {
    ! gpgv --keyring "$keys/brywen.gpg" "$1/SHA256SUMS.asc" "$1/SHA256SUMS" 2>"$work/gpgv.log" &&
        grep -q "BAD signature" "$work/gpgv.log"
}
check "a changed digit in SHA256SUMS fails gpgv" bad_signature "$spoiled"

# Authenticode: the installer and the zip's program signed by the test signer.
verified() { osslsigncode verify -CAfile "$keys/ca.pem" -in "$1" 2>&1 | grep -q '^Signature verification: ok'; }
unzip -q "$ra/$name-win64.zip" -d "$work/zip" || die "unzipping"
check "signed: the installer" verified "$ra/$name-setup.exe"
check "signed: the zip's brywen.exe" verified "$work/zip/brywen.exe"
check "the signature is brywen.exe.p7s" bash -c "osslsigncode extract-signature -in '$work/zip/brywen.exe' \
    -out '$work/exe.p7s' >/dev/null && cmp -s '$work/exe.p7s' '$ra/brywen.exe.p7s'"

# The SBOM: valid against CycloneDX's schema, listing each file with its SHA-256 as SHA256SUMS has it.
sbom=$ra/$name.cdx.json
check "the SBOM validates against CycloneDX 1.6" node "$here/validate.js" "$sbom"
listed() { python3 -c 'import json, sys
for c in json.load(open(sys.argv[1]))["components"]:
    for h in c.get("hashes", []):
        print(h["content"] + "  " + c["name"])' "$1" | LC_ALL=C sort -k2; }
check "the SBOM lists every file of SHA256SUMS with its hash" test "$(listed "$sbom")" = \
    "$(grep -v "  $name.cdx.json\$" "$ra/SHA256SUMS")"

# The notices name every component the SBOM says needs one: the zip's, the installed
# folder's (as staged for the installer) and the page's, which the document links to.
tar -xzf "$ra/$name-web.tar.gz" -C "$work" || die "unpacking the page"
notices_of() { # artefact: "name version" of each component that needs a notice
    python3 -c 'import json, sys
for c in json.load(open(sys.argv[1]))["components"]:
    if c["name"] == sys.argv[2]:
        for p in c.get("components", []):
            if {"name": "brywen:notice", "value": "yes"} in p.get("properties", []):
                print(p["name"] + " " + p["version"])' "$sbom" "$1"
}
named() { # notice file, artefact
    local count=0 line
    while read -r line; do
        count=$((count + 1))
        grep -qxF "$line" <(tr -d '\r' <"$1") || { echo "  $1 does not name $line"; return 1; }
    done < <(notices_of "$2")
    [ "$count" -gt 0 ] || { echo "  the SBOM names no component of $2 that needs a notice"; return 1; }
}
check "the zip's notices" named "$work/zip/THIRD-PARTY-NOTICES.txt" "$name-win64.zip"
check "the installed folder's notices" named "$a/build/dist/build/windows/app/package/installer/THIRD-PARTY-NOTICES.txt" \
    "$name-setup.exe"
check "the page's notices" named "$work/$name-web/THIRD-PARTY-NOTICES.txt" "$name-web.tar.gz"
check "the page links to its notices" grep -q '<link rel="license" href="THIRD-PARTY-NOTICES.txt">' \
    "$work/$name-web/index.html"

# One version in every file.
equal() { [ "$1" = "$2" ] || { echo "  '$2', not '$1'"; return 1; }; }
expect() { check "$1" equal "$2" "$3"; } # what, expected, actual
pe_image_version() { python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack_from("<I", data, 0x3c)[0] + 24
print("%d.%d" % struct.unpack_from("<HH", data, header + 44))' "$1"; }
resource_version() { strings -el "$1" | grep -A1 -x ProductVersion | tail -1; }
for deb in "$ra"/brywen_*.deb; do
    expect "the version of $(basename "$deb")" "$version-1" "$(dpkg-deb -f "$deb" Version)"
done
expect "brywen.exe's image version" "${version%.*}" "$(pe_image_version "$work/zip/brywen.exe")"
expect "brywen.exe's version resource" "$version" "$(resource_version "$work/zip/brywen.exe")"
expect "the installer's version resource" "$version" "$(resource_version "$ra/$name-setup.exe")"
expect "the zip's README.txt" "brywen $version for Windows" "$(grep -o '^brywen [^ ]* for Windows' "$work/zip/README.txt")"
expect "the page's version" "$version" "$(sed -n 's/.*<meta name="brywen-version" content="\([^"]*\)">.*/\1/p' \
    "$work/$name-web/index.html")"
expect "the worker's cache" "$version" "$(sed -n "s/^const cache = prefix + '\([0-9.]*\)-.*/\1/p" "$work/$name-web/sw.js")"
expect "the SBOM's version" "$version" "$(python3 -c 'import json, sys
print(json.load(open(sys.argv[1]))["metadata"]["component"]["version"])' "$sbom")"
expect "the source's folder" "$name/" "$(tar -tzf "$ra/$name.tar.gz" | head -1)"

checks_summary
