#!/bin/sh
# params_mpi.sh MPIEXEC DRIVER FIXTURE-DIR WORK-DIR
# Three tasks read mpi.par: each writes its own listing, message and status
# files, and only task 0 holds the settings text. Without the settings file
# every task ends with 254 (task 0 reports 2495) instead of waiting for the
# others.
set -u
mpiexec=$1
driver=$2
fixtures=$3
work=$4
rm -rf "$work"
mkdir -p "$work/tests/kernel"
cp -r "$fixtures" "$work/tests/kernel/params"
cd "$work" || exit 1
fail=0

run() {
    rm -f exit.*
    timeout -k 10 60 "$mpiexec" -n 3 sh -c '"$0" demo-clustering tests/kernel/params/mpi.par show.out
        echo $? > exit.$OMPI_COMM_WORLD_RANK' "$driver"
    for task in 0 1 2; do
        if [ "$(cat exit.$task 2>/dev/null)" != "$1" ]; then
            echo "task $task ended with '$(cat exit.$task 2>/dev/null)', expected $1"
            fail=1
        fi
    done
}

run 0
for f in run.msg run.msg.I1 run.msg.I2 run.sts run.sts.I1 run.sts.I2 show.out show.out.I1 \
    show.out.I2; do
    [ -f "$f" ] || { echo "missing $f"; fail=1; }
done
grep -qx 'MiningSettings:        settings of the parallel run' show.out ||
    { echo "task 0 lacks the settings text"; fail=1; }
for task in 1 2; do
    grep -qx 'MiningSettings:        ' show.out.I$task ||
        { echo "task $task shows a settings text"; fail=1; }
    grep -qx "Error message file:  run.msg.I$task" show.out.I$task ||
        { echo "task $task does not name its own message file"; fail=1; }
done
grep -qx 'Error message file:  run.msg' show.out || { echo "task 0 renamed its file"; fail=1; }

rm -f tests/kernel/params/mpi.set
run 254
head -1 run.lst | grep -q '^2495 ' || { echo "task 0 does not report 2495:"; cat run.lst; fail=1; }
exit $fail
