#!/bin/sh
# Runs one failure case of tree_mpi_check as a job of two tasks and checks
# that the job ends with a non-zero status and that the failing task (1)
# reported the failure's message.
#     tree_abort_check.sh <mpiexec> <tree_mpi_check> <work dir> <case>
set -u
mpiexec=$1
prog=$2
work=$3
case=$4

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

case $case in
collect) message=8516 ;;
matrix) message=8507 ;;
memory) message=8505 ;;
setbuffer) message=8518 ;;
probe) message=8524 ;;
*) echo "unknown case $case" >&2; exit 1 ;;
esac

"$mpiexec" -n 2 "$prog" -paraQuiet "--abort=$case" >out.txt 2>err.txt
rc=$?
if [ "$rc" = 0 ]; then
    echo "FAIL ($case): the job ended with status 0" >&2
    cat err.txt >&2
    exit 1
fi
# A damaged record that every task receives is reported by whichever task
# reads it first; the job's end may stop the others before they write.
files=messages.1.txt
[ "$case" = setbuffer ] && files="messages.0.txt messages.1.txt"
if ! cat $files 2>/dev/null | grep -q "^$message "; then
    echo "FAIL ($case): no message $message from task 1" >&2
    cat messages.*.txt err.txt >&2
    exit 1
fi
# An agreed failure: every task reports it.
if [ "$case" = probe ]; then
    for f in messages.0.txt messages.1.txt; do
        if ! grep -q "^$message " "$f" 2>/dev/null; then
            echo "FAIL ($case): no message $message in $f" >&2
            exit 1
        fi
    done
fi
echo "$case: status $rc, message $message"
