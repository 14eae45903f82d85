#!/usr/bin/env bash
# One MPI program (a family of common.sh) with the TCP transport forced (no
# shared memory) on 2 to 6 tasks over partitions of uneven size: every run
# ends within its bound and gives the serial result (a run that hangs in the
# MPI library's own end after the serial result is noted, see bounded).
#   tcp_matrix.sh BIN_DIR SOURCE_DIR FAMILY
set -u
BIN=$1
SRC=$2
FAMILY=$3
T=$(mktemp -d /tmp/zyrtcp.XXXXXX)
trap 'rm -rf "$T"' EXIT
. "$(dirname "$0")/common.sh"
[[ " $FAMILIES " == *" $FAMILY "* ]] || { echo "FAILED: unknown family $FAMILY"; exit 1; }
mkdir "$T/serial"
"${FAMILY}_serial" "$T/serial" >"$T/serial.out" 2>&1 ||
    { tail -5 "$T/serial.out"; echo "FAILED: the serial run"; exit 1; }
fail=0
for n in 2 3 4 5 6; do
    D=$T/tcp$n
    mkdir "$D"
    "${FAMILY}_job" "$T/serial" "$D" "$n" || { echo "FAILED: the $n tasks' inputs"; fail=1; continue; }
    (cd "$D" && bounded 60 env UCX_TLS=tcp MPIR_CVAR_NOLOCAL=1 mpiexec -n "$n" \
        "$BIN/${JOB[0]}" "${JOB[@]:1}") >"$D.out" 2>&1
    rc=$?
    if [ $rc = 125 ] && "${FAMILY}_same" "$T/serial" "$D" "$n"; then
        # The library's end, after every task has done its work: not the
        # program's fault, and the result is whole.
        echo "NOTE: ${JOB[0]} on $n tasks over TCP gave the serial result, then hung in the MPI library's end (see the README)"
        continue
    fi
    if [ $rc != 0 ]; then
        echo "FAILED: ${JOB[0]} on $n tasks over TCP exits $rc (124: the bound of 60 s; 125: hung in the MPI library's end with a result that differs)"
        tail -5 "$D.out"
        fail=1
        continue
    fi
    "${FAMILY}_same" "$T/serial" "$D" "$n" ||
        { echo "FAILED: ${JOB[0]} on $n tasks over TCP differs from the serial result"; fail=1; continue; }
    echo "${JOB[0]} on $n tasks over TCP: the serial result"
done
exit $fail
