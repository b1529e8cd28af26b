#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one fuzzer for a bounded time from the seed corpus, leaving the seeds as they are,
# and adds a line on how far it got to the summary file. Options after the fourth argument go
# to libFuzzer, after the defaults, which they override.
# Usage: run.sh FUZZER SEEDS SECONDS SUMMARY [OPTION...]
set -euo pipefail
fuzzer=$1 seeds=$2 seconds=$3 summary=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
# libFuzzer adds what it finds to the first folder: a scratch one.
"$fuzzer" -max_total_time="$seconds" -max_len=256 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$work/" "$@" "$work/corpus" "$seeds" 2>"$work/log" || {
    cat "$work/log"
    for crash in "$work"/crash-* "$work"/timeout-* "$work"/leak-*; do
        [ -e "$crash" ] && { echo "input:"; od -c "$crash" | head -20; }
    done
    exit 1
}
runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$work/log")
echo "$(basename "$fuzzer"): $runs executions in $seconds s, no finding" | tee -a "$summary"
