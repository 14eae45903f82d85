#!/usr/bin/env bash
# Scaling benchmark of neural training on MPI, run by hand (not a test):
# zyrnclass (or zyrnpred) on one generated file, then zyrnclassp (zyrnpredp)
# on 2, 4 and 8 tasks, each task reading its own consecutive slice of the same
# records (<file>.I<k>), with the same parameter file: 10 inputs, one hidden
# layer of 10, learning rate 0.1, momentum 0.5, all passes. Prints for each
# run the best of REPEAT wall times, its ratio to serial, the training's
# held-out accuracy (percent correct) or R² over 20,000 other records, the
# collective calls of task 0 per training pass and the load average. The
# calls are counted by a small profiling library over MPI's own profiling
# interface (built with mpicc into the bench directory), loaded into the
# tasks only.
#
#   mining/neural/zyrnclassp_scale_bench.sh [RECORDS] [PASSES] [REPEAT]
#
# At its defaults (1,000,000 records, 10 passes), best of 3 on a shared
# 15-core machine at a load of 4 to 6: serial 24.51 s; 2 tasks 1.92 times
# as fast, 4 tasks 3.59 times, 8 tasks 6.40 times (held-out 84.83 % serial,
# 83.44 % on 2 tasks, 85.14 % on 4, 83.36 % on 8). Wall times move by a
# tenth or more from run to run there: on a busier machine, a best of 3
# gave serial 31.49 s and 4 tasks 2.87 times, a best of 2 4 tasks 2.43.
#
# Environment: ZYR_BUILD_DIR (build), ZYR_BENCH_DIR (/tmp/zyrnclassp_bench),
# ZYR_MPIEXEC (mpiexec), ZYR_BENCH_TASKS ("2 4 8"), ZYR_BENCH_KIND (class or
# pred); ZYR_BENCH_TCP=1 forces the TCP transport.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/../.."
top=$PWD

records=${1:-1000000}
passes=${2:-10}
repeat=${3:-1}
build=${ZYR_BUILD_DIR:-build}
build=$(cd "$build" && pwd)
bin=$build/bin
kind=${ZYR_BENCH_KIND:-class}
dir=${ZYR_BENCH_DIR:-/tmp/zyrnclassp_bench}/$records
mpiexec=${ZYR_MPIEXEC:-mpiexec}
tasks=${ZYR_BENCH_TASKS:-2 4 8}
if [ "${ZYR_BENCH_TCP:-0}" = 1 ]; then
    export OMPI_MCA_btl=self,tcp
fi
if [ "$kind" = class ]; then
    serial=zyrnclass parallel=zyrnclassp rate=0.1 options=-allPasses
else
    serial=zyrnpred parallel=zyrnpredp rate=0.1 options=
fi
for program in $serial $parallel zyrr_gendata; do
    [ -x "$bin/$program" ] || { echo "no $bin/$program: build it first" >&2; exit 2; }
done
template=$top/tests/neural/mpi/$kind-mpi.par

# The records, their partitions and the held-out set, made once (seeded).
if [ ! -f "$dir/done" ]; then
    mkdir -p "$dir"
    "$bin/zyrr_gendata" 21 "$records" "$dir/train.dat"
    "$bin/zyrr_gendata" 22 20000 "$dir/held.dat"
    for n in $tasks; do
        per=$((records / n))
        for k in $(seq 0 $((n - 1))); do
            count=$per
            [ "$k" -eq $((n - 1)) ] && count=$((records - per * (n - 1)))
            awk -v a=$((k * per + 1)) -v b=$((k * per + count)) 'NR >= a && NR <= b' \
                "$dir/train.dat" >"$dir/part$n.dat.I$k"
        done
    done
    touch "$dir/done"
fi

# The collective calls of each task, written to collectives.<rank> when the
# task ends.
count_lib=$dir/libcount.so
if [ ! -f "$count_lib" ]; then
    cat >"$dir/count.c" <<'EOF'
