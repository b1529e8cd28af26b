#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every benchmark, and prints a short table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: [RUNS=N] bash bench/run.sh
Builds the benchmarks (the bench preset) and prints, as a table: the calculation, the
conversion and the error box in process, then the start-up and peak memory of brywen against
a bare Qt program under Xvfb, and of brywen.exe against a bare Win32 program under Wine;
RUNS starts of each (21 unless set)."
options=()
source "$root/scripts/options.sh"
parse_options "$@"
[ "${#arguments[@]}" -eq 0 ] || { echo "run.sh: takes no arguments" >&2; echo "$usage" >&2; exit 2; }
source "$root/scripts/packages.sh"
bash "$root/scripts/setup.sh" "${build_packages[@]}" libbenchmark-dev libxcb-damage0-dev xvfb
runs=${RUNS:-21}

build=$root/build/bench
(cd "$root" && cmake --preset bench >/dev/null && cmake --build --preset bench "${build_jobs[@]}" >/dev/null)

echo "In process (Google Benchmark, offscreen platform):"
QT_LOGGING_RULES='*.warning=false' "$build/bench/MicroBench" --benchmark_min_time=0.5 2>/dev/null |
    awk '/^-+$/ {rule++; next} rule >= 2 {printf "  %-32s %12s %s\n", $1, $2, $3}'

source "$root/tests/lib/session.sh"
work=$session_work
start_xvfb

# A first start, not counted, with a window of the launcher's own mapped and painted first: it
# succeeds only if the launcher passes that window over and closes brywen's.
"$build/bench/launch" --stray "$build/app/brywen" >/dev/null 2>&1 ||
    { echo "brywen: no start with a window of another program mapped first"; exit 1; }

# brywen and the bare Qt baseline in turn, so that both see the same machine.
for _ in $(seq "$runs"); do
    echo "brywen $("$build/bench/launch" "$build/app/brywen" 2>/dev/null)"
    echo "baseline $("$build/bench/launch" "$build/bench/baseline" 2>/dev/null)"
done >"$work/runs"

# The medians of a file of runs ("program milliseconds KiB status" a line), as a table of
# brywen against the baseline; every run must have ended with exit code 0.
report() { # file, title
    median() { # program, column
        awk -v p="$1" -v c="$2" '$1 == p {print $c}' "$runs_file" | sort -n |
            awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
    }
    local runs_file=$1 bad
    bad=$(awk '$4 != 0' "$runs_file" | wc -l)
    [ "$bad" -eq 0 ] || { echo "$bad runs did not end with exit code 0"; exit 1; }
    echo
    echo "$2, median of $runs runs each, taken in turn:"
    printf '  %-30s %10s %10s %7s %7s\n' "" brywen baseline ratio goal
    for row in "start to mapped and painted (ms):2:1.10" "peak resident size (KiB):3:1.10"; do
        IFS=: read -r name column goal <<<"$row"
        a=$(median brywen "$column")
        b=$(median baseline "$column")
        printf '  %-30s %10s %10s %7.3f %7s\n' "$name" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN {print a / b}')" "$goal"
    done
}
report "$work/runs" "Whole process under Xvfb"

# ---------------------------------------------------------------------------------------------
# Windows: brywen.exe and a bare Win32 baseline (bench/win32) under Wine, on the same Xvfb with
# no window manager, started in turn by the same launcher from spawn to first paint.
bash "$root/scripts/setup.sh" g++-mingw-w64-x86-64-posix wine64
toolchain=$root/cmake/mingw-w64-x86_64.cmake
windows=$root/build/bench-windows
(cd "$root" && cmake --preset windows -B "$windows/brywen" -DBUILD_TESTING=OFF >/dev/null)
cmake --build "$windows/brywen" -j "${BRYWEN_JOBS:-2}" >/dev/null
cmake -S "$root/bench/win32" -B "$windows/baseline" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$windows/baseline" -j "${BRYWEN_JOBS:-2}" >/dev/null

source "$root/tests/lib/wine-prefix.sh"
# One server and one wineboot for every run, so that no run pays for setting up the prefix.
start_wine persistent
# One timed start. A start that fails (the launcher ends it, and what it started, itself) is
# tried again, and counted in the table.
start() { # program [launcher option]
    local out
    for _ in 1 2 3; do
        if out=$("$build/bench/launch" "${@:2}" "$wine" "$1" 2>/dev/null); then
            echo "$out"
            return 0
        fi
        echo "$1" >>"$work/retries" # start runs in a subshell: counted in a file
    done
    return 1
}
# A first start of each, not counted: the prefix's first font and library look-ups; with a
# window of the launcher's own mapped first, as above.
for program in "$windows/brywen/app/brywen.exe" "$windows/baseline/baseline.exe"; do
    start "$program" --stray >/dev/null ||
        { echo "$(basename "$program"): no start with a window of another program mapped first"; exit 1; }
done
for _ in $(seq "$runs"); do
    echo "brywen $(start "$windows/brywen/app/brywen.exe")"
    echo "baseline $(start "$windows/baseline/baseline.exe")"
done >"$work/windows-runs"
report "$work/windows-runs" "Windows, whole process under Wine (wine64 and the program)"
[ ! -f "$work/retries" ] ||
    echo "  ($(wc -l <"$work/retries") starts showed no window of their own, or did not end, within 60 s and were tried again)"
for program in "$windows/brywen/app/brywen.exe" "$windows/baseline/baseline.exe"; do
    x86_64-w64-mingw32-strip -o "$work/stripped.exe" "$program"
    printf '  %-30s %10s\n' "stripped $(basename "$program") (KiB)" "$(($(stat -c %s "$work/stripped.exe") / 1024))"
done
bash "$root/bench/web/run.sh" # the page in headless Chromium
