#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release of the checked-out commit into DIR/brywen-VERSION (DIR: dist by default).
set -euo pipefail
usage="usage: bash scripts/release.sh [--unsigned] [--attach FOLDER] [DIR]

Builds every download of the checked-out commit, from a git archive of it, in a clean
Debian 12 root (scripts/root.sh; made once, then kept), on one clock (the release's date in
NEWS.md, whatever SOURCE_DATE_EPOCH says), into DIR/brywen-VERSION (DIR: dist): the source,
the Debian packages for amd64 and arm64, the Windows installer and zip, the page, a
CycloneDX SBOM, the build record (.buildinfo), SHA256SUMS, its signature and the key that
made it. It refuses a tree with changes, a version without its NEWS.md entry, a tag at the
commit that is not vVERSION, and, unless --unsigned, a key not listed in KEYS and a commit
without the tag vVERSION signed by a key listed there.

  BRYWEN_RELEASE_KEY   the fingerprint of a key in KEYS, its secret half in GNUPGHOME:
                       SHA256SUMS.asc, a detached armoured signature; the key itself as
                       brywen-release-key.asc
  --unsigned           no tag needed, no SHA256SUMS.asc and no key in the release
  BRYWEN_SIGN_PKCS12   the code-signing certificate (BRYWEN_SIGN_PASSWORD, and
                       BRYWEN_SIGN_TIMESTAMP_URL for an RFC 3161 time stamp): the Windows
                       files signed, their detached signatures (*.p7s) beside them
  --attach FOLDER      no certificate: the *.p7s of a signed release in FOLDER attached to
                       this build instead, which gives that release's signed files byte for
                       byte (BRYWEN_SIGN_CAFILE: the CA to check them against, if not the system's)
  BRYWEN_ROOT          the build root (default: /var/cache/brywen/bookworm-amd64)
  BRYWEN_JOBS          parallel build jobs (default: the number of processors)"
option_unsigned=
options=(--attach= --unsigned)
source "$(dirname "$0")/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -le 1 ] || refuse "takes one DIR at most, not ${#arguments[@]}"
attach=
[ -z "${option_attach:-}" ] || attach=$(realpath "$option_attach")
root=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "release.sh: $*" >&2; exit 1; }
# The release is of a commit; an unpacked source tarball has none, and is rebuilt instead.
[ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$(realpath "$root")" ] ||
    fail "$root is not a git checkout; to rebuild a release from its source tarball: bash scripts/rebuild.sh RELEASE_DIR"
source "$root/scripts/packages.sh"
bash "$root/scripts/setup.sh" "${release_packages[@]}"
cd "$root"
started=$SECONDS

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

# The keys that may sign: KEYS of the commit, in a keyring of its own.
keyring=$(mktemp -d)
trap 'gpgconf --homedir "$keyring" --kill all 2>/dev/null; rm -rf "$keyring"' EXIT
git show HEAD:KEYS | gpg --homedir "$keyring" --batch --quiet --import 2>/dev/null || true
listed=$(gpg --homedir "$keyring" --batch --with-colons --list-keys 2>/dev/null |
    awk -F: '$1 == "pub" { want = 1 } $1 == "fpr" && want { print $10; want = 0 }')
if [ -z "$option_unsigned" ]; then
    [ -n "${BRYWEN_RELEASE_KEY:-}" ] ||
        fail "no BRYWEN_RELEASE_KEY to sign with (a key listed in KEYS); --unsigned for a release without a signature"
    key=$(tr -d ' ' <<<"$BRYWEN_RELEASE_KEY" | tr a-f A-F)
    grep -qx "$key" <<<"$listed" || fail "the key $BRYWEN_RELEASE_KEY is not listed in KEYS (by its full fingerprint)"
    gpg --batch --list-secret-keys "$key" >/dev/null 2>&1 || fail "no secret key $key in GNUPGHOME"
    # The tag, signed by a listed key: what the release says it is of.
    git rev-parse -q --verify "refs/tags/v$version" >/dev/null ||
        fail "no tag v$version at the commit: git tag -s v$version -m \"brywen $version\""
    [ "$(git cat-file -t "v$version")" = tag ] && git cat-file tag "v$version" | grep -q '^-----BEGIN PGP SIGNATURE' ||
        fail "v$version is not a signed tag (git tag -s)"
    signer=$({ GNUPGHOME=$keyring git verify-tag --raw "v$version" 2>&1 || true; } | awk '$2 == "VALIDSIG" { print $NF }')
    [ -n "$signer" ] && grep -qx "$signer" <<<"$listed" || fail "the tag v$version is not signed by a key listed in KEYS"
fi

# One clock for every file of the release: midnight UTC of its date, which the build takes
# from NEWS.md itself; a SOURCE_DATE_EPOCH of the caller's would be another.
unset SOURCE_DATE_EPOCH
name=brywen-$version
out=$(mkdir -p "${arguments[0]:-dist}" && cd "${arguments[0]:-dist}" && pwd)/$name
rm -rf "$out"
mkdir -p "$out"

# The source: git's tar of the commit (its times the commit's, modes 0644 and 0755),
# compressed by gzip -9n (git's own gzip differs).
git -c tar.umask=0022 archive --format=tar --prefix="$name/" "$commit" | gzip -9n >"$out/$name.tar.gz"
buildroot=${BRYWEN_ROOT:-/var/cache/brywen/bookworm-amd64}
bash "$root/scripts/root.sh" make "$buildroot"
bash "$root/scripts/root.sh" build "$buildroot" "$out/$name.tar.gz" "$out" ${attach:+"$attach"}

if [ -z "$option_unsigned" ]; then
    gpg --homedir "$keyring" --batch --armor --export "$key" >"$out/brywen-release-key.asc"
    (cd "$out" && LC_ALL=C ls | grep -v '^SHA256SUMS' | xargs sha256sum -- >SHA256SUMS)
    echo "Signing SHA256SUMS with $key ..."
    gpg --batch --yes --local-user "$key" --armor --detach-sign --output "$out/SHA256SUMS.asc" "$out/SHA256SUMS" ||
        fail "signing SHA256SUMS failed"
    gpgv --keyring "$keyring/pubring.kbx" "$out/SHA256SUMS.asc" "$out/SHA256SUMS" 2>/dev/null ||
        fail "SHA256SUMS.asc does not verify with the key in KEYS"
fi

echo "brywen $version ($date, commit $commit) in $out, $((SECONDS - started)) s:"
(cd "$out" && LC_ALL=C ls -l --time-style=+ | awk 'NR > 1 { printf "  %10d  %s\n", $5, $NF }')
[ -n "${BRYWEN_SIGN_TIMESTAMP_URL:-}" ] || [ -z "${BRYWEN_SIGN_PKCS12:-}" ] ||
    echo "The Authenticode signatures carry no time stamp (no BRYWEN_SIGN_TIMESTAMP_URL): they stop verifying once the certificate expires"
if [ -n "$option_unsigned" ]; then
    echo "UNSIGNED (--unsigned): no SHA256SUMS.asc and no release key; not a release to publish"
else
    echo "SHA256SUMS signed by $key, as KEYS lists it"
fi
