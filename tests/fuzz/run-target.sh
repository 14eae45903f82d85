#!/usr/bin/env bash
# Runs one libFuzzer target over its committed corpus and a bounded number
# of new inputs, with the memory limits of the suite. New inputs go to a
# scratch corpus in WORK (renewed each run), never into the source tree.
# Usage: run-target.sh BINARY CORPUS WORK RUNS RSS_MB MALLOC_MB [DATA]
# DATA: a directory whose contents the runs find in their working directory.
set -euo pipefail
bin=$(realpath "$1") corpus=$(realpath "$2") work=$(realpath -m "$3") runs=$4 rss=$5 malloc=$6
rm -rf "$work"
mkdir -p "$work/new"
if [[ -n "${7:-}" && -d "$7" ]]; then
    cp -R "$7"/. "$work"/
fi
cd "$work"
# Leaks are not what these runs look for (some readers keep what a refused
# file made until the process ends); crashes, hangs and large allocations are.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
if [[ -x /usr/lib/llvm-15/bin/llvm-symbolizer ]]; then
    export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-15/bin/llvm-symbolizer}
fi
exec "$bin" -detect_leaks=0 -runs="$runs" -rss_limit_mb="$rss" -malloc_limit_mb="$malloc" -timeout=20 \
    -max_len=4096 -artifact_prefix="$work/" -print_final_stats=1 "$work/new" "$corpus"
