#!/bin/sh
# Runs the demo driver as 3 MPI tasks and shows what they produced: each
# task's received byte count, the three message files and task 0's status
# file. Fails unless every task received the whole data file.
# Usage: dmpi_demo_run.sh <mpiexec> <driver> <data file> <output dir>
set -u
mpiexec=$1
driver=$2
data=$3
out=$4
rm -rf "$out"
mkdir -p "$out"

echo "== Broadcast of $(basename "$data") over 3 tasks"
"$mpiexec" -n 3 "$driver" "$data" "$out" >"$out/counts" 2>"$out/stderr"
rc=$?
cat "$out/counts"
if [ "$rc" -ne 0 ]; then
    echo "demo: the tasks ended with code $rc" >&2
    cat "$out/stderr" >&2
    exit 1
fi
for t in 0 1 2; do
    if [ "$t" = 0 ]; then sfx=""; else sfx=".I$t"; fi
    echo "== Message file of task $t ($out/demo.msg$sfx)"
    cat "$out/demo.msg$sfx"
done
echo "== Status file of task 0 ($out/demo.sts)"
cat "$out/demo.sts"

size=$(wc -c <"$data" | tr -d ' ')
n=$(grep -c "^task [012] received $size bytes$" "$out/counts")
if [ "$n" -ne 3 ]; then
    echo "demo: expected 3 tasks to receive $size bytes, $n did" >&2
    exit 1
fi
echo "== Every task received all $size bytes"
