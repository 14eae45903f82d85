#!/usr/bin/env bash
# Scaling benchmark of the clustering program: zyrdclus on one process and
# zyrdclusp on 2, 4 and 8 tasks train on the same generated records (fixed
# seed; categorical, discrete numeric and continuous fields, one
# supplementary field, an output field with cluster and score), and a
# 4-task run with one small partition. Prints per run the best wall time of
# the repetitions, the CPU time of all tasks, the peak resident memory of
# each task, the ratio to the serial run and the load average before the
# run. Run by hand, not by the test suite:
#
#   mining/democlus/zyrdclusp_scale_bench.sh [-n RECORDS] [-r REPEATS]
#       [-b BINDIR] [-d DIR] [-c REFDIR] [-s REFDIR]
#
#   -n  records (default 1000000)       -r  repetitions a run (default 3)
#   -b  directory of zyrdclus, zyrdclusp and zyrdclus_dump (default build/bin;
#       the libraries come from the lib directory beside it)
#   -d  work directory (default /tmp/zyrdclusp_scale_bench)
#   -s  keep each run's result and output records in REFDIR
#   -c  compare each run's result and output records with those kept in
#       REFDIR by an earlier -s, byte for byte (e.g. of the build before a
#       change); a difference fails the benchmark
#
# Every repetition of a run must give the same result file and output
# records as its first. The runs are paired: every repetition runs serial,
# 2, 4 and 8 tasks back to back, so that a busy machine slows them alike.
#
# Measured once at 10^6 records (one repetition, on a machine loaded by
# other work at about its 15 cores' count, so the figures say little):
# serial 56.3 s; 4 tasks 3.77 times as fast, 8 tasks 6.94 times. At 10^7
# records (one repetition, load 1 to 4): serial 690.9 s; 4 tasks 3.17 times
# as fast, 8 tasks 6.45 times, 4 tasks with one small partition 2.81 times.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
records=1000000
repeats=3
bin=$top/build/bin
work=/tmp/zyrdclusp_scale_bench
save=
check=
while getopts "n:r:b:d:s:c:" opt; do
    case $opt in
    n) records=$OPTARG ;;
    r) repeats=$OPTARG ;;
    b) bin=$(cd "$OPTARG" && pwd) ;;
    d) work=$OPTARG ;;
    s) save=$OPTARG ;;
    c) check=$OPTARG ;;
    *) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0" >&2; exit 2 ;;
    esac
done
for p in zyrdclus zyrdclusp zyrdclus_dump; do
    [ -x "$bin/$p" ] || { echo "no $bin/$p (build it first)" >&2; exit 2; }
