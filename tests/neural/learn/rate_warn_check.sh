#!/bin/bash
# The warning that the tasks learn at less than the number of tasks times
# the rate: where the largest task step caps the factor below the number
# of tasks (4466) or the adaptive rate runs on several tasks (4467), task 0
# warns once, at the start, and the run still ends 0; where every task
# steps at the full factor, on one task and in the serial build, no run
# warns. The factor and the rate in the text are those of the cap. One
# pass over a few generated records each: only the warning is judged.
# Usage:
#   rate_warn_check.sh ZYRR_GENDATA ZYRNCLASS ZYRNCLASSP ZYRNPRED ZYRNPREDP
set -u
gendata=$1 nclass=$2 nclassp=$3 npred=$4 npredp=$5
src=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
. "$src/learn_lib.sh"
limit=(timeout -k 10 120)

"$gendata" 11 800 all.dat || fail "generator"

# train KIND TASKS RATE MOMENTUM: one pass in a directory of its own (0
# tasks: the serial build; rate 0: the adaptive rate); prints every task's
# warnings of this kind as FILE:NUMBER.
train() {
    local kind=$1 tasks=$2 rate=$3 momentum=$4 dir=$1-$2-$3-$4 k data=$work/all.dat
    mkdir "$dir" && cd "$dir" || return 1
    if [ "$tasks" -gt 0 ]; then
        # Even slices of the records, one a task.
        for ((k = 0; k < tasks; k++)); do
            sed -n "$((k * 800 / tasks + 1)),$(((k + 1) * 800 / tasks))p" "$work/all.dat" >"all.I$k"
        done
        data=$PWD/all
    fi
    par "$src/../mpi/$kind-mpi.par" train.par "$data" training "result-file model.res" 1 "$rate" "" \
        "$momentum"
    train_run "$kind" "$tasks" train.par ||
        { echo "$dir: training exit $?: $(tail -3 train.out)" >&2; return 1; }
    grep -H -o '^446[67] (W).*' "$kind".err* 2>/dev/null | sed 's/ (W) Kernel: /:/'
}

failures= cases=0
# kind tasks rate momentum expected: the warning and its factor and rate,
# or - for none.
while read -r kind tasks rate momentum want; do
    got=$(cd "$work" && train "$kind" "$tasks" "$rate" "$momentum") ||
        fail "$kind on $tasks tasks at $rate/$momentum: the run failed"
    cases=$((cases + 1))
    lines=$(printf '%s' "$got" | grep -c .)
    summary=-
    if [ "$lines" -gt 0 ]; then
        # File, number, factor and rate of each warning.
        summary=$(printf '%s\n' "$got" | sed -E 's/^([^:]*):([0-9]+):On [0-9]+ tasks [a-z ]* at ([0-9.e+-]+) times [a-z ]*rate, at rate ([0-9.e+-]+),.*/\1:\2:\3:\4/' | tr '\n' ' ')
        summary=$(echo $summary)
    fi
    echo "$kind on $tasks tasks at $rate/$momentum: [$summary], expected [$want]"
    [ "$summary" = "$want" ] || failures="$failures; $kind $tasks $rate/$momentum: [$summary]"
done <<'CASES'
pred 4 0.5 0.5 pred.err:4466:1.25:0.625
pred 8 0.5 0.5 pred.err:4466:1.25:0.625
pred 4 2 0.5 pred.err:4466:1:2
pred 8 2 0.5 pred.err:4466:1:2
pred 8 0.1 0.9 pred.err:4466:1.25:0.125
class 4 0.5 0.5 class.err:4466:1.25:0.625
class 4 0 0 class.err:4467:4:0.08
class 8 0 0 class.err:4467:6.25:0.125
pred 2 0.1 0.5 -
pred 4 0.1 0.5 -
class 2 0.1 0.5 -
pred 1 2 0.5 -
class 1 0 0 -
pred 0 2 0.5 -
class 0 0 0 -
CASES
[ "$cases" -eq 15 ] || fail "$cases of 15 cases ran"
[ -z "$failures" ] || fail "warnings${failures}"
exit 0
