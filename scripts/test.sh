#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
bash "$root/scripts/setup.sh" "${build_packages[@]}" "${test_packages[@]}"

# Formatting is part of the contract: .clang-format at the root.
(cd "$root" && find app bench form tests vcl \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror)

build=$root/build/test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure --timeout 300

# The Debian package: built, installed with apt-get, run, closed and removed.
bash "$root/tests/package/PackageTest.sh" "$build"

# The fuzzers, about a minute each, against a reference written another way.
fuzz=$root/build/fuzz
cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DBRYWEN_FUZZ=ON
cmake --build "$fuzz"
rm -f "$fuzz/fuzz-summary.txt"
LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
    ctest --test-dir "$fuzz" --output-on-failure
cat "$fuzz/fuzz-summary.txt"

# The same tests again under AddressSanitizer and UndefinedBehaviorSanitizer: any report,
# a leak of our own included, fails them.
sanitized=$root/build/sanitize
cmake -S "$root" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DBRYWEN_SANITIZE=ON
cmake --build "$sanitized"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
    LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$sanitized" --output-on-failure --timeout 600
