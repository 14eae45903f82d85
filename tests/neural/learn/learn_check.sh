#!/bin/bash
# What the neural programs learn on MPI against what their serial builds
# learn from the same records in the same number of passes, with the serial
# parameter file (no records-per-update option). Usage:
#   learn_check.sh CASE ZYRR_GENDATA ZYRNCLASS ZYRNCLASSP ZYRNPRED ZYRNPREDP
# Cases:
#   gen-class, gen-pred  50,000 generated training records (seed 11) as one
#       file, in 2 tasks (25,000 each; 12,500 and 37,500) and in 4 tasks
#       (12,500 each; 10,000, 10,000, 10,000 and 20,000), 8 passes; tested
#       on 10,000 held-out records (seed 12). Classification: held-out
#       accuracy within 2 points of the serial run's; prediction: R² within
#       0.02 of it.
#   cpu, diabetes  the public sets (fixtures beside this script) with every
#       fourth record held out, on 1, 2 and 4 tasks: one task predicts what
#       the serial run predicts, to the digit; 2 and 4 tasks give a held-out
#       RMS error within 20 % of the serial run's (cpu, 500 passes of the
#       adaptive rate) or an error rate within 3 points (diabetes).
#   edge  tasks of 0, 1 and 10,000 records, and of 1,000 and 10,000 (over
#       TCP), with a class error weight: the runs end, and every task took
#       the same decisions (its trace lines of the training are task 0's).
set -u
case_name=$1
gendata=$2
nclass=$3
nclassp=$4
npred=$5
npredp=$6
src=$(cd "$(dirname "$0")" && pwd)
gen=$src/../mpi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
. "$src/learn_lib.sh"

# Every run is bounded, so that a hang fails.
limit=(timeout -k 10 300)

# train PROGRAM TEMPLATE TASKS DATA PASSES [RATE OPTIONS]: trains model.res
# in the current directory; serially for 0 tasks.
train() {
    local prog=$1 template=$2 tasks=$3 data=$4 passes=$5
    shift 5
    par "$template" train.par "$data" training "result-file model.res" "$passes" "$@"
    if [ "$tasks" -eq 0 ]; then
        "${limit[@]}" "$prog" train.par >train.out 2>&1
    else
        "${limit[@]}" mpiexec -n "$tasks" "$prog" train.par >train.out 2>&1
    fi
}

# predict KIND TEMPLATE DATA: test mode of model.res over DATA with the
# serial program; the scored records are in class.dat or pred.dat.
predict() {
    local kind=$1 template=$2 data=$3
    if [ "$kind" = class ]; then
        par "$template" test.par "$data" test 'input-result-file model.res\nresult-file test.res' 1
        "${limit[@]}" "$nclass" test.par >test.out 2>&1
    else
        par "$template" test.par "$data" test 'result-file test.res\ninput-result-file model.res' 1 0
        "${limit[@]}" "$npred" test.par >test.out 2>&1
    fi
}

