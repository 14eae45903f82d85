#!/usr/bin/env bash
# zyrdescp with the TCP transport forced (no shared memory) on 2 to 6 tasks
# over partitions of uneven size: every run ends within its bound and gives
# the serial result.
#   tcp_matrix.sh BIN_DIR SOURCE_DIR
set -u
BIN=$1
SRC=$2
T=$(mktemp -d /tmp/zyrtcp.XXXXXX)
trap 'rm -rf "$T"' EXIT
fail=0
DATA=$SRC/tests/descstat/iris.dat
. "$(dirname "$0")/common.sh"
desc_params "$T/serial.par" "$DATA" "$T"
timeout 60 "$BIN/zyrdesc" "$T/serial.par" >/dev/null 2>&1 || { echo "FAILED: serial run"; exit 1; }
for n in 2 3 4 5 6; do
    # Task k gets a share that grows with k; task 0 the least.
    awk -v d="$T/p$n.dat" -v n="$n" '{
        w = NR % (n * (n + 1) / 2); k = 0; s = 1
        while (w >= s && k < n - 1) { w -= s; k++; s++ }
        print > (d ".I" k) }' "$DATA"
    desc_params "$T/tcp$n.par" "$T/p$n.dat" "$T"
    UCX_TLS=tcp MPIR_CVAR_NOLOCAL=1 timeout 60 mpiexec -n "$n" "$BIN/zyrdescp" "$T/tcp$n.par" \
        >"$T/tcp$n.out" 2>&1
    rc=$?
    if [ $rc != 0 ]; then
        echo "FAILED: $n tasks over TCP exit $rc (124: the bound of 60 s)"
        tail -5 "$T/tcp$n.out"
        fail=1
        continue
    fi
    same_result "$T" "tcp$n" serial || { echo "FAILED: $n tasks over TCP differ from the serial result"; fail=1; continue; }
    echo "$n tasks over TCP: the serial result"
done
exit $fail
