#!/usr/bin/env bash
# Scaling benchmark of the descriptive statistics, run by hand (not a test):
# zyrdesc on one generated file, then zyrdescp on 2, 4 and 8 tasks, each task
# reading its own consecutive slice of the same records (<file>.I<k>). The
# records: 20 continuous fields, 3 categorical ones (5, 12 and 3 values),
# statistics of all of them split by the first categorical field. Prints
# for each run the best of REPEAT wall times, the CPU time of that run (all
# tasks), the peak resident set of every task, the ratio to serial and the
# load average; every parallel result file must equal the serial one.
#
#   mining/descstat/zyrdescp_scale_bench.sh [RECORDS] [REPEAT]
#
# Environment: ZYR_BUILD_DIR (build), ZYR_BENCH_DIR (/tmp/zyrdescp_bench),
# ZYR_MPIEXEC (mpiexec), ZYR_BENCH_TASKS ("2 4 8"); ZYR_BENCH_TCP=1 forces the
# TCP transport; ZYR_BENCH_UNEVEN=1 adds runs (npNu) where task 0 holds only a
# twentieth of the records.
#
# Measured once at 10^6 records (best of 1, on a machine loaded by other
# work at about its 15 cores' count, so the figures say little): serial
# 3.9 s; 4 tasks 1.28 times as fast, 8 tasks 2.93 times. At 10^7 records
# (best of 1, load 2 to 4 from one other single-threaded job): serial 45.3 s;
# 4 tasks 3.37 times as fast, 8 tasks 5.74 times.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/../.."

records=${1:-1000000}
repeat=${2:-3}
bin=${ZYR_BUILD_DIR:-build}/bin
dir=${ZYR_BENCH_DIR:-/tmp/zyrdescp_bench}/$records
mpiexec=${ZYR_MPIEXEC:-mpiexec}
tasks=${ZYR_BENCH_TASKS:-2 4 8}
if [ "${ZYR_BENCH_TCP:-0}" = 1 ]; then
    export OMPI_MCA_btl=self,tcp
fi
for program in zyrdesc zyrdescp; do
    [ -x "$bin/$program" ] || { echo "no $bin/$program: build it first" >&2; exit 2; }
done

# The records and their partitions, made once for a size (seeded).
if [ ! -f "$dir/done" ] || [ ! -d "$dir/np8" ]; then
    mkdir -p "$dir"
    python3 - "$records" "$dir" <<'EOF'
import os, random, sys
n, out = int(sys.argv[1]), sys.argv[2]
rng = random.Random(84)
ncont = 20
cats = (["v%d" % i for i in range(1, 6)], ["grp%02d" % i for i in range(12)],
        ["yes", "no", "na"])
rows = []
for _ in range(n):
    values = []
    for j in range(ncont):
        kind = j % 4
        if kind == 0:
            v = rng.gauss(50 + j, 10)
        elif kind == 1:
            v = rng.uniform(0, 100 * (j + 1))
        elif kind == 2:
            v = rng.expovariate(0.1)
        else:
            v = rng.gauss(0, 1)
        values.append("%9.3f" % v)
    rows.append(" ".join(values) + " " +
                " ".join("%-6s" % rng.choice(c) for c in cats) + "\n")
with open(os.path.join(out, "desc.dat"), "w") as f:
    f.writelines(rows)
