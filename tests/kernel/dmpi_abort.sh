#!/bin/sh
# Running out of memory on one of 3 MPI tasks stops the whole run: the
# kernel library registers its abort with the message service, so the other
# tasks, waiting at a barrier, do not hang. Task 1 records message 1003
# in its message and last-message files, and its registered temporaries
# are removed before the job ends.
# Usage: dmpi_abort.sh <mpiexec> <driver> <work dir>
set -u
mpiexec=$1
driver=$2
work=$3
fail=0
rm -rf "$work"
mkdir -p "$work"

"$mpiexec" -n 3 "$driver" abort "$work" 2>"$work/stderr"
rc=$?
if [ "$rc" -eq 0 ]; then
    echo "FAILED: the run ended with code 0"
    fail=1
fi
if [ "$(head -n 1 "$work/last.I1")" != "1003 -3 -1" ]; then
    echo "FAILED: task 1 last message: $(head -n 1 "$work/last.I1")"
    fail=1
fi
# The abort tears the job down, which may cut off the launcher's error
# stream: the task's own message file keeps the line.
if ! grep -q '^1003 (S) Unknown Component: ' "$work/msg.I1"; then
    echo "FAILED: no 1003 line in task 1's message file"
    cat "$work/msg.I1" "$work/stderr"
    fail=1
fi
# The failing task's registered temporaries went before the job ended.
for f in scratch.exit scratch.signal; do
    if [ -e "$work/$f" ]; then
        echo "FAILED: the abort left $f"
        fail=1
    fi
done
[ $fail = 0 ] && echo "run stopped on all tasks with code $rc"
exit $fail
