#!/bin/sh
# A call of the task network that fails in two threads of one task at once
# (dmpi_check failcall, 3 tasks) ends the job, every time: the task reports
# message 2234 once and the job exits with the error's class (a send to a
# task that does not exist: MPI_ERR_RANK), never on a signal and never 0.
# The library's own handler, entered by both threads together, crashed the
# task now and then, so the job runs several times.
# Usage: dmpi_failcall.sh <mpiexec> <driver> <work dir>
set -u
mpiexec=$1
driver=$2
work=$3
. "$(dirname "$0")/../support/task_output.sh"
. "$(dirname "$0")/../support/crashes.sh"
crash_watch
fail=0
rm -rf "$work"
mkdir -p "$work"
for run in 1 2 3 4 5 6 7 8; do
    out=$work/run$run
    mkdir "$out"
    (cd "$out" && timeout -k 10 120 "$mpiexec" -n 3 --output-filename "$out/tasks" "$driver" \
        failcall >"$out.out" 2>&1)
    rc=$?
    if [ "$rc" -ne 6 ]; then
        echo "FAILED: run $run exits $rc, not 6 (MPI_ERR_RANK; 124 or 137: past the bound)"
        tail -5 "$out.out"
        crash_report "$out" "$out.out"
        fail=1
        continue
    fi
    if cat "$out.out" "$out"/tasks/1/rank.*/std* 2>/dev/null |
        grep -q 'Process received signal\|exited on signal'; then
        echo "FAILED: run $run: a task died on a signal"
        crash_report "$out" "$out.out" "$out"/tasks/1/rank.*/stderr
        fail=1
        continue
    fi
    f=$(task_file "$out/tasks" 3 1 stderr)
    n=$(grep -c '^2234 Task 1 on host .*: a call of the task network failed' "$f" 2>/dev/null)
    if [ "$n" != 1 ]; then
        echo "FAILED: run $run: task 1 reports 2234 ${n:-0} times, not once:"
        cat "$f" 2>/dev/null
        fail=1
    fi
done
[ $fail = 0 ] && echo "8 runs ended with code 6 and message 2234"
exit $fail
