# Sourced by the MPI test scripts of the association program, with the
# script's arguments MPIEXEC NP CASE: the programs and a work directory
# (removed at exit, and the current directory), a failure count, runs of
# the MPI build, per-task partitions of whole customers, and the head lines
# that the serial and the MPI result must share.
# Needs ZYR_BIN_DIR, ZYR_BUILD_DIR and ZYR_SOURCE_DIR.

MPIEXEC=$1
NP=$2
CASE=$3
SERIAL="$ZYR_BIN_DIR/zyrassoc"
PARALLEL="$ZYR_BIN_DIR/zyrassocp"
TOOLS="$ZYR_BUILD_DIR/tests"
. "$(dirname "${BASH_SOURCE[0]}")/test_frame.sh"

# Runs of the MPI build end well inside the test timeout, also when a task
# fails.
mpi() {
    timeout 120 "$MPIEXEC" -n "$NP" "$PARALLEL" "$@"
}

# split_binary NAME: the transactions of NAME.txt (customer time items...),
# whole customers dealt round the tasks, as binary partitions
# "NAME.data.I<k>".
split_binary() {
    local k
    for ((k = 0; k < NP; k++)); do
        awk -v k="$k" -v n="$NP" '$1 % n == k' "$1.txt" >"$1.part$k.txt"
        "$TOOLS/zyrassoc_fixture" data "$1.part$k.txt" "$1.data.I$k" || fail "partition $k"
    done
}

# split_flat FILE [KEY]: the records of a flat file dealt round the tasks by
# the number that the awk expression KEY gives (default the first column),
# as the kernel's partition files "FILE.I<k>".
split_flat() {
    local k
    for ((k = 0; k < NP; k++)); do
        awk -v k="$k" -v n="$NP" "(${2:-\$1}) % n == k" "$1" >"$1.I$k"
    done
}

# The header, statistics and threshold lines, up to the first section.
head_lines() {
    awk '/^-------/ { exit } { print }' "$1"
}
