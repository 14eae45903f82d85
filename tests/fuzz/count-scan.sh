#!/usr/bin/env bash
# Runs a reader's fuzz target over the damaged copies of its corpus that
# count_variants.py writes (every integer among the first three words of a
# line at 10^9 and at 2^63-1), each once: with libFuzzer under the
# sanitizers and their allocation limit, or through the replay driver.
# Usage: count-scan.sh BINARY CORPUS WORK PYTHON [libfuzzer MALLOC_MB RSS_MB]
set -euo pipefail
bin=$(realpath "$1") corpus=$(realpath "$2") work=$(realpath -m "$3") python=$4
rm -rf "$work"
mkdir -p "$work/variants"
"$python" "$(dirname "$0")/count_variants.py" "$corpus" "$work/variants"
cd "$work"
if [[ ${5:-} != libfuzzer ]]; then
    exec "$bin" "$work/variants"
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
if [[ -x /usr/lib/llvm-15/bin/llvm-symbolizer ]]; then
    export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-15/bin/llvm-symbolizer}
fi
# -runs=0: the inputs are run once each and nothing new is tried.
exec "$bin" -runs=0 -detect_leaks=0 -malloc_limit_mb="$6" -rss_limit_mb="$7" -timeout=20 \
    -max_len=4096 -artifact_prefix="$work/" "$work/variants"
