#!/bin/sh
# Runs the runtime-only program partask as an MPI job and checks the join of
# the per-task files, the banners and the runtime options.
#     partask_check.sh <mpiexec> <partask> <work dir> <case>
set -u
mpiexec=$1
prog=$2
work=$3
case=$4

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

fail() {
    echo "FAIL ($case): $*" >&2
    exit 1
}

# What task r of n writes.
block() {
    ch=$(printf "\\$(printf '%03o' $((97 + $1)))")
    printf 'node %d of %d\n\nnode %d %s\nnode %d end\n' "$1" "$2" "$1" \
        "$(printf '%300s' '' | tr ' ' "$ch")" "$1"
}

expect_blocks() {
    n=$1
    shift
    : >expected
    for r in "$@"; do
        block "$r" "$n" >>expected
    done
}

run() {
    n=$1
    shift
    "$mpiexec" -n "$n" "$prog" "$@" >out.txt 2>err.txt
    echo $?
}

case $case in
join)
    rc=$(run 3 -paraOut run.txt r.txt)
    [ "$rc" = 0 ] || fail "exit $rc: $(cat err.txt)"
    expect_blocks 3 0 1 2
    cmp -s expected r.txt || fail "r.txt is not the three files in rank order"
    [ -z "$(ls run.txt.* 2>/dev/null)" ] || fail "per-task files left: $(ls run.txt.*)"
    for r in 0 1 2; do
        grep -q "##                       Node $r                      ##" err.txt ||
            fail "no banner of node $r on the error stream"
    done
    ! grep -q '####' out.txt || fail "banner on standard output"
    ! grep -q '####' r.txt || fail "banner in the result file"
    ;;
keep)
    rc=$(run 3 -paraOut run.txt -)
    [ "$rc" = 0 ] || fail "exit $rc"
    for r in 0 1 2; do
        block "$r" 3 >expected
        cmp -s expected "run.txt.$r" || fail "run.txt.$r not kept whole"
    done
    ;;
single)
    echo stale >r.txt
    rc=$(run 1 -paraOut run.txt r.txt)
    [ "$rc" = 0 ] || fail "exit $rc"
    expect_blocks 1 0
    cmp -s expected r.txt || fail "r.txt is not the one task's file"
    [ ! -e run.txt.0 ] || fail "run.txt.0 left"
    ;;
nofile)
    # Task 1 cannot create its file; its output goes to standard output and
    # the turn still reaches task 2.
    mkdir run.txt.1
    rc=$(run 3 -paraOut run.txt r.txt)
    [ "$rc" = 0 ] || fail "exit $rc: $(cat err.txt)"
    expect_blocks 3 0 2
    cmp -s expected r.txt || fail "r.txt is not the files of tasks 0 and 2"
    grep -q '^node 1 end$' out.txt || fail "task 1's output not on standard output"
    # Without a file of task 0 the result still starts afresh.
    rm -rf run.txt.*
    mkdir run.txt.0
    echo stale >r.txt
    rc=$(run 3 -paraOut run.txt r.txt)
    [ "$rc" = 0 ] || fail "exit $rc: $(cat err.txt)"
    expect_blocks 3 1 2
    cmp -s expected r.txt || fail "r.txt is not the files of tasks 1 and 2"
    ;;
stdout)
    rc=$(run 3 r.txt)
    [ "$rc" = 0 ] || fail "exit $rc"
    [ ! -e r.txt ] || fail "r.txt written without -paraOut"
    # Without -paraOut the launcher merges the tasks' standard output as it
    # comes, so one task's text may stand inside another's: count what each
    # task writes (its 300 letters) instead of looking for whole lines.
    for r in 0 1 2; do
        grep -q "Node $r " out.txt || fail "no banner of node $r on standard output"
        ch=$(printf "\\$(printf '%03o' $((97 + r)))")
        [ "$(tr -cd "$ch" <out.txt | wc -c)" = 300 ] || fail "no output of node $r"
    done
    ;;
quiet)
    rc=$(run 3 -paraQuiet -paraOut run.txt r.txt)
    [ "$rc" = 0 ] || fail "exit $rc"
    ! grep -q '####' out.txt err.txt || fail "banner despite -paraQuiet"
    expect_blocks 3 0 1 2
    cmp -s expected r.txt || fail "r.txt is not the three files in rank order"
    ;;
badopt)
    rc=$(run 3 -paraMsgLen 8 r.txt)
    [ "$rc" = 255 ] || fail "-paraMsgLen 8 gave exit $rc, not 255"
    grep -q '^\[[0-2]\] Invalid runtime option -paraMsgLen$' err.txt || fail "no message: $(cat err.txt)"
    rc=$(run 3 r.txt -paraOut)
    [ "$rc" = 255 ] || fail "-paraOut without a value gave exit $rc, not 255"
    grep -q '^\[[0-2]\] Invalid runtime option -paraOut$' err.txt || fail "no message: $(cat err.txt)"
    ;;
badresult)
    rc=$(run 3 -paraOut run.txt missing/r.txt)
    [ "$rc" != 0 ] || fail "a result file that cannot be opened reported as success"
    grep -q '^\[[0-2]\] Cannot open result file missing/r.txt' err.txt || fail "no message: $(cat err.txt)"
    for r in 0 1 2; do
        [ -s "run.txt.$r" ] || fail "run.txt.$r not kept"
    done
    ;;
abort)
    rc=$(run 3 -paraOut run.txt r.txt fail)
    [ "$rc" = 254 ] || fail "an aborted job gave exit $rc, not 254"
    [ -s run.txt.2 ] || fail "the aborting task's file was not closed"
    ;;
abort_zero)
    # An abort never reports success, whatever status it was given.
    rc=$(run 3 -paraQuiet - fail0)
    [ "$rc" != 0 ] || fail "an abort with status 0 gave exit 0"
    [ "$rc" = 2 ] || fail "an abort with status 0 gave exit $rc, not 2"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "partask $case: ok"
