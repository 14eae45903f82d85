#!/usr/bin/env bash
# Two tasks with networks of different sizes: the run must end non-zero and
# both tasks must have reported 4452.
# Usage: bpsync_mismatch.sh <zyrr_bpsync>
set -u
work=$(mktemp -d /tmp/zyrr-bpsync.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
if mpiexec -n 2 "$1" -mismatch > out 2>&1; then
    echo "the run ended with 0" >&2
    cat out >&2
    exit 1
fi
for t in 0 1; do
    grep -q '^4452 ' "bpsync.err.$t" || { echo "task $t: no 4452" >&2; cat out >&2; exit 1; }
done
exit 0
