#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every benchmark, and prints a short table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
bash "$root/scripts/setup.sh" "${build_packages[@]}" libbenchmark-dev libxcb-damage0-dev xvfb
runs=${RUNS:-21}

build=$root/build/bench
(cd "$root" && cmake --preset bench >/dev/null && cmake --build --preset bench >/dev/null)

echo "In process (Google Benchmark, offscreen platform):"
QT_LOGGING_RULES='*.warning=false' "$build/bench/MicroBench" --benchmark_min_time=0.5 2>/dev/null |
    awk '/^-+$/ {rule++; next} rule >= 2 {printf "  %-32s %12s %s\n", $1, $2, $3}'

source "$root/tests/lib/session.sh"
work=$session_work
start_xvfb

# brywen and the bare Qt baseline in turn, so that both see the same machine.
for _ in $(seq "$runs"); do
    echo "brywen $("$build/bench/launch" "$build/app/brywen" 2>/dev/null)"
    echo "baseline $("$build/bench/launch" "$build/bench/baseline" 2>/dev/null)"
done >"$work/runs"
median() { # program, column
    awk -v p="$1" -v c="$2" '$1 == p {print $c}' "$work/runs" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}
bad=$(awk '$4 != 0' "$work/runs" | wc -l)
[ "$bad" -eq 0 ] || { echo "$bad runs did not end with exit code 0"; exit 1; }

echo
echo "Whole process under Xvfb, median of $runs runs each, taken in turn:"
printf '  %-30s %10s %10s %7s %7s\n' "" brywen baseline ratio goal
for row in "start to mapped and painted (ms):2:1.10" "peak resident size (KiB):3:1.10"; do
    IFS=: read -r name column goal <<<"$row"
    a=$(median brywen "$column")
    b=$(median baseline "$column")
    printf '  %-30s %10s %10s %7.3f %7s\n' "$name" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN {print a / b}')" "$goal"
done

# ---------------------------------------------------------------------------------------------
# Windows: brywen.exe and a bare Win32 baseline (bench/win32) under Wine, on the same Xvfb with
# no window manager, started in turn by the same launcher from spawn to first paint.
bash "$root/scripts/setup.sh" g++-mingw-w64-x86-64-posix wine64
toolchain=$root/cmake/mingw-w64-x86_64.cmake
windows=$root/build/bench-windows
cmake -S "$root" -B "$windows/brywen" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF >/dev/null
cmake --build "$windows/brywen" -j2 >/dev/null
cmake -S "$root/bench/win32" -B "$windows/baseline" -G Ninja --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$windows/baseline" -j2 >/dev/null

source "$root/tests/lib/wine.sh"
# One server and one wineboot for every run, so that no run pays for setting up the prefix.
start_wine persistent
# One timed start. Now and then a start under Wine never shows its window to the launcher:
# such a start is ended and tried again, and counted in the table.
start() { # program
    local out
    for _ in 1 2 3; do
        if out=$(timeout 60 "$build/bench/launch" /usr/lib/wine/wine64 "$1" 2>/dev/null); then
            echo "$out"
            return 0
        fi
        pkill -f "$(basename "$1")" || true
        echo "$1" >>"$work/retries" # start runs in a subshell: counted in a file
    done
    return 1
}
# A first start of each, not counted: the prefix's first font and library look-ups.
start "$windows/brywen/app/brywen.exe" >/dev/null
start "$windows/baseline/baseline.exe" >/dev/null
for _ in $(seq "$runs"); do
    echo "brywen $(start "$windows/brywen/app/brywen.exe")"
    echo "baseline $(start "$windows/baseline/baseline.exe")"
done >"$work/windows-runs"
windows_median() { # program, column
    awk -v p="$1" -v c="$2" '$1 == p {print $c}' "$work/windows-runs" | sort -n |
        awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}
bad=$(awk '$4 != 0' "$work/windows-runs" | wc -l)
[ "$bad" -eq 0 ] || { echo "$bad Windows runs did not end with exit code 0"; exit 1; }

echo
echo "Windows, whole process under Wine (wine64 and the program), median of $runs runs each, taken in turn:"
retries=0
[ ! -f "$work/retries" ] || retries=$(wc -l <"$work/retries")
[ "$retries" -eq 0 ] || echo "  ($retries starts showed no window within 60 s and were tried again)"
printf '  %-30s %10s %10s %7s %7s\n' "" brywen baseline ratio goal
for row in "start to mapped and painted (ms):2:1.10" "peak resident size (KiB):3:1.10"; do
    IFS=: read -r name column goal <<<"$row"
    a=$(windows_median brywen "$column")
    b=$(windows_median baseline "$column")
    printf '  %-30s %10s %10s %7.3f %7s\n' "$name" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN {print a / b}')" "$goal"
done
for program in "$windows/brywen/app/brywen.exe" "$windows/baseline/baseline.exe"; do
    x86_64-w64-mingw32-strip -o "$work/stripped.exe" "$program"
    printf '  %-30s %10s\n' "stripped $(basename "$program") (KiB)" "$(($(stat -c %s "$work/stripped.exe") / 1024))"
done
