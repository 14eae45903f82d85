#!/usr/bin/env bash
# Benchmark (not part of ctest): the peak memory of zyrassocp's check that no
# transaction lies in the parts of two tasks. Each task reads N generated
# transactions (default 5 million) of its own; the peak resident size of the
# largest task of a 2-task job is stated against the serial program over one
# part and a 1-task job, with their ratio to the serial peak.
#   split_check_memory_bench.sh [N]
# Measured at 5 million transactions a task (binary input): serial 13.8 MB,
# 1 task 20.2 MB, the largest task of 2 20.0 MB (1.45 x serial); the MPI
# library's own share is the difference between serial and 1 task.
# Needs ZYR_BIN_DIR and ZYR_BUILD_DIR (the tests' tools zyr_baskets and
# zyrassoc_fixture) and mpiexec.
set -euo pipefail
N=${1:-5000000}
BIN=${ZYR_BIN_DIR:?ZYR_BIN_DIR}
TOOLS=${ZYR_BUILD_DIR:?ZYR_BUILD_DIR}/tests
export OMPI_MCA_pml=${OMPI_MCA_pml:-ob1} OMPI_MCA_btl=${OMPI_MCA_btl:-self,vader,tcp}
export OMPI_MCA_btl_vader_single_copy_mechanism=none OMPI_MCA_rmaps_base_oversubscribe=1
if [[ $(id -u) -eq 0 ]]; then
    export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# Two parts with distinct customers (each transaction its own customer).
"$TOOLS/zyr_baskets" 7 "$N" 200 >a.txt
awk -v n="$N" '{ $1 += n; $2 += n; print }' a.txt >b.txt
"$TOOLS/zyrassoc_fixture" data a.txt d.data.I0
"$TOOLS/zyrassoc_fixture" data b.txt d.data.I1
cp d.data.I0 d.data
rm -f a.txt b.txt
SUP=$((N / 20))

# peak CMD...: the largest resident size in KiB of the command and of every
# process it waited for.
peak() {
    python3 -c '
import resource, subprocess, sys
rc = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
if rc != 0:
    sys.exit("exit %d: %s" % (rc, " ".join(sys.argv[1:])))
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
}

serial=$(peak "$BIN/zyrassoc" -data d.data -supcnt "$SUP" -out s.txt)
one=$(peak mpiexec -n 1 "$BIN/zyrassocp" -data d.data -supcnt "$SUP" -out p1.txt)
two=$(peak mpiexec -n 2 "$BIN/zyrassocp" -data d.data -supcnt "$SUP" -out p2.txt)
awk -v n="$N" -v s="$serial" -v o="$one" -v t="$two" 'BEGIN {
    printf "transactions a task: %d\n", n
    printf "serial (one part):   %8.1f MB\n", s / 1024
    printf "1 task:              %8.1f MB  (%.2f x serial)\n", o / 1024, o / s
    printf "2 tasks, largest:    %8.1f MB  (%.2f x serial)\n", t / 1024, t / s
}'
