#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The scripts as a newcomer meets them: each answers --help and refuses what it does not
# take; a second start configures nothing and prints nothing; a taken port is said before
# any build; a missing package without root or sudo is said, not tried; the documentation
# check refuses a path that is not there. Runs scripts/start.sh --build, which builds
# build/release.
# Usage: ScriptsTest.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/lib/checks.sh"
work=$(mktemp -d)
chmod 755 "$work" # for the user without root below
server=
cleanup() {
    [ -z "$server" ] || kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cd "$root"

scripts=(scripts/start.sh scripts/test.sh scripts/web.sh scripts/windows.sh scripts/arm64.sh scripts/setup.sh
    scripts/release.sh scripts/rebuild.sh scripts/root.sh scripts/release-build.sh scripts/screenshot.sh scripts/web-screenshots.sh bench/run.sh bench/web/run.sh)
for script in "${scripts[@]}"; do
    status=0
    bash "$script" --help >"$work/out" 2>&1 || status=$?
    check "$script --help: exit code 0 (got $status)" test "$status" -eq 0
    check "$script --help: a usage line first: $(head -n 1 "$work/out")" grep -q '^usage: ' <(head -n 1 "$work/out")
    [[ $script == bench/web/run.sh ]] && continue # its options are PageBench.py's, which refuses as argparse does
    status=0
    bash "$script" --no-such-option >"$work/out" 2>&1 || status=$?
    check "$script --no-such-option: a non-zero exit code (got $status)" test "$status" -ne 0
    check "$script --no-such-option: says so: $(head -c 300 "$work/out")" grep -q "unknown option '--no-such-option'" "$work/out"
done

# The first build configures (when the folder has no configuration); the second must not.
bash scripts/start.sh --build >"$work/first" 2>&1
check "a first start.sh --build succeeds: $(tail -n 5 "$work/first")" test -x build/release/app/brywen
before=$(stat -c %Y build/release/CMakeCache.txt)
status=0
bash scripts/start.sh --build >"$work/second" 2>&1 || status=$?
check "a second start.sh --build: exit code 0 (got $status)" test "$status" -eq 0
check "a second start.sh --build prints nothing: $(head -c 300 "$work/second")" test ! -s "$work/second"
check "a second start.sh --build configures nothing" test "$(stat -c %Y build/release/CMakeCache.txt)" = "$before"

# A taken port: said at once, with how to choose another, and no traceback.
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(); print(s.getsockname()[1], flush=True); time.sleep(600)' \
    >"$work/port" &
server=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
status=0
PORT=$port bash scripts/web.sh >"$work/out" 2>&1 || status=$?
check "web.sh on a taken port: a non-zero exit code (got $status)" test "$status" -ne 0
check "web.sh on a taken port: names it and PORT=: $(head -c 300 "$work/out")" \
    grep -q "cannot serve on 127.0.0.1:$port: .*PORT=" "$work/out"
check "web.sh on a taken port: one line, no traceback, nothing built" test "$(wc -l <"$work/out")" -eq 1

# Without root and without sudo: the packages named, and what it takes.
mkdir "$work/bin"
for tool in bash dpkg-query grep id dirname basename; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
status=0
setpriv --reuid=65534 --regid=65534 --clear-groups env PATH="$work/bin" \
    bash scripts/setup.sh brywen-no-such-package >"$work/out" 2>&1 || status=$?
check "setup.sh without root or sudo: exit code 1 (got $status)" test "$status" -eq 1
check "setup.sh without root or sudo: says what it needs: $(head -c 300 "$work/out")" \
    grep -q "missing: brywen-no-such-package" "$work/out"
check "setup.sh without root or sudo: needs root, there is no sudo" grep -q "needs root, and there is no sudo" "$work/out"

# The documentation check on a tree of its own: a wrong build output, a missing script and a
# broken link are each refused; the true ones pass.
fixture=$work/tree
mkdir -p "$fixture/build/windows/app" "$fixture/scripts" "$fixture/docs"
cp CMakeLists.txt "$fixture/"
touch "$fixture/build/windows/app/brywen.exe" "$fixture/scripts/start.sh"
cat >"$fixture/README.md" <<'TEXT'
Run `bash scripts/start.sh`, then `build/windows/app/brywen.exe` or build/windows/brywen.exe.
`bash scripts/nonesuch.sh` and [a page](docs/gone.md), [here](README.md).
TEXT
python3 tests/repo/DocsCheck.py --root "$fixture" --built build/windows >"$work/out" 2>&1
status=$?
check "the documentation check fails on wrong paths (exit code $status)" test "$status" -eq 1
for wrong in "path build/windows/brywen.exe" "path scripts/nonesuch.sh" "link docs/gone.md"; do
    check "the documentation check names $wrong: $(cat "$work/out")" grep -q "README.md:[12]: $wrong is not there" "$work/out"
done
check "the documentation check passes the true paths: $(tail -n 1 "$work/out")" grep -qx "3 passed, 3 failed" "$work/out"
checks_summary
