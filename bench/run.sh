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
