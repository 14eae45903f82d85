#!/usr/bin/env bash
# One MPI program (a family of common.sh) through tmrun with the TCP
# transport forced (no shared memory) over partitions of uneven size: on 2
# to 5 tasks once and on 6 tasks ten times (more tasks than a loaded
# machine has free cores); every run ends within its bound with exit 0 and
# gives the serial result.
#   tcp_matrix.sh BIN_DIR SOURCE_DIR FAMILY
set -u
BIN=$1
SRC=$2
FAMILY=$3
T=$(mktemp -d /tmp/zyrtcp.XXXXXX)
trap 'rm -rf "$T"' EXIT
. "$(dirname "$0")/common.sh"
. "$SRC/tests/support/crashes.sh"
crash_watch
[[ " $FAMILIES " == *" $FAMILY "* ]] || { echo "FAILED: unknown family $FAMILY"; exit 1; }
mkdir "$T/serial"
"${FAMILY}_serial" "$T/serial" >"$T/serial.out" 2>&1 ||
    { tail -5 "$T/serial.out"; echo "FAILED: the serial run"; exit 1; }
export OMPI_MCA_btl=self,tcp
fail=0
run=0
for n in 2 3 4 5 6 6 6 6 6 6 6 6 6 6; do
    D=$T/tcp$run
    run=$((run + 1))
    mkdir "$D"
    "${FAMILY}_job" "$T/serial" "$D" "$n" || { echo "FAILED: the $n tasks' inputs"; fail=1; continue; }
    (cd "$D" && bounded 60 "$BIN/tmrun" -np "$n" "$BIN/${JOB[0]}" "${JOB[@]:1}") >"$D.out" 2>&1
    rc=$?
    if [ $rc != 0 ]; then
        echo "FAILED: ${JOB[0]} on $n tasks over TCP exits $rc (124 or 137: past the bound of 60 s)"
        tail -5 "$D.out"
        crash_report "$D" "$D.out"
        fail=1
        continue
    fi
    "${FAMILY}_same" "$T/serial" "$D" "$n" ||
        { echo "FAILED: ${JOB[0]} on $n tasks over TCP differs from the serial result"; fail=1; continue; }
    echo "${JOB[0]} on $n tasks over TCP: the serial result"
    rm -rf "$D"
done
exit $fail