# Even slices, and uneven ones where task 0 holds a twentieth of the records.
for np_ in (2, 4, 8):
    first = n // 20
    for name, cuts in (("np%d" % np_, [k * n // np_ for k in range(np_ + 1)]),
                       ("np%du" % np_,
                        [0] + [first + k * (n - first) // (np_ - 1) for k in range(np_)])):
        d = os.path.join(out, name)
        os.makedirs(d, exist_ok=True)
        for k in range(np_):
            with open(os.path.join(d, "desc.dat.I%d" % k), "w") as f:
                f.writelines(rows[cuts[k]:cuts[k + 1]])
EOF
    touch "$dir/done"
fi

# One parameter file a run.
par() { # name datafile
    local name=$1 data=$2 fields="" stats="" i start
    for ((i = 0; i < 20; i++)); do
        start=$((i * 10 + 1))
        fields+="x$i"$'\n'"cont single 1 $start $((start + 8))"$'\n'
        stats+="x$i"$'\n'
    done
    fields+="c0"$'\n'"cat single 1 201 206"$'\n'
    fields+="c1"$'\n'"cat single 1 208 213"$'\n'
    fields+="c2"$'\n'"cat single 1 215 220"$'\n'
    cat >"$dir/$name.par" <<EOF
Version   6.0
TB-Version  6.1.0
settings-name
Scale benchmark
algorithm desc-quant-sample
message-file $dir/$name.msg
last-message-file $dir/$name.lst
trace-file $dir/$name.trc
trace-level 0
status-file $dir/$name.sts
mining-class-type 34
result-type 20
value-mappings 0
discretizations 0
name-mappings 0
data-source
Benchmark
datatype UVXFILE
datafiles 1
$data
recllen 222
datafields 23
${fields}computed-fields 0
record-filter-disjunctions 0
statistics-fields 23
${stats}c0
c1
c2
bivar-stat-field c0
quantile-fields 0
quantiles 0
nb-extreme-values 0
output-fields 0
sample-fields 0
sample-size 0
sample-type no-sampling
result-file $dir/$name.res
EOF
}

par serial "$dir/desc.dat"
runs=""
for n in $tasks; do
    runs+=" np$n"
    [ "${ZYR_BENCH_UNEVEN:-0}" = 1 ] && runs+=" np${n}u"
done
for run in $runs; do
    par "$run" "$dir/$run/desc.dat"
done

. tests/support/timed_run.sh
export ZYR_MPIEXEC=$mpiexec

# The run of least wall time out of REPEAT: "wall cpu rss load".
best() { # label tasks program parameter-file
    local label=$1 r line best_line="" best_wall=""
    shift
    mkdir -p "$dir/$label.run"
    for ((r = 0; r < repeat; r++)); do
        line=$(timed_run "$dir/$label.run" "$@") ||
            { echo "$label failed:" >&2; tail -20 "$dir/$label.run/out" >&2; exit 1; }
        if [ -z "$best_wall" ] || (($(echo "${line%% *} < $best_wall" | bc))); then
            best_wall=${line%% *}
            best_line=$line
        fi
    done
    echo "$best_line"
}

# Two result files alike: the same words, numbers equal or, where the tasks
# add in another order, within 1e-9 relative (a sum near zero loses digits).
same() { # serial parallel
    python3 - "$1" "$2" <<'EOF'
import sys
a, b = (open(p).read().split() for p in sys.argv[1:3])
def alike(x, y):
    if x == y:
        return True
    try:
        fx, fy = float(x), float(y)
    except ValueError:
        return False
    return abs(fx - fy) <= 1e-9 * max(abs(fx), abs(fy))
sys.exit(0 if len(a) == len(b) and all(map(alike, a, b)) else 1)
EOF
}

echo "records $records, best of $repeat; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %8s %8s %8s  %s\n' run wall_s cpu_s ratio "peak RSS MiB (each task)"
serial=$(best serial 0 "$bin/zyrdesc" "$dir/serial.par")
read -r swall scpu srss _ <<<"$serial"
printf '%-8s %8.2f %8.2f %8s  %s\n' serial "$swall" "$scpu" 1.00 "$srss"
status=0
for run in $runs; do
    n=${run#np}
    n=${n%u}
    line=$(ZYR_BENCH_BOUND=600 best "$run" "$n" "$bin/zyrdescp" "$dir/$run.par")
    read -r wall cpu rss _ <<<"$line"
    printf '%-8s %8.2f %8.2f %8.2f  %s\n' "$run" "$wall" "$cpu" "$(echo "$swall / $wall" | bc -l)" "$rss"
    if ! same "$dir/serial.res" "$dir/$run.res"; then
        echo "$run: result differs from serial ($dir/$run.res)" >&2
        status=1
    fi
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
