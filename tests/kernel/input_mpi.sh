#!/bin/sh
# input_mpi.sh MPIEXEC DRIVER MPI-DRIVER CASE-DIR WORK-DIR
# Two tasks read their own partition files (data.I0, data.I1): the listings
# of the tasks, joined in rank order, equal the serial listing over data.
# A task without a second partition file reads only its first. Task 0 writes
# the plain-named one-record files and an output-parameter file listing the
# largest file count; a task whose output cannot be created makes both
# tasks fail and leaves no output-parameter file.
set -u
mpiexec=$1
driver=$2
driverp=$3
dir=$4
work=$5
fail() { echo "FAIL: $*"; exit 1; }
. "$ZYR_SOURCE_DIR/tests/support/task_output.sh"
rm -rf "$work"
mkdir -p "$work/serial" "$work/mpi" "$work/more" "$work/blocked"
for d in serial mpi more blocked; do
    cp "$dir/data" "$dir/data.I0" "$dir/data.I1" "$dir/more.I0" "$work/$d/"
done

cd "$work/serial" || exit 2
"$driver" "$dir/mpi.src" > serial.lst 2> serial.err || fail "serial run: $(cat serial.err)"

# Records are 13 bytes long (ID 3, NAME 6, ABSID 3, line end): a limit of
# 26 bytes makes task 1 start a second file after two records.
cd "$work/mpi" || exit 2
"$mpiexec" -n 2 "$driverp" -o listing -maxfile 26 "$dir/mpi.src" 2> mpi.err || fail "mpi run: $(cat mpi.err)"
cat listing.I0 listing.I1 > joined.lst
diff -u "$work/serial/serial.lst" joined.lst || fail "joined listings differ from the serial listing"
for f in out.dat.I0 out.dat.I1 out.dat.1.I1 out.dat out.dat.1 out.par; do
    [ -f "$f" ] || fail "$f is missing"
done
[ -f out.dat.1.I0 ] && fail "task 0 wrote a second file"
[ "$(wc -l < out.dat)" = 1 ] || fail "out.dat holds more than one record"
[ "$(wc -l < out.dat.1)" = 1 ] || fail "out.dat.1 holds more than one record"
cmp out.dat out.dat.1 || fail "the plain-named files differ"
head -c 13 out.dat.I0 | cmp - out.dat || fail "the plain-named file does not hold task 0's first record"
sed -n '4,6p' out.par > files.txt
printf '2\nout.dat\nout.dat.1\n' | cmp - files.txt || fail "out.par does not list both files: $(cat files.txt)"

cd "$work/more" || exit 2
"$mpiexec" -n 2 "$driverp" -o listing "$dir/mpi_more.src" 2> more.err || fail "more run: $(cat more.err)"
printf '1\talpha\n5\teps\n' | cmp - listing.I0 || fail "task 0 did not read both its files"
printf '2\tbeta\n-3\tgamma\n4\tdelta\n' | cmp - listing.I1 || fail "task 1 did not read its one file"

cd "$work/blocked" || exit 2
mkdir out.dat.I1
"$mpiexec" --output-filename "$work/blocked/io" -n 2 "$driverp" -o listing "$dir/mpi.src" \
    > blocked.out 2> blocked.err && fail "the blocked run succeeded"
once_on_each io 2 stderr 'exits with -2' || fail "not both tasks failed: $(cat blocked.err)"
[ -f out.par ] && fail "an output-parameter file was written"
[ -f out.dat ] && fail "a plain-named file was written"
echo ok
