#!/bin/bash
# The neural programs on MPI against their serial builds over generated
# records (zyrr_gendata). Usage:
#   mpi_check.sh CASE ZYRR_GENDATA ZYRNCLASS ZYRNCLASSP ZYRNPRED ZYRNPREDP
# Cases:
#   learn-class, learn-pred  100,000 training records (seed 7) as one file
#       for the serial run, in 2 tasks of 55,000 and 45,000 records and in 4
#       tasks of 30,000, 25,000, 25,000 and 20,000; the models are tested on
#       20,000 held-out records (seed 8). Small update batches exchange
#       often: these runs keep the default transport. Classification:
#       held-out accuracy within 3 points of the serial run's; prediction:
#       held-out R² within 0.03 of it.
#   dead-model  a diverging learning rate gives the dead-model warning
#       (4460 or 4461) in a finished run, a good one does not.
set -u
case_name=$1
gendata=$2
nclass=$3
nclassp=$4
npred=$5
npredp=$6
src=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
. "$src/../learn/learn_lib.sh"

# Every run is bounded, so that a hang fails.
limit=(timeout -k 10 600)

# train KIND TASKS DATA PASSES RATE OPTIONS [LAUNCH...]: trains model.res in
# the current directory, serially for 0 tasks.
train() {
    local kind=$1 tasks=$2 data=$3 passes=$4 rate=$5 options=$6
    shift 6
    par "$src/$kind-mpi.par" train.par "$data" training "result-file model.res" "$passes" "$rate" "$options"
    if [ "$tasks" -eq 0 ]; then
        local prog=$nclass
        [ "$kind" = pred ] && prog=$npred
        "${limit[@]}" "$prog" train.par >train.out 2>&1
    else
        local prog=$nclassp
        [ "$kind" = pred ] && prog=$npredp
        "${limit[@]}" "$@" mpiexec -n "$tasks" "$prog" train.par </dev/null >train.out 2>&1
    fi
}

# score KIND DATA: the held-out figure of model.res over DATA with the
# serial program: percent correct, or R².
score() {
    local kind=$1 data=$2
    if [ "$kind" = class ]; then
        par "$src/class-mpi.par" test.par "$data" test 'input-result-file model.res\nresult-file test.res' 1 0.1 ""
        "${limit[@]}" "$nclass" test.par >test.out 2>&1 || return 1
        awk '{ a = substr($0, 1, 4); p = substr($0, 5, 4); gsub(/ /, "", a); gsub(/ /, "", p); n++; if (a == p) c++ }
             END { if (n != 20000) exit 1; printf "%.2f\n", 100 * c / n }' class.dat
    else
        par "$src/pred-mpi.par" test.par "$data" test 'result-file test.res\ninput-result-file model.res' 1 0 ""
        "${limit[@]}" "$npred" test.par >test.out 2>&1 || return 1
        awk '{ y = substr($0, 1, 12) + 0; p = substr($0, 13, 12) + 0; n++; s += y; q += y * y; e += (y - p) ^ 2 }
             END { if (n != 20000) exit 1; printf "%.4f\n", 1 - (e / n) / (q / n - (s / n) ^ 2) }' pred.dat
    fi
}

case $case_name in
learn-class | learn-pred)
    kind=${case_name#learn-}
    # Classification: learning rate 0.1, momentum 0.5, an update every 8
    # records over all tasks. Prediction: the adaptive rate, an update every
    # 2 records. 20 passes each.
    if [ "$kind" = class ]; then
        rate=0.1 options=8 margin=3
    else
        rate=0 options=2 margin=0.03
    fi
    "$gendata" 7 100000 train.dat || fail "generator"
    "$gendata" 8 20000 held.dat || fail "generator"
    split_file train.dat two 55000 45000
    split_file train.dat four 30000 25000 25000 20000
    mkdir serial two four
    (cd serial && train "$kind" 0 "$work/train.dat" 20 $rate $options) || fail "serial training exit $?"
    (cd two && train "$kind" 2 "$work/two" 20 $rate $options) || fail "2-task training exit $?"
    (cd four && train "$kind" 4 "$work/four" 20 $rate $options) || fail "4-task training exit $?"
    for d in serial two four; do
        grep -q '^446[01] ' $d/*.err && fail "$d: dead-model warning: $(grep '^446' $d/*.err)"
        s=$(cd $d && score "$kind" "$work/held.dat") || fail "$d: test run failed"
        eval "score_$d=$s"
    done
    echo "held-out $kind: serial $score_serial, 2 tasks $score_two, 4 tasks $score_four (margin $margin)"
    for s in $score_two $score_four; do
        awk -v a="$score_serial" -v b="$s" -v m="$margin" 'BEGIN { exit !(b >= a - m) }' ||
            fail "MPI held-out $s not within $margin of the serial $score_serial"
    done
    ;;
dead-model)
    "$gendata" 7 10000 train.dat || fail "generator"
    # kind rate expected: 0 no warning, 1 a warning.
    while read -r kind rate dead; do
        d=$kind-$rate
        mkdir "$d"
        (cd "$d" && train "$kind" 0 "$work/train.dat" 10 "$rate" "") ||
            fail "$kind with learning rate $rate: exit $?, not a finished run"
        if [ "$dead" -eq 1 ]; then
            grep -q '^446[01] (W)' "$d"/*.err || fail "$kind with learning rate $rate: no dead-model warning"
        else
            grep -q '^446[01] ' "$d"/*.err && fail "$kind with learning rate $rate: warning $(grep '^446' "$d"/*.err)"
        fi
    done <<'CASES'
class 0.1 0
class 80 1
pred 0.1 0
pred 20 1
CASES
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
exit 0
