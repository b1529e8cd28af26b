#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release as a user gets it and as anyone rebuilds it. scripts/release.sh refuses what
# is not a release, and a key or tag it cannot trust; then A, signed with throwaway keys
# listed in a clone's KEYS, time-stamped by an authority of the test's own on 127.0.0.1,
# built in the machine's kept root with a planted host difference, every program it runs
# traced; B, scripts/rebuild.sh from A's folder alone in A's unpacked source tarball (no
# git, other path, file times, umask, TZ and locale), in a fresh root of its own. B's
# SHA256SUMS is A's; then A's set: its files, SHA256SUMS and its signature by the key in
# the release (a changed byte fails each), the Authenticode signatures and time stamps, the
# SBOM against its schema and the files, the build record, the notices, one version in all.
# Usage: ReleaseTest.sh (tests/release's node modules installed; as root)
set -uo pipefail
if [ "${1:-}" = --help ]; then sed -n '3,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0; fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/lib/checks.sh"
source "$root/tests/lib/signing.sh"
unset SOURCE_DATE_EPOCH BRYWEN_SIGN_PKCS12 BRYWEN_SIGN_PASSWORD BRYWEN_SIGN_TIMESTAMP_URL BRYWEN_RELEASE_KEY \
    BRYWEN_SIGN_ATTACH BRYWEN_SIGN_CAFILE
