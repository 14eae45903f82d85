#!/bin/sh
# stats_exchange_fail.sh MPIEXEC DRIVER FIXTURES OUTDIR
# Task 1 of four cannot build its buffer: every task must report the failed
# exchange with both patterns, and the run must end with a non-zero code.
set -u
mpiexec=$1
driver=$2
fixtures=$3
out=$4
rm -rf "$out"
mkdir -p "$out"
"$mpiexec" -n 4 "$driver" fail "$fixtures" "$out" > "$out/stdout" 2>&1
rc=$?
cat "$out/stdout"
if [ "$rc" -eq 0 ]; then
    echo "stats_exchange_fail: the run ended with code 0" >&2
    exit 1
fi
failed=$(grep -c "exchange failed" "$out/stdout")
if [ "$failed" -ne 8 ]; then
    echo "stats_exchange_fail: $failed failed exchanges reported, 8 expected" >&2
    exit 1
fi
echo "stats_exchange_fail: every task saw both exchanges fail (exit code $rc)"
