#!/usr/bin/env bash
# A result file of zyrassoc named again by a run that does not end well
# stays as it was, and no temporary stays beside it: a fatal end after the
# header, SIGTERM and SIGKILL in the middle of the first pass (its data read
# from a FIFO that the test holds open), and under MPI a task that fails
# alone. A good run replaces the file with the mode of a new file.
#   result_atomic.sh CASE                  (serial cases)
#   result_atomic.sh MPIEXEC NP CASE       (MPI cases)
# Needs ZYR_BIN_DIR, ZYR_BUILD_DIR and ZYR_SOURCE_DIR.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/assoc_baskets.sh"
if [[ $# -ge 3 ]]; then
    . "$(dirname "${BASH_SOURCE[0]}")/mpi_parity.sh"
else
    CASE=$1
    TOOLS="$ZYR_BUILD_DIR/tests"
    . "$(dirname "${BASH_SOURCE[0]}")/test_frame.sh"
fi
ZYRASSOC="$ZYR_BIN_DIR/zyrassoc"

gen() {
    "$TOOLS/zyr_baskets" "$2" "$3" "$4" >"$1.txt" &&
        "$TOOLS/zyrassoc_fixture" data "$1.txt" "$1.data" || fail "generating $1"
}

# earlier FILE: a result of an earlier run, with a copy to compare.
earlier() {
    printf 'ZYR-RESULT-TYPE 1\nthe result of an earlier run\n' >"$1"
    head -c 363000 /dev/urandom | od -An -tx1 >>"$1"
    chmod 0640 "$1"
    cp -p "$1" "$1.kept"
}

# kept LABEL FILE: FILE is the earlier result, byte for byte and mode.
kept() {
    cmp -s "$2" "$2.kept" || fail "$1: the earlier result changed"
    [[ $(stat -c %a "$2") == 640 ]] || fail "$1: mode $(stat -c %a "$2")"
}

# temporaries FILE: the names of FILE's temporaries in its directory.
temporaries() {
    local d
    d=$(dirname "$1")
    find "$d" -maxdepth 1 -name "$(basename "$1").*" ! -name "$(basename "$1").kept" \
        ! -name "$(basename "$1").stdout" ! -name "$(basename "$1").err" -printf '%f\n'
}

# holds PID FILE: process PID has a temporary of FILE open: a file without a
# name in FILE's directory, or one named after FILE.
holds() {
    local d n f l
    d=$(cd "$(dirname "$2")" && pwd -P)
    n=$(basename "$2")
    for f in /proc/"$1"/fd/*; do
        l=$(readlink "$f") || continue
        [[ $(dirname "$l") == "$d" ]] || continue
        [[ $l == *" (deleted)" || $(basename "$l") == "$n".* ]] && return 0
    done
    return 1
}

case_fatal_ends() {
    gen h 11 4000 120
    earlier r.txt
    # Memory for no second-pass row; then a taxonomy that cannot be read.
    "$ZYRASSOC" -data h.data -supcnt 40 -mem 0.01 -conf 100 -out r.txt >/dev/null 2>err.txt
    local rc=$?
    [[ $rc -eq 255 ]] && grep -q '^8010 ' err.txt || fail "no 8010 end: exit $rc: $(cat err.txt)"
    kept "-mem 0.01" r.txt
    "$ZYRASSOC" -data h.data -supcnt 40 -tax missing.tax -out r.txt >/dev/null 2>err.txt
    rc=$?
    [[ $rc -ne 0 ]] && grep -q '^8045 ' err.txt || fail "no 8045 end: exit $rc: $(cat err.txt)"
    kept "unreadable taxonomy" r.txt
    [[ -z $(temporaries r.txt) ]] || fail "temporaries left: $(temporaries r.txt)"
    # A result directory that does not exist: the message of before.
    "$ZYRASSOC" -data h.data -supcnt 40 -out nodir/r.txt >/dev/null 2>err.txt
    rc=$?
    [[ $rc -eq 254 ]] && grep -q '^8040 ' err.txt || fail "no 8040 end: exit $rc: $(cat err.txt)"
}

# killed SIGNAL: a run whose flat data come from a FIFO is ended by SIGNAL
# once its result's temporary exists (the header is written, the first
# pass waits for data).
killed() {
    local signal=$1
    rm -f k.flat
    mkfifo k.flat
    "$ZYRASSOC" -par k.par -supcnt 5 >o.txt 2>e.txt &
    local pid=$!
    exec 3>k.flat
    head -c 2000 k.real >&3
    local i
    for ((i = 0; i < 2000; i++)); do
        holds "$pid" r.txt && break
        sleep 0.05
    done
    holds "$pid" r.txt || fail "$signal: no temporary appeared"
    kill "-$signal" "$pid"
    exec 3>&-
    wait "$pid"
    local rc=$?
    [[ $rc -ne 0 ]] || fail "$signal: exit 0"
    kept "$signal" r.txt
}

case_signals() {
    gen k 4 3000 20
    baskets_flat k
    mv k.flat k.real
    baskets_par k "$WORK/r.txt"
    earlier r.txt
    killed TERM
    [[ -z $(temporaries r.txt) ]] || fail "SIGTERM left $(temporaries r.txt)"
    killed KILL
    # No handler sees SIGKILL: the temporary, which has no name, goes with
    # the process.
    [[ -z $(temporaries r.txt) ]] || fail "SIGKILL left $(temporaries r.txt)"
}

case_good_run() {
    gen g 7 3000 40
    local mask want
    for mask in 022 027 077; do
        earlier r.txt
        chmod 0600 r.txt
        (umask "$mask" && "$ZYRASSOC" -data g.data -supcnt 90 -lit -out r.txt >/dev/null 2>e.txt) ||
            fail "umask $mask: exit $?"
        cmp -s r.txt r.txt.kept && fail "umask $mask: the result was not replaced"
        grep -q 'Support:' r.txt || fail "umask $mask: no result"
        want=$(printf '%o' $((0666 & ~8#$mask)))
        [[ $(stat -c %a r.txt) == "$want" ]] || fail "umask $mask: mode $(stat -c %a r.txt)"
        [[ -z $(temporaries r.txt) ]] || fail "umask $mask: left $(temporaries r.txt)"
    done
    # The same bytes as a first run into a new file.
    rm -f r.txt
    "$ZYRASSOC" -data g.data -supcnt 90 -lit -out new.txt >/dev/null 2>e.txt
    "$ZYRASSOC" -data g.data -supcnt 90 -lit -out r.txt >/dev/null 2>e.txt
    diff <(grep -v 'zyrassoc' new.txt) <(grep -v 'zyrassoc' r.txt) >/dev/null ||
        fail "a replaced result differs from a new one"
}

case_convert() {
    # A conversion killed while it reads its data leaves no converted file
    # under its name; a good one writes them with the mode of a new file.
    gen k 4 3000 20
    baskets_flat k
    mv k.flat k.real
    baskets_par k "$WORK/r.txt"
    mkfifo k.flat
    "$ZYRASSOC" -par k.par -convert b >o.txt 2>e.txt &
    local pid=$! i
    exec 3>k.flat
    head -c 2000 k.real >&3
    for ((i = 0; i < 2000; i++)); do
        holds "$pid" b.data && break
        sleep 0.05
    done
    holds "$pid" b.data || fail "no temporary of b.data appeared"
    kill -TERM "$pid"
    exec 3>&-
    wait "$pid"
    [[ ! -e b.data && -z $(temporaries b.data) ]] || fail "SIGTERM left $(ls b.data*)"
    rm -f k.flat
    cp k.real k.flat
    (umask 027 && "$ZYRASSOC" -par k.par -convert b >o.txt 2>e.txt) || fail "-convert: $(cat e.txt)"
    [[ $(stat -c %a b.data) == 640 && $(stat -c %a b.names) == 640 ]] ||
        fail "modes $(stat -c %a b.data b.names)"
    [[ -z $(temporaries b.data)$(temporaries b.names) ]] || fail "temporaries left"
}

case_mpi_alone() {
    # Task 1 cannot read its partition: it ends alone, the job ends
    # non-zero, and the earlier result stays; with -paraOut too.
    gen k 4 300 20
    baskets_flat k
    split_flat k.flat
    baskets_par k "$WORK/r.txt"
    rm k.flat.I1
    earlier r.txt
    local opts rc
    for opts in "" "-paraOut $WORK/part"; do
        # shellcheck disable=SC2086
        mpi -paraQuiet $opts -par k.par -supcnt 5 >e.out 2>e.err
        rc=$?
        [[ $rc -ne 0 && $rc -ne 124 ]] || fail "'$opts': exit $rc: $(head -c 300 e.err)"
        kept "'$opts'" r.txt
    done
    # The launcher tears the other tasks down without a handler seeing it:
    # stray temporaries may stay.
    temporaries r.txt | while read -r t; do rm -f "$t"; done
    # And a good run of all tasks replaces it, joined or not.
    split_flat k.flat
    for opts in "" "-paraOut $WORK/part"; do
        earlier r.txt
        # shellcheck disable=SC2086
        mpi -paraQuiet $opts -par k.par -supcnt 5 >e.out 2>e.err ||
            fail "'$opts': good run exit $?: $(head -c 300 e.err)"
        grep -q 'Support:' r.txt || fail "'$opts': not replaced"
        [[ -z $(temporaries r.txt) ]] || fail "'$opts': left $(temporaries r.txt)"
    done
}

run_case "$CASE"
