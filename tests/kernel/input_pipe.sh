#!/bin/sh
# input_pipe.sh DRIVER CASE-DIR WORK-DIR
# A pipe source runs its command again on every rewind; a named pipe read
# in several passes is copied once to a temporary "ZYR" file in the working
# directory, which is gone at exit and after SIGTERM; read in one pass it is
# read directly.
set -u
driver=$1
dir=$2
work=$3
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 2
cp "$dir/data" pipedata.dat

"$driver" -passes 2 "$dir/pipe.src" > pipe.lst 2> pipe.err || fail "pipe run: $(cat pipe.err)"
printf -- '--- pass 1\n' > expected.lst
sed -e 's/^ *//' -e 's/ \{1,\}/\t/' pipedata.dat >> expected.lst
printf -- '--- pass 2\n' >> expected.lst
sed -e 's/^ *//' -e 's/ \{1,\}/\t/' pipedata.dat >> expected.lst
diff -u expected.lst pipe.lst || fail "the two passes over the pipe differ"
[ "$(wc -l < counter.txt)" = 2 ] || fail "the command ran $(wc -l < counter.txt) times, not twice"

mkfifo fifo
cat pipedata.dat > fifo &
"$driver" -passes 3 -wd "$work" "$dir/fifo.src" > fifo.lst 2> fifo.err || fail "fifo run: $(cat fifo.err)"
wait
for p in 1 2 3; do
    printf -- '--- pass %s\n' "$p"
    sed -e 's/^ *//' -e 's/ \{1,\}/\t/' pipedata.dat
done > expected3.lst
diff -u expected3.lst fifo.lst || fail "the passes over the named pipe differ"
ls ZYR* > /dev/null 2>&1 && fail "the copy of the named pipe is left after the run"

cat pipedata.dat > fifo &
"$driver" -passes 2 -wd "$work" -hold held "$dir/fifo.src" > held.lst 2> held.err &
pid=$!
while [ ! -f held ]; do
    kill -0 "$pid" 2> /dev/null || fail "the driver ended before it held: $(cat held.err)"
    sleep 0.1
done
ls ZYR* > /dev/null 2>&1 || fail "no copy of the named pipe in the working directory"
kill -TERM "$pid"
wait "$pid"
wait
ls ZYR* > /dev/null 2>&1 && fail "the copy of the named pipe is left after SIGTERM"

cat pipedata.dat > fifo &
"$driver" -single "$dir/fifo.src" > single.lst 2> single.err || fail "single run: $(cat single.err)"
wait
grep -q 'input size -1' single.err || fail "a named pipe read once has an input size: $(cat single.err)"
echo ok