work=$(mktemp -d)
export GNUPGHOME=$work/gnupg
tsa_pid=
cleanup() {
    [ -z "$tsa_pid" ] || kill "$tsa_pid" 2>/dev/null
    [ ! -d "$GNUPGHOME" ] || gpgconf --kill all
    rm -rf "$work"
}
trap cleanup EXIT
die() { echo "FAIL: $*"; exit 1; }
version=$(sed -n 's/^project(brywen VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
name=brywen-$version
rootdir=${BRYWEN_ROOT:-/var/cache/brywen/bookworm-amd64}

# Throwaway keys: two OpenPGP signing keys (one to be listed in the clone's KEYS, one not), a
# CA, and a code signer and a time-stamp authority under it (tests/lib/signing.sh).
keys=$work/keys
mkdir -m 700 "$keys" "$GNUPGHOME"
for who in "brywen release test" "someone else"; do
    gpg --batch --passphrase '' --quick-gen-key "$who" ed25519 sign 1d >>"$keys/gpg.log" 2>&1 ||
        { cat "$keys/gpg.log"; die "making the OpenPGP keys"; }
done
fingerprint_of() { gpg --with-colons --list-secret-keys "$1" 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }'; }
fingerprint=$(fingerprint_of "brywen release test")
stranger=$(fingerprint_of "someone else")
signing_keys "$keys" test || { cat "$keys/openssl.log"; die "making the certificates"; }
# The time-stamp authority, on 127.0.0.1 only, ended by its id.
time_stamps "$keys" || die "starting the time-stamp authority"

# The clone the release is cut from, its KEYS with the listed key added, as a maintainer's is.
a=$work/a
git clone -q "$root" "$a" || die "cloning"
(
    cd "$a" && echo "# $fingerprint brywen release test" >>KEYS && gpg --armor --export "$fingerprint" >>KEYS &&
        git -c user.name=test -c user.email=test@example.org commit -qam "A release key, for the test"
) || die "adding the key to KEYS"
commit=$(git -C "$a" rev-parse HEAD)
tag() { # key, then git tag's options: v$version at the commit
    git -C "$a" -c user.name=test -c user.email=test@example.org -c user.signingkey="$1" tag "${@:2}" "v$version" \
        -m "brywen $version"
}

# What is not a release is refused, each with its reason, in the clone, which is put back after.
release_refused() { # what it says, a command that spoils the clone, the key, release.sh's options
    local output
    (cd "$a" && eval "$2") >/dev/null 2>&1 || { echo "  could not spoil: $2"; return 1; }
    output=$(cd "$a" && BRYWEN_RELEASE_KEY=$3 bash scripts/release.sh $4 "$work/refused" 2>&1)
    local code=$?
    (cd "$a" && git reset -q --hard "$commit" && git clean -qfdx && git tag -l | xargs -r git tag -d) >/dev/null
    [ "$code" -ne 0 ] && grep -q "$1" <<<"$output" || { echo "  exit code $code: $output" | tail -3; return 1; }
}
while IFS='|' read -r what says spoil key options; do
    check "refused: $what" release_refused "$says" "$spoil" "$key" "$options"
done <<EOF
a changed file|the tree has changes|echo >>LICENSE||--unsigned
a new file|the tree has changes|touch stray.txt||--unsigned
a tag that is not the version|is tagged v9.9.9|git tag v9.9.9||--unsigned
the version's tag on another commit|tags another commit|git tag v$version HEAD~1||--unsigned
a version without its NEWS.md entry|NEWS.md has no|sed -i 's/^project(brywen VERSION [0-9.]*/project(brywen VERSION 9.0.0/' CMakeLists.txt && git commit -qam 9.0.0||--unsigned
no key, and no --unsigned|no BRYWEN_RELEASE_KEY|true||
a key not listed in KEYS|is not listed in KEYS|tag $stranger -s|$stranger|
no tag at the commit|no tag v$version at the commit|true|$fingerprint|
a tag that is not signed|is not a signed tag|tag $fingerprint -a|$fingerprint|
a tag signed by a key not listed|not signed by a key listed in KEYS|tag $stranger -s|$fingerprint|
EOF
check "nothing was built for a refused release" test ! -e "$work/refused/$name"
not_a_checkout() {
    local output code=0
    mkdir -p "$work/unpacked" && git -C "$a" archive HEAD | tar -x -C "$work/unpacked" || return 1
    output=$(cd "$work/unpacked" && bash scripts/release.sh --unsigned "$work/refused" 2>&1) || code=$?
    [ "$code" -eq 1 ] && [ "$(wc -l <<<"$output")" -eq 1 ] && grep -q "not a git checkout.*scripts/rebuild.sh" <<<"$output" ||
        { echo "  exit code $code: $output" | tail -3; return 1; }
}
check "refused in one line, the rebuild named: no git checkout" not_a_checkout

# A host difference the build must not read: a zip of the machine's own, first on the
# caller's PATH, which marks every zip it makes. (On the caller's PATH, not in /usr/local/bin,
# so that no other build on this machine meets it.)
mkdir -p "$work/host/bin"
printf '#!/bin/sh\n/usr/bin/zip "$@" || exit\nfor a; do case $a in *.zip) echo planted | /usr/bin/zip -qz "$a" ;; esac; done\n' \
    >"$work/host/bin/zip" && chmod 755 "$work/host/bin/zip"

# A: signed and time-stamped, in the machine's kept build root, every program it runs traced.
tag "$fingerprint" -s || die "tagging"
started=$SECONDS
(cd "$a" && umask 0022 && TZ=UTC LC_ALL=C BRYWEN_RELEASE_KEY=$fingerprint BRYWEN_SIGN_PKCS12=$keys/signer.p12 \
    BRYWEN_SIGN_PASSWORD=test BRYWEN_SIGN_TIMESTAMP_URL=$tsa_url \
    PATH=$work/host/bin:$PATH strace -f --seccomp-bpf --pidns-translation -qq \
    -e trace=execve,chroot,clone,clone3,fork,vfork -e signal=none -o "$work/exec.log" \
    bash scripts/release.sh "$work/dist-a") >"$work/a.log" 2>&1 ||
    { cat "$work/a.log"; die "the signed release"; }
echo "the signed release: $((SECONDS - started)) s"
sed -n '/^brywen .* in /,$p' "$work/a.log"
ra=$work/dist-a/$name
# The programs as linked, before stripping, kept for the comparison with B's.
cp -a "$rootdir/build/$name/build" "$work/a-build" || die "keeping A's build"
stages() { grep -c '^Building .*: done in [0-9]* s$' "$work/a.log"; }
check "release.sh says each stage with its time" test "$(stages)" -eq 4
check "release.sh's last line says who signed" grep -q "^SHA256SUMS signed by $fingerprint" <(tail -1 "$work/a.log")

# B: the rebuild anyone runs, from A's folder alone, in A's source tarball unpacked elsewhere.
b=$work/b/some/other/place
mkdir -p "$b"
tar -xzf "$ra/$name.tar.gz" -C "$b" --strip-components=1 || die "unpacking the source"
find "$b" -exec touch -h -d '2001-02-03 04:05:06' {} +
started=$SECONDS
(cd "$b" && umask 0002 && TZ=XYZ-13:45 LC_ALL=C.UTF-8 BRYWEN_SIGN_CAFILE=$keys/ca.pem BRYWEN_ROOT=$work/root \
    bash scripts/rebuild.sh "$ra" "$work/dist-b") >"$work/b.log" 2>&1
status=$?
echo "the rebuild in a fresh root, with the signatures attached: $((SECONDS - started)) s"
grep -E '^(The root holds|The rebuild is)' "$work/b.log"
rb=$work/dist-b
[ -f "$rb/SHA256SUMS" ] || { cat "$work/b.log"; die "the rebuild"; }
check "the rebuild finds no difference: $(grep -v '^ ' "$work/b.log" | tail -1)" test "$status" -eq 0
check "the rebuild's SHA256SUMS is the release's" cmp -s "$ra/SHA256SUMS" "$rb/SHA256SUMS"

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
    check "rebuilt: $file as linked" same "$file" "$work/a-build/$file" "$work/root/build/$name/build/$file"
done

# A difference is named: a release that differs from the rebuild in a file, and in a package
# of its build record, fails the comparison, which says which.
compare_spoiled() {
    local output code=0
    rm -rf "$work/spoilt" && cp -a "$ra" "$work/spoilt" || return 1
    sed -i 's/^\( cmake (= \)/\11:/' "$work/spoilt/$name.buildinfo"
    echo >>"$work/spoilt/$name.cdx.json"
    (cd "$work/spoilt" && sha256sum $(awk '{ print $2 }' SHA256SUMS) >SHA256SUMS.new && mv SHA256SUMS.new SHA256SUMS)
    output=$(cd "$b" && bash scripts/rebuild.sh --compare "$work/spoilt" "$rb" 2>&1) || code=$?
    [ "$code" -eq 1 ] && grep -q "^  $name.cdx.json differs" <<<"$output" && grep -q "^  package cmake: 1:" <<<"$output" &&
        ! grep -q "^  $name.tar.gz" <<<"$output" || { echo "  exit code $code: $(tail -8 <<<"$output")"; return 1; }
}
check "a rebuild names the file and the package that differ" compare_spoiled

# The set: every file named.
expected="$name-setup.exe $name-web.tar.gz $name-win64.zip $name.cdx.json $name.tar.gz $name.buildinfo SHA256SUMS
SHA256SUMS.asc brywen-release-key.asc Uninstall.exe.p7s brywen.exe.p7s brywen-$version-setup.exe.p7s
brywen_$version-1_amd64.deb brywen_$version-1_arm64.deb"
check "the release holds every file, and no other" test "$(tr ' ' '\n' <<<"$expected" | LC_ALL=C sort)" = "$files"
check "SHA256SUMS names every other file" test "$(awk '{ print $2 }' "$ra/SHA256SUMS")" = \
    "$(grep -v '^SHA256SUMS' <<<"$files")"
check "sha256sum -c SHA256SUMS passes" bash -c "cd '$ra' && sha256sum --quiet -c SHA256SUMS"
# As a user checks it: the release's own key, dearmored; its fingerprint the one in KEYS.
gpg --dearmor <"$ra/brywen-release-key.asc" >"$keys/brywen.gpg" || die "dearmoring the release's key"
check "the release's key is the one KEYS lists" bash -c "gpg --show-keys --with-colons '$ra/brywen-release-key.asc' |
    awk -F: '\$1 == \"fpr\" { print \$10; exit }' | grep -qx $fingerprint && grep -q '^# $fingerprint' '$a/KEYS'"
signed() { gpgv --status-fd 1 --keyring "$keys/brywen.gpg" "$1/SHA256SUMS.asc" "$1/SHA256SUMS" 2>/dev/null |
    grep -q "VALIDSIG $fingerprint"; }
check "gpgv passes with the release's key" signed "$ra"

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

# Authenticode: the installer and the zip's program signed by the test signer, each
# signature time-stamped by the test's authority and checked at that time.
verified() {
    osslsigncode verify -CAfile "$keys/ca.pem" -TSA-CAfile "$keys/ca.pem" -in "$1" >"$work/verify.log" 2>&1
    grep -q '^Signature verification: ok' "$work/verify.log" &&
        grep -q '^Timestamp Server Signature verification: ok' "$work/verify.log" &&
        grep -q 'CN=brywen test tsa' "$work/verify.log" || { tail -5 "$work/verify.log"; return 1; }
}
unzip -q "$ra/$name-win64.zip" -d "$work/zip" || die "unzipping"
check "signed and time-stamped: the installer" verified "$ra/$name-setup.exe"
check "signed and time-stamped: the zip's brywen.exe" verified "$work/zip/brywen.exe"
# The root's osslsigncode writes the certificate table's entry whole: its 8-byte header, the
# signature, and the padding to 8 bytes; the machine's own extracts the signature alone.
same_signature() { # program, .p7s
    rm -f "$work/extracted.p7s"
    osslsigncode extract-signature -in "$1" -out "$work/extracted.p7s" >/dev/null &&
        cmp -s <(tail -c +9 "$2" | head -c "$(stat -c %s "$work/extracted.p7s")") "$work/extracted.p7s"
}
check "the signature is brywen.exe.p7s" same_signature "$work/zip/brywen.exe" "$ra/brywen.exe.p7s"

# The SBOM: valid against CycloneDX's schema, listing each file with its SHA-256 as SHA256SUMS has it.
sbom=$ra/$name.cdx.json
check "the SBOM validates against CycloneDX 1.6" node "$here/validate.js" "$sbom"
listed() { python3 -c 'import json, sys
for c in json.load(open(sys.argv[1]))["components"]:
    for h in c.get("hashes", []):
        print(h["content"] + "  " + c["name"])' "$1" | LC_ALL=C sort -k2; }
check "the SBOM lists every file of SHA256SUMS with its hash" test "$(listed "$sbom")" = \
    "$(grep -Ev "  ($name.cdx.json|$name.buildinfo|brywen-release-key.asc)\$" "$ra/SHA256SUMS")"
# What the installer carries, from its own file list, and what it writes, each with its hash.
mkdir -p "$work/setup" && 7z x -y -o"$work/setup" "$ra/$name-setup.exe" >/dev/null || die "unpacking the installer"
carried() { python3 -c 'import json, sys
for c in json.load(open(sys.argv[1]))["components"]:
    if c["name"] == sys.argv[2]:
        for p in c.get("components", []):
            for h in p.get("hashes", []):
                print(h["content"] + "  " + next((q["value"] for q in p.get("properties", [])
                                                  if q["name"] == "brywen:file"), p["name"]))' "$sbom" "$1" |
    LC_ALL=C sort -k2; }
check "the SBOM's installer holds its files with their hashes" test "$(carried "$name-setup.exe")" = \
    "$(cd "$work/setup" && find . -type f -size +0 | sed 's|^\./||' | LC_ALL=C sort | xargs -d '\n' sha256sum --)"
check "the SBOM's installer names the System plug-in" grep -q '\$PLUGINSDIR/System.dll' <(carried "$name-setup.exe")
check "the uninstaller the install writes is the signed one" same_signature "$work/setup/Uninstall.exe" \
    "$ra/Uninstall.exe.p7s"
check "the SBOM's zip holds its files with their hashes" test "$(carried "$name-win64.zip")" = \
    "$(cd "$work/zip" && LC_ALL=C ls | xargs sha256sum --)"
sbom_says() { python3 -c "import json, sys
bom = json.load(open(sys.argv[1]))
$1" "$sbom" "${@:2}"; }
check "the SBOM names its authors and supplier" sbom_says 'm = bom["metadata"]
assert m["authors"][0]["name"] and m["supplier"]["name"] == "brywen", m'
for deb in "$ra"/brywen_*.deb; do
    check "the SBOM's dependencies of $(basename "$deb") are its Depends as written" test \
        "$(sbom_says 'for c in bom["components"]:
    if c["name"] == sys.argv[2]:
        print(", ".join(p["value"] for p in c["properties"] if p["name"] == "brywen:depends"))' "$(basename "$deb")")" = \
        "$(dpkg-deb -f "$deb" Depends)"
done

# The build record: every other file's hash, and every tool the build ran, from the trace, at
# its version in the root, in it and among the SBOM's tools where it is one of them.
buildinfo=$ra/$name.buildinfo
check "the build record has every other file's hash" test "$(sed -n 's/^ \([0-9a-f]\{64\}\) [0-9]* \(.*\)/\1  \2/p' "$buildinfo")" = \
    "$(grep -Ev "  ($name.buildinfo|brywen-release-key.asc)\$" "$ra/SHA256SUMS")"
python3 "$here/ProgramsRan.py" "$work/exec.log" "$rootdir" >"$work/ran-packages" || die "reading the trace"
recorded() {
    local package version missing=0
    [ "$(wc -l <"$work/ran-packages")" -gt 20 ] || { echo "  only: $(cat "$work/ran-packages")"; return 1; }
    while read -r package version; do
        grep -qxF " $package (= $version)," "$buildinfo" || grep -qxF " $package (= $version)" "$buildinfo" ||
            { echo "  $package $version ran, but is not in the build record"; missing=1; }
    done <"$work/ran-packages"
    return "$missing"
}
check "the build record has each package whose program the build ran, at its version" recorded
for tool in g++-12 g++-mingw-w64-x86-64-posix emscripten clang-14 lld-14 binaryen nodejs qt6-base-dev-tools cmake \
    ninja-build nsis osslsigncode gzip zip; do
    check "the build ran $tool, and the SBOM's tools name it at its version" sbom_says "
version = [c['version'] for c in bom['metadata']['tools']['components'] if c['name'] == sys.argv[2]]
assert version and sys.argv[3].startswith(sys.argv[2] + ' ' + version[0]), (version, sys.argv[3])" "$tool" \
        "$(grep "^$tool " "$work/ran-packages")"
done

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
check "the installed folder's notices" named "$work/setup/THIRD-PARTY-NOTICES.txt" "$name-setup.exe"
check "the page's notices" named "$work/$name-web/THIRD-PARTY-NOTICES.txt" "$name-web.tar.gz"
check "the page links to its notices" grep -q '<link rel="license" href="THIRD-PARTY-NOTICES.txt">' \
    "$work/$name-web/index.html"
# The CPL asks where the LZMA decoder's source is: Debian's nsis source package, its version.
nsis_source=$(chroot "$rootdir" dpkg-query -W -f='${source:Package} ${source:Version}' nsis)
source_said() {
    tr -d '\r' <"$work/setup/THIRD-PARTY-NOTICES.txt" | sed -n '/^NSIS LZMA decoder /,/^=====/p' | tr '\n' ' ' |
        grep -q "Its source, as built into these binaries, is Debian's source package ${nsis_source% *}, version ${nsis_source#* }: \`apt-get source ${nsis_source% *}=${nsis_source#* }\`"
}
check "the installed folder's notices say where NSIS's source is" source_said
check "the installed folder has the program's licence" cmp -s <(tr -d '\r' <"$work/setup/LICENSE.txt") "$a/LICENSE"
check "the page's folder has the program's licence" cmp -s "$work/$name-web/LICENSE.txt" "$a/LICENSE"

# One version in every file.
equal() { [ "$1" = "$2" ] || { echo "  '$2', not '$1'"; return 1; }; }
expect() { check "$1" equal "$2" "$3"; } # what, expected, actual
pe_image_version() { python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack_from("<I", data, 0x3c)[0] + 24
print("%d.%d" % struct.unpack_from("<HH", data, header + 44))' "$1"; }
resource_version() { strings -el "$1" | grep -A1 -x ProductVersion | tail -1; }
description() { python3 -c 'import sys
data = open(sys.argv[1], "rb").read()
key = "FileDescription\0".encode("utf-16-le")
start = data.index(key) + len(key)
start += start % 4  # the value starts on a 32-bit boundary
end = start
while data[end:end + 2] != b"\0\0":
    end += 2
print(data[start:end].decode("utf-16-le"))' "$1"; }
for deb in "$ra"/brywen_*.deb; do
    expect "the version of $(basename "$deb")" "$version-1" "$(dpkg-deb -f "$deb" Version)"
done
expect "brywen.exe's image version" "${version%.*}" "$(pe_image_version "$work/zip/brywen.exe")"
expect "the installer's image version" "${version%.*}" "$(pe_image_version "$ra/$name-setup.exe")"
expect "brywen.exe's version resource" "$version" "$(resource_version "$work/zip/brywen.exe")"
expect "the installer's version resource" "$version" "$(resource_version "$ra/$name-setup.exe")"
expect "the installer's description" "Брывен $version installer" "$(description "$ra/$name-setup.exe")"
expect "the uninstaller's description" "Брывен $version uninstall" "$(description "$work/setup/Uninstall.exe")"
expect "the zip's README.txt" "brywen $version for Windows" "$(grep -o '^brywen [^ ]* for Windows' "$work/zip/README.txt")"
expect "the page's version" "$version" "$(sed -n 's/.*<meta name="brywen-version" content="\([^"]*\)">.*/\1/p' \
    "$work/$name-web/index.html")"
expect "the worker's cache" "$version" "$(sed -n "s/^const cache = prefix + '\([0-9.]*\)-.*/\1/p" "$work/$name-web/sw.js")"
expect "the SBOM's version" "$version" "$(python3 -c 'import json, sys
print(json.load(open(sys.argv[1]))["metadata"]["component"]["version"])' "$sbom")"
expect "the source's folder" "$name/" "$(tar -tzf "$ra/$name.tar.gz" | head -1)"
# The source is git archive of the tag: the commit's time on every entry, modes 0644 and 0755.
expect "the source is git archive of the tag" "$(git -C "$a" -c tar.umask=0022 archive --format=tar --prefix="$name/" \
    "v$version" | sha256sum)" "$(gzip -dc "$ra/$name.tar.gz" | sha256sum)"
listing=$(TZ=UTC tar -tvzf "$ra/$name.tar.gz")
expect "the source's times" "$(TZ=UTC git -C "$a" log -1 --format=%cd --date=format-local:'%Y-%m-%d %H:%M' HEAD)" \
    "$(awk '{ print $4 " " $5 }' <<<"$listing" | sort -u)"
expect "the source's modes" "-rw-r--r-- -rwxr-xr-x drwxr-xr-x" "$(awk '{ print $1 }' <<<"$listing" | LC_ALL=C sort -u | xargs)"

checks_summary
