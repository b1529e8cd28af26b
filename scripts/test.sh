#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: bash scripts/test.sh
Installs what the builds and tests need (Debian 12, as root or through sudo; the lists are in
scripts/packages.sh, and bash scripts/packages.sh --help shows them), then builds and tests
the Linux program and package, arm64, Windows under Wine, the page in three browsers, the
release, the fuzzers and the sanitizers, in turn; it stops at the first stage that fails.
It needs a git checkout: the release's tests build from its history. BRYWEN_JOBS=N: at most
N build jobs at once. docs/testing.md says what each stage checks."
options=()
source "$root/scripts/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -eq 0 ] || refuse "takes no arguments"
# Said before anything is installed: an unpacked source archive has no history to build from.
[ -e "$root/.git" ] || {
    echo "test.sh: the tests need a git checkout (git clone), not an unpacked source archive (docs/testing.md says what runs in one)" >&2
    exit 1
}
source "$root/scripts/packages.sh"
bash "$root/scripts/setup.sh" "${build_packages[@]}" "${windows_packages[@]}" "${arm64_packages[@]}" \
    "${test_packages[@]}"
cd "$root"

# Formatting is part of the contract: .clang-format at the root.
find app bench form tests tools vcl \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror

# Warnings fail every build here: the presets that only test say so themselves; those a user
# builds with too (arm64, windows, web) are told so on the command line.
# The Linux program: unit, window, X11, accessibility, Wayland and desktop tests.
cmake --preset test
cmake --build --preset test "${build_jobs[@]}"
ctest --preset test --output-on-failure

# The Debian package: built, installed with apt-get, run, closed and removed.
bash tests/package/debian/PackageTest.sh build/test

# The same program and package for arm64, cross-built: the core's tables under qemu; the
# package checked as the one above and against it, its program unpacked and run under qemu
# on Xvfb.
cmake --preset arm64 -DBRYWEN_WERROR=ON
cmake --build --preset arm64 "${build_jobs[@]}"
ctest --preset arm64 --output-on-failure
bash tests/package/debian/PackageTest.sh build/arm64 build/test/brywen_*_amd64.deb

# The Windows program, cross-built, and its tests under Wine on a display of their own.
cmake --preset windows -DBRYWEN_WERROR=ON
cmake --build --preset windows "${build_jobs[@]}"
bash tests/windows/run.sh build/windows

# The Windows release: installer and zip under Wine, signed with a throwaway certificate.
bash tests/package/windows/InstallerTest.sh build/windows
bash tests/package/windows/SignTest.sh

# The page: built with emscripten into build/web, the core's tables under node, and the page
# from 127.0.0.1 in Chromium, Firefox ESR and WebKitGTK, with axe-core from npm as pinned in
# tests/web's lock file (no browser downloads: the engines are Debian's).
bash "$root/scripts/setup.sh" "${web_packages[@]}"
(cd tests/web && npm ci --ignore-scripts --no-audit --no-fund)
cmake --preset web -DBRYWEN_WERROR=ON
cmake --build --preset web "${build_jobs[@]}"
ctest --preset web --output-on-failure

# What a blind user hears: Orca, Debian's screen reader, on a display and buses of its own,
# listening to the Linux program and to the page in Firefox ESR and in Chromium while a
# user's steps are played as real X input; each step's speech against tests/orca/Heard.tsv.
bash "$root/scripts/setup.sh" "${orca_packages[@]}"
bash tests/orca/OrcaTest.sh qt build/test/app/brywen build/test/form/Unit1.ui.tsv
for engine in firefox chromium; do
    bash tests/orca/OrcaTest.sh "$engine" build/web build/test/form/Unit1.ui.tsv
done

# The scripts as a newcomer meets them (this builds build/release, as start.sh does), the
# second builds of the Windows program, the arm64 package and the page among them.
bash tests/repo/ScriptsTest.sh

# The release: scripts/release.sh refusing what is not one and a key or tag it cannot
# trust, then building every download in the clean Debian 12 root, signed with throwaway
# keys and time-stamped, and scripts/rebuild.sh rebuilding it from its folder alone in a
# fresh root, byte for byte; its checksums, signatures, SBOM (CycloneDX's validator from
# npm, pinned in tests/release's lock file), build record, notices and versions. The roots
# want root: CI runs as root.
(cd tests/release && npm ci --ignore-scripts --omit=optional --no-audit --no-fund)
bash tests/release/ReleaseTest.sh

# The fuzzers, about a minute each: the conversion and the action against a reference written
# another way, and the form compiler on any bytes, its output read back against the description.
cmake --preset fuzz
cmake --build --preset fuzz "${build_jobs[@]}"
rm -f build/fuzz/fuzz-summary.txt
ctest --preset fuzz --output-on-failure
cat build/fuzz/fuzz-summary.txt

# The same tests again under AddressSanitizer and UndefinedBehaviorSanitizer: any report,
# a leak of our own included, fails them.
cmake --preset sanitize
cmake --build --preset sanitize "${build_jobs[@]}"
ctest --preset sanitize --output-on-failure

# Last, once every build is done: what the README and docs/ name is there.
python3 tests/repo/DocsCheck.py --built build/release build/test build/arm64 build/windows build/web \
    build/web-build build/fuzz build/sanitize
