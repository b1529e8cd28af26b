# SPDX-License-Identifier: MIT
# What building, running and testing need, by Debian 12 package name.
# python3 writes the third-party notices and the SBOM from the packages' copyright files.
build_packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-wayland libgl-dev libxcb1-dev fonts-liberation python3)
# The Windows program: cross-built with mingw-w64; its build tools need the Qt above. Its
# installer is made with NSIS, its portable archive with zip.
windows_packages=(g++-mingw-w64-x86-64-posix nsis zip)
# The Linux program for arm64: Debian's cross compiler, the arm64 Qt beside the build
# machine's (multiarch; setup.sh adds the architecture) with the xcb it links and Debian's
# pkg-config for arm64, and qemu to run what it builds.
arm64_packages=(g++-aarch64-linux-gnu qt6-base-dev:arm64 libxcb1-dev:arm64 pkgconf:arm64 qemu-user)
# Wine runs the Windows program; fonts-wine gives it "MS Sans Serif" and the box fonts;
# osslsigncode and openssl sign the Windows release with a throwaway certificate, gnupg its
# SHA256SUMS with a throwaway key; diffoscope says where two builds differ, strace which
# programs the release's build ran, and 7-Zip what its installer carries.
test_packages=(googletest libgtest-dev xvfb xauth openbox xdotool x11-utils wmctrl imagemagick clang-14 libclang-rt-14-dev
    desktop-file-utils appstream dpkg-dev file weston
    dbus at-spi2-core python3-pyatspi clang-format
    wine64 fonts-wine python3
    lintian man-db git unzip
    osslsigncode openssl
    faketime diffoscope-minimal gnupg strace p7zip-full)
# The page: Debian's emscripten (and binaryen's optimiser) builds it, and that is all a look
# at it takes (scripts/web.sh); it is tested in three
# engines: Chromium through chromedriver and selenium, Firefox ESR through WebDriver BiDi
# (it speaks that itself), WebKitGTK's MiniBrowser through WebKitWebDriver; on Xvfb with
# openbox, and over the accessibility bus (the test packages above) as a screen reader reads
# it; right and middle clicks in WebKitGTK as real X input through xdotool.
page_packages=(emscripten binaryen)
web_packages=("${page_packages[@]}" chromium chromium-driver python3-selenium firefox-esr webkit2gtk-driver
    xvfb xauth openbox xdotool x11-utils dbus at-spi2-core python3-pyatspi)
# What a screen reader says of the program and the page (tests/orca): Debian's Orca, which
# needs xmodmap; it speaks into the test's transcript, not through a synthesiser.
orca_packages=(orca x11-xserver-utils)
# The release (scripts/release.sh, scripts/rebuild.sh) builds in a clean Debian 12 root of
# its own (scripts/root.sh), made with mmdebstrap; git and gpg check the tag and sign
# SHA256SUMS here.
release_packages=(mmdebstrap git gnupg)
# What that root holds, besides Debian's essential packages and apt: every build above but
# the tests', the page's with emscripten; dpkg-shlibdeps (and file, which CPack runs first)
# for the packages' dependencies, osslsigncode for the Windows signatures, 7-Zip to read the
# installer's file list for the SBOM, python3 for the notices, the SBOM and the build record.
root_packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libxcb1-dev python3
    g++-mingw-w64-x86-64-posix nsis zip
    g++-aarch64-linux-gnu qt6-base-dev:arm64 libxcb1-dev:arm64 pkgconf:arm64
    emscripten binaryen dpkg-dev file osslsigncode p7zip-full)

# Run rather than sourced: it says what it is, and --help lists the lists.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    usage="usage: source scripts/packages.sh (from a script; it is not run)
The Debian 12 packages the scripts install through scripts/setup.sh, by what needs them:"
    for list in build windows arm64 test page web orca release root; do
        declare -n packages=${list}_packages
        usage+=$'\n'"  $list: ${packages[*]}"
    done
    source "$(dirname "$0")/options.sh"
    options=()
    parse_options "$@"
    refuse "is sourced by the other scripts, not run"
fi
