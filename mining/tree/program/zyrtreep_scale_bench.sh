#!/bin/sh
# Scaling of the MPI tree program: trains on the same generated records with
# the serial zyrtree and with zyrtreep on 2, 4 and 8 tasks (each task reading its
# partition <data>.I<rank>, cut in rank order), checks that every run grows
# the serial tree, and prints wall and CPU times, the peak memory of every
# task and the serial/parallel ratios, best of REPS runs, with the machine's
# load average before each run. A final run on 4 uneven partitions (the last
# task holding 1,000 records) checks the tree once more.
# Run by hand; it is no test (times depend on the machine's load).
# Measured once at 10^6 records (best of 1, on a machine loaded by other
# work, load average 6 to 7 on 15 cores, so the figures say little): serial
# 63.5 s; 4 tasks 3.21 times as fast, 8 tasks 4.63 times. At 10^7 records
# with ZYR_BENCH_OPTS="-buf 2048" (best of 1, load average 5 from a build
# beside it): serial 393.6 s; 4 tasks 2.04 times, 8 tasks 2.96 times; peak
# memory 2.2 GiB serially, 1.0 to 1.4 GiB a task. Attribute-list entries
# hold 12 bytes for both kinds of tree (a regression keeps its targets once a
# record): serially at 10^6 records with "-buf 1024" the peak is 185 MiB,
# where entries of 16 bytes for classification too took 225 MiB (best of 1).
#
# Usage: mining/tree/zyrtreep_scale_bench.sh [BINDIR] [RECORDS] [REPS]
#   BINDIR   where zyrtree and zyrtreep are (default build/bin)
#   RECORDS  records to generate (default 1000000)
#   REPS     runs of every configuration (default 3)
# The data and the runs' files go to ${ZYR_BENCH_DIR:-/tmp/zyrtreep_scale};
# ZYR_BENCH_OPTS adds options to every run (e.g. "-buf 1024": a memory budget
# that keeps the attribute lists in memory; the default budget of 64 MiB
# keeps those of 10^6 records on disk; 10^7 records need more than it for
# the class list, e.g. "-buf 256"). ZYR_BENCH_TASKS lists the task counts of
# the even runs (default "2 4 8"); ZYR_BENCH_UNEVEN=0 leaves the uneven run
# out.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../.." && pwd)
bin=$(cd "${1:-$src/build/bin}" && pwd)
records=${2:-1000000}
reps=${3:-3}
dir=${ZYR_BENCH_DIR:-/tmp/zyrtreep_scale}
mkdir -p "$dir"
data=$dir/scale$records.dat

# Five continuous and three categorical attributes and a class of three
# values that depends on some of them, with 10% of the labels drawn at
# random so that the tree grows deep before pruning. Fixed seed.
if [ ! -s "$data" ]; then
    python3 - "$data" "$records" <<'EOF'
import random, sys
path, n = sys.argv[1], int(sys.argv[2])
rng = random.Random(84084)
colours = ["red", "green", "blue", "grey"]
kinds = ["k%02d" % i for i in range(12)]
with open(path + ".tmp", "w") as f:
    for _ in range(n):
        n1 = rng.randrange(1000000) / 1e6
        n2 = rng.randrange(1000)
        n3 = round(rng.gauss(0.0, 1.0), 3)
        n4 = rng.randrange(10000) / 100.0
        n5 = rng.randrange(100000) / 1e3
        c1 = rng.choice(colours)
        c2 = rng.choice(kinds)
        c3 = rng.choice("xyz")
        k = 0 if n1 < 0.3 else (1 if n1 < 0.7 else 2)
        if c1 in ("red", "blue") and n2 > 600:
            k = (k + 1) % 3
        if c2 in ("k03", "k07", "k10") and n3 > 0.5:
            k = (k + 2) % 3
        if n4 < 10.0:
            k = 0
        if rng.random() < 0.1:
            k = rng.randrange(3)
        f.write("%8.6f %4d %9.3f %6.2f %7.3f %-5s %-3s %s %-3s\n"
                % (n1, n2, n3, n4, n5, c1, c2, c3, ["lo", "mid", "hi"][k]))
import os
os.rename(path + ".tmp", path)
EOF
fi