#include <mpi.h>
#include <stdio.h>
static long allreduce, large, bcast, barrier, other;
int MPI_Allreduce(const void* s, void* r, int n, MPI_Datatype t, MPI_Op o, MPI_Comm c) {
    ++allreduce;
    if (n > 16) ++large;
    return PMPI_Allreduce(s, r, n, t, o, c);
}
int MPI_Bcast(void* b, int n, MPI_Datatype t, int root, MPI_Comm c) {
    ++bcast;
    return PMPI_Bcast(b, n, t, root, c);
}
int MPI_Barrier(MPI_Comm c) {
    ++barrier;
    return PMPI_Barrier(c);
}
int MPI_Allgather(const void* s, int sn, MPI_Datatype st, void* r, int rn, MPI_Datatype rt,
                  MPI_Comm c) {
    ++other;
    return PMPI_Allgather(s, sn, st, r, rn, rt, c);
}
int MPI_Reduce_scatter(const void* s, void* r, const int* n, MPI_Datatype t, MPI_Op o,
                       MPI_Comm c) {
    ++other;
    return PMPI_Reduce_scatter(s, r, n, t, o, c);
}
int MPI_Finalize(void) {
    int rank = 0;
    PMPI_Comm_rank(MPI_COMM_WORLD, &rank);
    char name[64];
    snprintf(name, sizeof name, "collectives.%d", rank);
    FILE* f = fopen(name, "w");
    if (f) {
        fprintf(f, "%ld %ld %ld %ld %ld\n", allreduce, large, bcast, barrier, other);
        fclose(f);
    }
    return PMPI_Finalize();
}
EOF
    mpicc -shared -fPIC -O2 -o "$count_lib" "$dir/count.c"
fi

par() {
    sed -e "s|@DATA@|$2|" -e "s|@MODE@|$3|" -e "s|@RESULT@|$4|" -e "s|@PASSES@|$passes|" \
        -e "s|@RATE@|$rate|" -e "s|@OPTIONS@|$5|" "$template" >"$1"
}

# The held-out figure of model.res in the current directory.
held_out() {
    par test.par "$dir/held.dat" test 'input-result-file model.res\nresult-file test.res' ""
    "$bin/$serial" test.par >test.out 2>&1
    if [ "$kind" = class ]; then
        awk '{ n++; if ($1 == $2) c++ } END { printf "%.2f", 100 * c / n }' class.dat
    else
        awk '{ y = substr($0, 1, 12) + 0; p = substr($0, 13, 12) + 0; n++; s += y; q += y * y; e += (y - p) ^ 2 }
             END { printf "%.4f", 1 - (e / n) / (q / n - (s / n) ^ 2) }' pred.dat
    fi
}

now() { date +%s.%N; }

# run NAME TASKS: best wall time of REPEAT runs, in seconds.
run() {
    local name=$1 n=$2 best="" t0 t1 t
    mkdir -p "$dir/$name"
    cd "$dir/$name"
    for _ in $(seq 1 "$repeat"); do
        if [ "$n" -eq 0 ]; then
            par train.par "$dir/train.dat" training "result-file model.res" "$options"
            t0=$(now)
            "$bin/$serial" train.par >train.out 2>&1
        else
            par train.par "$dir/part$n.dat" training "result-file model.res" "$options"
            t0=$(now)
            "$mpiexec" -n "$n" -x LD_PRELOAD="$count_lib" "$bin/$parallel" train.par >train.out 2>&1
        fi
        t1=$(now)
        t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }')
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$t
        fi
    done
    echo "$best"
}

echo "$kind, $records records, $passes passes, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-8s %9s %7s %9s %s\n" run "wall (s)" ratio held-out "collectives of task 0 a pass (allreduce [of them exchanges], broadcast, barrier, other)"
base=$(run serial 0)
printf "%-8s %9s %7s %9s\n" serial "$base" 1.00 "$(cd "$dir/serial" && held_out)"
for n in $tasks; do
    t=$(run "np$n" "$n")
    ratio=$(awk -v a="$base" -v b="$t" 'BEGIN { printf "%.2f", a / b }')
    calls=$(awk -v p="$passes" '{ printf "%.1f [%.1f], %.1f, %.1f, %.1f", $1 / p, $2 / p, $3 / p, $4 / p, $5 / p }' \
        "$dir/np$n/collectives.0")
    printf "%-8s %9s %7s %9s %s\n" "np$n" "$t" "$ratio" "$(cd "$dir/np$n" && held_out)" "$calls"
done
echo "load afterwards $(cut -d' ' -f1-3 /proc/loadavg); the machine may be shared, so wall times are noisy"
