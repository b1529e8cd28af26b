#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The scripts as a newcomer meets them: each answers --help and refuses what it does not
# take, in the same three lines; each installs what its --help names, and no browser for the
# page; BRYWEN_JOBS reaches every build; a second start, and a second build of the Windows
# program, the arm64 package and the page where they are configured, configures nothing and
# prints nothing; a configure says nothing alarming; a taken port is said before any build;
# the test command outside a git checkout says so before it installs anything; a missing
# package without root or sudo is said, not tried; the documentation check refuses a path
# that is not there. Runs scripts/start.sh --build, which builds build/release (the test
# command runs this after the cross builds, so it checks their second runs too).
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

run() { # script, argument...: as the README says to run it
    case $1 in
    *.py) python3 "$@" ;;
    *) bash "$@" ;;
    esac
}
# Every file in scripts/, the sourced helpers too: a newcomer may run any of them.
scripts=(scripts/* bench/run.sh bench/web/run.sh)
for script in "${scripts[@]}"; do
    [ -f "$script" ] || continue # a folder of helpers is no script
    status=0
    run "$script" --help >"$work/out" 2>&1 || status=$?
    check "$script --help: exit code 0 (got $status)" test "$status" -eq 0
    check "$script --help: a usage line first: $(head -n 1 "$work/out")" grep -q '^usage: ' <(head -n 1 "$work/out")
    [[ $script == bench/web/run.sh ]] && continue # its options are PageBench.py's, which refuses as argparse does
    status=0
    run "$script" --no-such-option >"$work/out" 2>&1 || status=$?
    check "$script --no-such-option: exit code 2 (got $status)" test "$status" -eq 2
    check "$script --no-such-option: says so: $(head -c 300 "$work/out")" \
        grep -qx "$(basename "$script"): unknown option '--no-such-option'" <(head -n 1 "$work/out")
    check "$script --no-such-option: then the usage line and where more is, nothing else: $(head -c 300 "$work/out")" \
        test "$(tail -n +2 "$work/out")" = "$(run "$script" --help | head -n 1)"$'\n'"(--help says more)"
done

# What a script does not take beside its options, refused the same way.
for refused in "start.sh an-argument" "test.sh an-argument" "web.sh an-argument" "windows.sh an-argument" \
    "arm64.sh an-argument" "web-screenshots.sh an-argument" "release.sh one two" "release.sh --attach" \
    "start.sh --build=yes"; do
    script=scripts/${refused%% *}
    status=0
    # shellcheck disable=SC2086 # the case's words
    bash $script ${refused#* } >"$work/out" 2>&1 || status=$?
    check "$refused: exit code 2 (got $status)" test "$status" -eq 2
    check "$refused: one line of why, the usage line and where more is: $(head -c 300 "$work/out")" \
        test "$(wc -l <"$work/out")" -eq 3 -a "$(tail -n 1 "$work/out")" = "(--help says more)"
done
status=0
BRYWEN_JOBS=many bash scripts/start.sh --build >"$work/out" 2>&1 || status=$?
check "BRYWEN_JOBS=many: exit code 2 (got $status)" test "$status" -eq 2
check "BRYWEN_JOBS=many: said: $(head -c 300 "$work/out")" grep -q "BRYWEN_JOBS must be a number of jobs" "$work/out"

# The scripts in a copy of their own, with a setup.sh that records what it is asked to install
# and a cmake that records how it is called: what each installs, and the jobs its builds get.
copy=$work/copy
mkdir -p "$copy/bin"
cp -R scripts "$copy/"
cat >"$copy/scripts/setup.sh" <<'SCRIPT'
printf '%s\n' "$@" >>"$RECORD.installs"
SCRIPT
cat >"$copy/bin/cmake" <<'SCRIPT'
#!/bin/sh
echo "$*" >>"$RECORD.cmake"
SCRIPT
chmod +x "$copy/bin/cmake"
for case in "start.sh --build" "web.sh --build" "windows.sh" "arm64.sh"; do
    script=${case%% *}
    record=$work/record.$script
    RECORD=$record BRYWEN_JOBS=3 PATH="$copy/bin:$PATH" bash "$copy/scripts/"$case >/dev/null 2>&1
    bash "scripts/$script" --help | tr -s ' ' '\n' >"$work/help"
    unnamed=$(while read -r package; do grep -qFx -- "$package" "$work/help" || echo "$package"; done <"$record.installs")
    check "$script --help names every package it installs (not: $unnamed)" test -s "$record.installs" -a -z "$unnamed"
    check "$script with BRYWEN_JOBS=3: every build gets -j 3: $(cat "$record.cmake")" \
        test -z "$(grep -e '--build' "$record.cmake" | grep -v -e '-j 3\b')" -a -n "$(grep -e '--build' "$record.cmake")"
done
browsers=$(grep -x -e 'chromium.*' -e 'firefox.*' -e 'webkit2gtk.*' -e 'xvfb' -e 'openbox' "$work/record.web.sh.installs")
check "web.sh installs no browser, no X server to serve the page: $browsers" test -z "$browsers"

# The test command outside a git checkout (an unpacked source archive): one line, before
# anything is installed.
status=0
RECORD=$work/record.test.sh PATH="$copy/bin:$PATH" bash "$copy/scripts/test.sh" >"$work/out" 2>&1 || status=$?
check "test.sh outside a git checkout: exit code 1 (got $status)" test "$status" -eq 1
check "test.sh outside a git checkout: one line that says so: $(head -c 300 "$work/out")" \
    test "$(wc -l <"$work/out")" -eq 1 -a -n "$(grep 'need a git checkout' "$work/out")"
check "test.sh outside a git checkout: nothing installed first" test ! -e "$work/record.test.sh.installs"

# The first build configures (when the folder has no configuration); the second must not.
bash scripts/start.sh --build >"$work/first" 2>&1
check "a first start.sh --build succeeds: $(tail -n 5 "$work/first")" test -x build/release/app/brywen
before=$(stat -c %Y build/release/CMakeCache.txt)
status=0
bash scripts/start.sh --build >"$work/second" 2>&1 || status=$?
check "a second start.sh --build: exit code 0 (got $status)" test "$status" -eq 0
check "a second start.sh --build prints nothing: $(head -c 300 "$work/second")" test ! -s "$work/second"
check "a second start.sh --build configures nothing" test "$(stat -c %Y build/release/CMakeCache.txt)" = "$before"
# Warnings fail the project's own test builds, never a user's: a newer compiler's new warning
# must not stop a build from the sources, the release preset's or a plain configure's.
lacks() { ! grep -q -- "$1" "$2"; }
check "the release build compiles without -Werror" lacks -Werror build/release/compile_commands.json
cmake -S . -B "$work/plain" >/dev/null 2>&1
check "a plain cmake -S . -B DIR compiles without -Werror" lacks -Werror "$work/plain/compile_commands.json"
check "a plain configure still warns: -Wall" grep -q -- -Wall "$work/plain/compile_commands.json"
if [ -f build/test/compile_commands.json ]; then
    check "the test build compiles with -Werror" grep -q -- -Werror build/test/compile_commands.json
fi
# The cross builds, where they are configured: once more to bring them up to date, then a
# second time with nothing to do.
for case in "windows.sh build/windows" "arm64.sh build/arm64" "web.sh --build build/web-build"; do
    folder=${case##* }
    [ -f "$folder/CMakeCache.txt" ] || continue
    command=${case% *}
    # shellcheck disable=SC2086 # the script and its option
    bash scripts/$command >"$work/first" 2>&1
    before=$(stat -c %Y "$folder/CMakeCache.txt")
    status=0
    # shellcheck disable=SC2086
    bash scripts/$command >"$work/second" 2>&1 || status=$?
    check "a second $command: exit code 0 (got $status)" test "$status" -eq 0
    check "a second $command prints nothing: $(head -c 300 "$work/second")" test ! -s "$work/second"
    check "a second $command configures nothing" test "$(stat -c %Y "$folder/CMakeCache.txt")" = "$before"
done

# A configure of the program says nothing that looks like a fault.
cmake -S . -B "$work/configure" -G Ninja -DBUILD_TESTING=OFF >"$work/out" 2>&1
check "a configure says no 'Could NOT find': $(grep -i 'could not' "$work/out" | head -c 300)" \
    test -z "$(grep -i 'could not find' "$work/out")"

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
for tool in bash dpkg-query grep cut tr id dirname basename; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
status=0
setpriv --reuid=65534 --regid=65534 --clear-groups env PATH="$work/bin" \
    bash scripts/setup.sh bash brywen-no-such-package "bash:$(dpkg --print-architecture)" bash:brywen-no-such-arch \
    >"$work/out" 2>&1 || status=$?
check "setup.sh without root or sudo: exit code 1 (got $status)" test "$status" -eq 1
check "setup.sh without root or sudo: says what it needs, and only that: $(head -c 300 "$work/out")" \
    grep -q "missing: brywen-no-such-package bash:brywen-no-such-arch$" "$work/out"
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
check "the documentation check passes the true paths: $(tail -n 1 "$work/out")" grep -qx "4 passed, 3 failed" "$work/out"

# A README that opens with a command, and a design that leaves a name of the form's unit
# unsaid: each refused; the name it says passes.
opening=$work/opening
mkdir -p "$opening/form" "$opening/docs"
cp CMakeLists.txt "$opening/"
printf '# brywen\n\n```sh\nmake\n```\n' >"$opening/README.md"
printf 'class TForm1 : public TForm\n{\n    static String ZelbrinCalc(int Amount);\n};\nextern int CryCost;\n' \
    >"$opening/form/Unit1.h"
printf 'The calculation, `ZelbrinCalc`, and the form `TForm1`.\n' >"$opening/docs/design.md"
python3 tests/repo/DocsCheck.py --root "$opening" >"$work/out" 2>&1
status=$?
check "the documentation check fails on a README that opens with a command (exit code $status)" test "$status" -eq 1
check "the documentation check names the README's opening: $(cat "$work/out")" grep -q "README.md:3: opens with '\`\`\`sh'" "$work/out"
check "the documentation check names the unsaid name: $(cat "$work/out")" grep -q 'docs/design.md: `CryCost` of form/Unit1.h is not named' "$work/out"
check "the documentation check passes the names said: $(tail -n 1 "$work/out")" grep -qx "2 passed, 2 failed" "$work/out"

# An unknown option, one with a value among them, is refused before the script does anything:
# on a PATH with nothing to do anything with, a script that went on would fail otherwise.
mkdir "$work/refuse"
for tool in bash dirname basename cat; do ln -s "$(command -v "$tool")" "$work/refuse/$tool"; done
for script in "${scripts[@]}"; do
    [[ $script == bench/web/run.sh || $script == *.py ]] && continue
    for option in --no-such-option --no-such=value --help=1; do
        status=0
        env PATH="$work/refuse" bash "$script" "$option" >"$work/out" 2>&1 || status=$?
        check "$script $option: exit code 2 (got $status)" test "$status" -eq 2
        check "$script $option: refused first: $(head -c 300 "$work/out")" \
            grep -qx "$(basename "$script"): unknown option '$option'" <(head -n 1 "$work/out")
        check "$script $option: nothing run after: $(head -c 300 "$work/out")" \
            bash -c '! grep -q "command not found" "$0"' "$work/out"
    done
done

# A later start configures nothing: cmake is asked only to build.
mkdir "$work/shim"
printf '#!/bin/sh\necho "$*" >>"%s"\nexec %s "$@"\n' "$work/cmake-calls" "$(command -v cmake)" >"$work/shim/cmake"
chmod +x "$work/shim/cmake"
status=0
PATH="$work/shim:$PATH" bash scripts/start.sh --build >"$work/third" 2>&1 || status=$?
check "another start.sh --build: exit code 0 (got $status)" test "$status" -eq 0
check "another start.sh --build asks cmake only to build: $(cat "$work/cmake-calls" 2>/dev/null)" \
    bash -c '[ -s "$0" ] && ! grep -qv "^--build" "$0"' "$work/cmake-calls"

# The documentation check follows every top-level folder's paths, tools/ among them.
fixture=$work/tools-tree
mkdir -p "$fixture/tools"
cp CMakeLists.txt "$fixture/"
touch "$fixture/tools/FormCompiler.cpp"
printf '%s\n' 'The form compiler is `tools/FormCompiler.cpp`; `tools/nonesuch.py` is not.' >"$fixture/README.md"
status=0
python3 tests/repo/DocsCheck.py --root "$fixture" >"$work/out" 2>&1 || status=$?
check "the documentation check fails on a wrong tools/ path (exit code $status)" test "$status" -eq 1
check "the documentation check names the tools/ path: $(cat "$work/out")" \
    grep -q "README.md:1: path tools/nonesuch.py is not there" "$work/out"
check "the documentation check passes the true tools/ path: $(tail -n 1 "$work/out")" grep -qx "2 passed, 1 failed" "$work/out"
checks_summary
