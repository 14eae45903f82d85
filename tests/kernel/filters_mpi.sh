#!/bin/sh
# filters_mpi.sh MPIEXEC DRIVER FIXTURE-DIR WORK-DIR
# Two tasks sample their own partition files (records 1-5 and 6-10) with
# the range 2 to 3 over two passes; each task lists its records.
set -u
mpiexec=$1
driver=$2
fixtures=$3
work=$4
rm -rf "$work"
mkdir -p "$work/tests/kernel"
cp -r "$fixtures" "$work/tests/kernel/filters"
cd "$work" || exit 2
timeout -k 10 60 "$mpiexec" -n 2 "$driver" --sample range:2:3 --lookaside --passes 2 --out listing \
    tests/kernel/filters/tenp.par
rc=$?
# 1: the look-aside buffer warns that the size is known only once open.
[ "$rc" -le 1 ] || { echo "the run ended with $rc"; exit 1; }
fail=0
for task in 0 1; do
    file=listing
    [ "$task" = 0 ] || file=listing.I$task
    cut -f1 "$file" | grep -E '^[0-9]+$' | tr '\n' ' ' > got.$task
done
[ "$(cat got.0)" = "2 3 2 3 " ] || { echo "task 0: $(cat got.0)"; fail=1; }
[ "$(cat got.1)" = "7 8 7 8 " ] || { echo "task 1: $(cat got.1)"; fail=1; }
[ "$(ls | grep -c '^LB')" = 0 ] || { echo "buffer files left"; fail=1; }
exit $fail