# par FILE RUNDIR DATA: the training parameter file of a run.
par() {
    cat >"$1" <<EOF
Version   6.0
TB-Version  6.1.0
settings-name
Scale benchmark
algorithm tree-classification
message-file $2/run.err
last-message-file $2/run.lst
trace-file $2/run.trc
trace-level 0
status-file $2/run.sts
mining-class-type 7
value-mappings 0
discretizations 0
name-mappings 0
data-source
Scale
datatype UVXFILE
datafiles 1
$3
recllen 60
datafields 9
n1
cont single 1 1 8
n2
cont single 1 10 13
n3
cont single 1 15 23
n4
cont single 1 25 30
n5
cont single 1 32 38
c1
cat single 1 40 44
c2
cat single 1 46 48
c3
cat single 1 50 50
class
cat single 1 52 54
computed-fields 0
record-filter-disjunctions 0
use-mode training
input-fields 8
n1
n2
n3
n4
n5
c1
c2
c3
class-field class
output-fields 0
result-file $2/run.res
treetype pruned-tree
produce-distribution 1
produce-unpruned-tree 1
max-tree-depths 0
purity 0
min-nb-records-per-node 0
attribute-weights 0
EOF
}

# cut_uneven FILE N DIR SMALL: N pieces in rank order, the last of SMALL
# records, the others sharing the rest.
cut_uneven() {
    total=$(wc -l <"$1")
    awk -v n="$2" -v small="$4" -v total="$total" -v base="$3/$(basename "$1")" '
    BEGIN { share = int((total - small) / (n - 1)); task = 0; left = share }
    { while (left == 0 && task < n - 1) { task++; left = (task == n - 1) ? small : share }
      print > (base ".I" task); left-- }' "$1"
}

. "$src/tests/support/timed_run.sh"

# run NAME TASKS PARTS: one run; prints "wall cpu rss1,rss2,... load" and
# keeps the result body in $dir/NAME.tree.
run() {
    rd=$dir/$1
    rm -rf "$rd"
    mkdir -p "$rd"
    if [ "$2" -eq 0 ]; then
        par "$rd/run.par" "$rd" "$data"
    else
        if [ "$3" = even ]; then
            sh "$src/tests/tree/cut-partitions" "$data" "$2" "$rd"
        else
            cut_uneven "$data" "$2" "$rd" 1000
        fi
        par "$rd/run.par" "$rd" "$rd/$(basename "$data")"
    fi
    if [ "$2" -eq 0 ]; then
        line=$(timed_run "$rd" 0 "$bin/zyrtree" -par "$rd/run.par" ${ZYR_BENCH_OPTS:-})
    else
        line=$(timed_run "$rd" "$2" "$bin/zyrtreep" -par "$rd/run.par" -paraQuiet ${ZYR_BENCH_OPTS:-})
    fi || {
        echo "run $1 failed with status $?:" >&2
        tail -n 5 "$rd/out" "$rd/run.err" >&2 || true
        exit 1
    }
    grep -v '^Command Line:' "$rd/run.res" >"$dir/$1.tree"
    echo "$line"
}

# best NAME TASKS PARTS: the run of least wall time out of REPS.
best() {
    b=""
    i=0
    while [ $i -lt "$reps" ]; do
        r=$(run "$1" "$2" "$3")
        echo "  $1 run $((i + 1)): wall $(echo "$r" | cut -d' ' -f1) s" >&2
        if [ -z "$b" ] || [ "$(echo "$r $b" | awk '{ print ($1 < $5) }')" = 1 ]; then
            b=$r
        fi
        i=$((i + 1))
    done
    echo "$b"
}

echo "records $records, best of $reps, $(nproc) cores, options '${ZYR_BENCH_OPTS:-}', data $data"
serial=$(best serial 0 even)
tasks=${ZYR_BENCH_TASKS:-2 4 8}
runs=""
for n in $tasks; do
    eval "np$n=\$(best np$n $n even)"
    runs="$runs np$n"
done
if [ "${ZYR_BENCH_UNEVEN:-1}" != 0 ]; then
    uneven4=$(run uneven4 4 uneven)
    runs="$runs uneven4"
fi
same=yes
for r in $runs; do
    if ! cmp -s "$dir/serial.tree" "$dir/$r.tree"; then
        echo "DIFFERENT TREE: $r (see $dir/serial.tree and $dir/$r.tree)"
        same=no
    fi
done
sw=$(echo "$serial" | cut -d' ' -f1)
printf '%-22s %8s %8s %8s %6s  %s\n' run wall/s cpu/s ratio load "peak RSS per task/MiB"
# show LINE: the table row of one run, named $name.
show() {
    set -- $1
    printf '%-22s %8s %8s %8s %6s  %s\n' "$name" "$1" "$2" \
        "$(echo "$sw $1" | awk '{ printf "%.2fx", $1 / $2 }')" "$4" "$3"
}
name=serial
show "$serial"
for r in $runs; do
    case $r in
    uneven4) name="4 uneven (once)" ;;
    *) name="${r#np} tasks" ;;
    esac
    eval "line=\$$r"
    show "$line"
done
echo "trees identical to serial: $same"
[ "$same" = yes ]
