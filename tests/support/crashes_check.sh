#!/usr/bin/env bash
# The crash report of the MPI test scripts: a job of two MPI tasks in which
# task 1 dies on SIGSEGV (zyrt_crash_task) leaves, in what the script
# prints, the launcher's line naming the task and a backtrace from the
# task's core file that names the function that crashed. The tasks are MPI
# tasks, as in the scripts: the launcher names a task that died on a signal
# only once the tasks have joined the job (a task that ends before that is
# counted as a non-zero exit, without its rank).
#   crashes_check.sh LAUNCHER PROGRAM   (LAUNCHER: mpiexec or tmrun)
set -u
MPIEXEC=$1
PROGRAM=$2
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
. "$(dirname "$0")/crashes.sh"
crash_watch
cd "$T" || exit 2
timeout -k 10 120 "$MPIEXEC" -np 2 "$PROGRAM" >job.out 2>&1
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
    grep -q '^#[0-9].*crashingTask' report.txt ||
        { echo "FAILED: the backtrace does not name the function that crashed"; fail=1; }
else
    echo "(no backtrace here: core pattern $(cat /proc/sys/kernel/core_pattern), gdb" \
        "$(command -v gdb || echo missing))"
fi
exit $fail