done
# The libraries beside the programs (a copied build keeps its own).
if [ -d "$bin/../lib" ]; then
    export LD_LIBRARY_PATH=$(cd "$bin/../lib" && pwd)${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
fi
mkdir -p "$work"
work=$(cd "$work" && pwd)

# The records: six segments; a record of segment k takes in categorical
# field f the value (k + f) mod V with probability 0.8, else another; the
# discrete numeric fields lie around 2k and 9 - k, the continuous ones
# around per-segment means. Generated once per record count.
data=$work/records.$records.dat
fields=$work/records.fields
if [ ! -s "$data" ]; then
    echo "generating $records records in $data"
    /usr/bin/python3 - "$records" "$data.tmp" <<'EOF'
import random
import sys

n, path = int(sys.argv[1]), sys.argv[2]
rnd = random.Random(84020261229)
sizes = [4, 4, 6, 6, 8, 3]
letters = "abcdefgh"
means = [[3.0 * k + 1.5 * f for f in range(4)] for k in range(6)]
with open(path, "w") as out:
    for _ in range(n):
        k = rnd.randrange(6)
        row = []
        for f, v in enumerate(sizes):
            x = (k + f) % v
            if rnd.random() >= 0.8:
                x = rnd.choice([y for y in range(v) if y != x])
            row.append(letters[x])
        for centre in (2 * k, 9 - k):
            row.append("%2d" % min(12, max(0, int(round(rnd.gauss(centre, 1.2))))))
        for f in range(4):
            row.append("%8.3f" % rnd.gauss(means[k][f], 1.5 + 0.5 * f))
        out.write(" ".join(row) + "\n")
EOF
    mv "$data.tmp" "$data"
fi
# Lines of 53 characters and the line end.
{
    printf 'recllen 54\ndatafields 12\n'
    for i in 0 1 2 3 4 5; do printf 'C%d\ncat single 1 %d %d\n' $i $((2 * i + 1)) $((2 * i + 1)); done
    printf 'N0\ndiscr-num single 1 13 14\nN1\ndiscr-num single 1 16 17\n'
    for i in 0 1 2 3; do printf 'X%d\ncont single 1 %d %d\n' $i $((19 + 9 * i)) $((26 + 9 * i)); done
} >"$fields"

# Runs: name, tasks, the share of the records on the last task (0: even).
runs=("serial 1 0" "n2 2 0" "n4 4 0" "n8 8 0" "n4-small-task 4 0.01")

# Parameter files and partitions of every run, each in a directory of its
# own (the MPI tasks read <data>.I<k>).
for r in "${runs[@]}"; do
    read -r name tasks small <<<"$r"
    dir=$work/$name
    mkdir -p "$dir"
    part=$data
    if [ "$name" != serial ]; then
        part=$dir/records.dat
        /usr/bin/python3 - "$data" "$part" "$tasks" "$small" <<'EOF'
import sys

src, dst, n, small = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
rows = open(src).readlines()
last = int(len(rows) * small) if small > 0 else None
even = len(rows) - last if last is not None else len(rows)
holders = n - 1 if last is not None else n
cuts = [even * i // holders for i in range(holders + 1)]
if last is not None:
    cuts.append(len(rows))
for k in range(n):
    with open("%s.I%d" % (dst, k), "w") as f:
        f.writelines(rows[cuts[k]:cuts[k + 1]])
EOF
    fi
    (cd "$top" && /usr/bin/python3 - "$name" "$part" "$fields" "$dir" <<'EOF'
import sys

sys.path.insert(0, "tests/democlus")
import make_pars

name, part, fields, d = sys.argv[1:5]
d = d.rstrip("/") + "/"
active = ["C%d" % i for i in range(5)] + ["N0", "N1"] + ["X%d" % i for i in range(4)]
make_pars.par("bench", active, ["C5"], output=["X0"], second=None, second_score=None,
              confidence=None, clusters=9, passes=5, datafile=part,
              fields=open(fields).read(), pardir=d, outdir=d)
EOF
    )
done

. "$top/tests/support/timed_run.sh"

# One run: its measures ("wall cpu rss load") in DIR/measure.
run_once() {
    local name=$1 tasks=$2 dir=$work/$1 program=zyrdclusp
    rm -f "$dir"/bench.res "$dir"/bench.out*
    [ "$name" = serial ] && tasks=0 program=zyrdclus
    timed_run "$dir" "$tasks" "$bin/$program" "$dir/bench.par" >"$dir/measure" ||
        { echo "$name failed, see $dir/out" >&2; exit 1; }
}

# The result and the output records of a run (task order), as one file.
fingerprint() {
    local dir=$work/$1 tasks=$2
    {
        cat "$dir/bench.res"
        echo "--- output"
        if [ "$1" = serial ]; then
            cat "$dir/bench.out"
        else
            for ((k = 0; k < tasks; ++k)); do cat "$dir/bench.out.I$k"; done
        fi
    } >"$dir/fingerprint"
}

declare -A best cpu rss load
status=0
for ((rep = 1; rep <= repeats; ++rep)); do
    for r in "${runs[@]}"; do
        read -r name tasks small <<<"$r"
        run_once "$name" "$tasks"
        read -r wall total peaks before <"$work/$name/measure"
        fingerprint "$name" "$tasks"
        if [ "$rep" = 1 ]; then
            cp "$work/$name/fingerprint" "$work/$name/fingerprint.first"
        elif ! cmp -s "$work/$name/fingerprint" "$work/$name/fingerprint.first"; then
            echo "FAIL $name: repetition $rep gives another result than the first" >&2
            status=1
        fi
        printf "rep %d %-14s wall %7.2f s  cpu %7.2f s  load %5s\n" "$rep" "$name" "$wall" \
            "$total" "$before"
        if [ -z "${best[$name]:-}" ] || (($(echo "$wall < ${best[$name]}" | bc -l))); then
            best[$name]=$wall
            cpu[$name]=$total
            rss[$name]=$peaks
            load[$name]=$before
        fi
    done
done

for r in "${runs[@]}"; do
    read -r name tasks small <<<"$r"
    if [ -n "$save" ]; then
        mkdir -p "$save"
        cp "$work/$name/fingerprint" "$save/$name.$records"
    fi
    if [ -n "$check" ]; then
        if [ ! -e "$check/$name.$records" ]; then
            echo "FAIL $name: nothing kept in $check to compare with" >&2
            status=1
        elif ! cmp -s "$work/$name/fingerprint" "$check/$name.$records"; then
            echo "FAIL $name: result or output records differ from $check/$name.$records" >&2
            status=1
        else
            echo "$name: result and output records equal those in $check"
        fi
    fi
done

echo
echo "$records records, best of $repeats; machine: $(nproc) cores"
printf "%-14s %5s %9s %9s %7s %6s  %s\n" run tasks "wall s" "cpu s" ratio load "peak RSS MiB per task"
serial=${best[serial]}
for r in "${runs[@]}"; do
    read -r name tasks small <<<"$r"
    printf "%-14s %5d %9.2f %9.2f %7.2f %6s %s\n" "$name" "$tasks" "${best[$name]}" \
        "${cpu[$name]}" "$(echo "$serial / ${best[$name]}" | bc -l)" "${load[$name]}" \
        "${rss[$name]}"
done
exit $status