no_dead_model() {
    grep -q '^446[01] ' "$1"/*.err* && fail "$1: dead-model warning: $(grep -h '^446' "$1"/*.err*)"
    return 0
}

case $case_name in
gen-class | gen-pred)
    kind=${case_name#gen-}
    if [ "$kind" = class ]; then
        prog=$nclass progp=$nclassp template=$gen/class-mpi.par rate=0.1 figure=accuracy margin=2
    else
        prog=$npred progp=$npredp template=$gen/pred-mpi.par rate=0 figure=r2 margin=0.02
    fi
    "$gendata" 11 50000 train.dat || fail "generator"
    "$gendata" 12 10000 held.dat || fail "generator"
    split_file train.dat two-even 25000 25000
    split_file train.dat two-uneven 12500 37500
    split_file train.dat four-even 12500 12500 12500 12500
    split_file train.dat four-uneven 10000 10000 10000 20000
    runs="serial:0:train.dat two-even:2:two-even two-uneven:2:two-uneven four-even:4:four-even four-uneven:4:four-uneven"
    line=
    for r in $runs; do
        IFS=: read -r d tasks data <<<"$r"
        mkdir "$d"
        p=$progp
        [ "$tasks" -eq 0 ] && p=$prog
        (cd "$d" && train "$p" "$template" "$tasks" "$work/$data" 8 $rate) || fail "$d: training exit $?"
        no_dead_model "$d"
        s=$(cd "$d" && predict "$kind" "$template" "$work/held.dat" && $figure) || fail "$d: test run failed"
        eval "score_${d//-/_}=$s"
        line="$line $d $s"
    done
    echo "held-out $figure:$line (margin $margin)"
    for d in two_even two_uneven four_even four_uneven; do
        eval "s=\$score_$d"
        awk -v a="$score_serial" -v b="$s" -v m="$margin" 'BEGIN { exit !(b >= a - m) }' ||
            fail "$d: held-out $s not within $margin of the serial $score_serial"
    done
    ;;
cpu | diabetes)
    if [ "$case_name" = cpu ]; then
        kind=pred prog=$npred progp=$npredp passes=500 figure=rmse
    else
        kind=class prog=$nclass progp=$nclassp passes=200 figure=accuracy
    fi
    template=$src/$case_name.par
    awk 'NR % 4 != 0' "$src/$case_name.dat" >train.dat
    awk 'NR % 4 == 0' "$src/$case_name.dat" >held.dat
    n=$(wc -l <train.dat)
    split_file train.dat one "$n"
    split_file train.dat two $((n / 2)) $((n - n / 2))
    split_file train.dat four $((n / 4)) $((n / 4)) $((n / 4)) $((n - 3 * (n / 4)))
    line=
    for r in serial:0:train.dat one:1:one two:2:two four:4:four; do
        IFS=: read -r d tasks data <<<"$r"
        mkdir "$d"
        p=$progp
        [ "$tasks" -eq 0 ] && p=$prog
        (cd "$d" && train "$p" "$template" "$tasks" "$work/$data" $passes) || fail "$d: training exit $?"
        no_dead_model "$d"
        s=$(cd "$d" && predict "$kind" "$template" "$work/held.dat" && $figure) || fail "$d: test run failed"
        eval "score_$d=$s"
        line="$line $d $s"
    done
    echo "$case_name held-out $figure:$line"
    out=pred.dat
    [ "$kind" = class ] && out=class.dat
    cmp -s serial/$out one/$out || fail "one task predicts other than the serial run"
    for d in two four; do
        eval "s=\$score_$d"
        if [ "$kind" = class ]; then
            awk -v a="$score_serial" -v b="$s" 'BEGIN { exit !(b >= a - 3) }'
        else
            awk -v a="$score_serial" -v b="$s" 'BEGIN { exit !(b <= 1.2 * a) }'
        fi || fail "$d tasks: held-out $figure $s against the serial $score_serial"
    done
    ;;
edge)
    "$gendata" 13 11000 train.dat || fail "generator"
    split_file train.dat small 0 1 10000
    split_file train.dat tenth 1000 10000
    # The 1:10 run over TCP: the shared-memory transport hides a message
    # that nobody receives.
    for r in small:3:self,vader,tcp tenth:2:self,tcp; do
        IFS=: read -r d tasks btl <<<"$r"
        mkdir "$d"
        (cd "$d" && OMPI_MCA_btl=$btl train "$nclassp" "$gen/class-mpi.par" "$tasks" "$work/$d" 6 0.1 "-errorWeight c1 3") ||
            fail "$d: training exit $?"
        # The training's decisions, without the name of each task's own
        # temporary file.
        for k in $(seq 1 $((tasks - 1))); do
            cmp -s <(grep '^4401 ' "$d/class.trc" | grep -v -e 'Temporary best' -e '%Correct: ') \
                <(grep '^4401 ' "$d/class.trc.I$k" | grep -v -e 'Temporary best' -e '%Correct: ') ||
                fail "$d: task $k decided other than task 0: $(diff "$d/class.trc" "$d/class.trc.I$k")"
        done
    done
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
exit 0
