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

. "$ZYR_SOURCE_DIR/tests/support/crashes.sh"
. "$ZYR_SOURCE_DIR/tests/support/task_output.sh"
crash_watch
# A run's streams go where its caller sends them: the report of a task that
# died on a signal is kept and printed at the end, into the test's log.
trap 'cat "$WORK/crashes.txt" 2>/dev/null; rm -rf "$WORK"' EXIT

# Runs of the MPI build end well inside the test timeout, also when a task
# fails; a task that dies on a signal has its backtrace in the log.
mpi() {
    local rc
    # MPI_IO: a directory where the launcher writes each task's streams too.
    timeout -k 10 120 "$MPIEXEC" ${MPI_IO:+--output-filename "$MPI_IO"} -n "$NP" "$PARALLEL" "$@"
    rc=$?
    if ((rc > 128 && rc != 137)); then
        { echo "the MPI run $* ended on a signal ($rc):" && crash_report "$WORK"; } \
            >>"$WORK/crashes.txt"
    fi
    return $rc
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

# refused_everywhere LABEL NUMBER TEXT ARGS...: the MPI run with ARGS ends
# non-zero within its bound, and the error stream of every task (each read
# from its own file: the launcher may cut the joint stream anywhere) holds
# the message NUMBER with TEXT once.
refused_everywhere() {
    local label=$1 number=$2 text=$3 rc k lines
    shift 3
    rm -rf io
    timeout -k 10 120 "$MPIEXEC" --output-filename "$WORK/io" -n "$NP" "$PARALLEL" "$@" \
        >r.stdout 2>r.err
    rc=$?
    [[ $rc -ne 0 && $rc -ne 124 && $rc -ne 137 ]] || fail "$label: exit $rc"
    for ((k = 0; k < NP; k++)); do
        lines=$(grep "^$number " "$(task_file io "$NP" "$k" stderr)" 2>/dev/null |
            grep -c -F -- "$text")
        [[ $lines -eq 1 ]] ||
            fail "$label: task $k shows $number '$text' $lines times: $(head -3 r.err)"
    done
}

# The header, statistics and threshold lines, up to the first section.
head_lines() {
    awk '/^-------/ { exit } { print }' "$1"
}
