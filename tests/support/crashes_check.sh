#!/usr/bin/env bash
# The crash report of the MPI test scripts: a job of two tasks in which
# task 1 dies on SIGSEGV leaves, in what the script prints, the launcher's
# line naming the task and a backtrace from the task's core file.
#   crashes_check.sh MPIEXEC
set -u
MPIEXEC=$1
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
. "$(dirname "$0")/crashes.sh"
crash_watch
cd "$T" || exit 2
timeout -k 10 120 "$MPIEXEC" -n 2 sh -c \
    '[ "$OMPI_COMM_WORLD_RANK" = 1 ] && kill -SEGV $$; exit 0' >job.out 2>&1
rc=$?
crash_report "$T" job.out >report.txt
cat report.txt
fail=0
((rc != 0 && rc != 124 && rc != 137)) || { echo "FAILED: the job exits $rc"; fail=1; }
grep -q 'rank 1 .*exited on signal 11' report.txt || { echo "FAILED: no line naming task 1"; fail=1; }
if [ "$(ulimit -c)" = unlimited ] && [ "$(cat /proc/sys/kernel/core_pattern)" = core ] &&
    command -v gdb >/dev/null; then
    grep -q 'Program terminated with signal SIGSEGV' report.txt ||
        { echo "FAILED: no backtrace of the core file"; fail=1; }
else
    echo "(no backtrace here: core pattern $(cat /proc/sys/kernel/core_pattern), gdb" \
        "$(command -v gdb || echo missing))"
fi
exit $fail
