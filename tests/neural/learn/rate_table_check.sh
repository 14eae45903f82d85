#!/bin/bash
# Held-out figures of MPI training against the serial build's over a table
# of learning rates and momenta and the adaptive rate, on 2 (uneven: one
# task a quarter, the other three quarters), 4 and 8 tasks. Usage:
#   rate_table_check.sh CASE ZYRR_GENDATA ZYRNCLASS ZYRNCLASSP ZYRNPRED ZYRNPREDP
# Cases: gen-class and gen-pred (50,000 generated training records, seed
# 11, and 10,000 held out, seed 12; 20 passes), diabetes and cpu (the
# public sets beside this script, every fourth record held out; 200 and
# 500 passes; cpu's 157 training records on 2 and 4 tasks only: 8 tasks of
# 20 records each average networks that each fit their own few records). A
# cell whose serial run learns nothing (a held-out figure below the case's
# floor) is shown and not compared. Every other cell's MPI runs must come
# within the case's margin of the serial run: percent correct for
# classification, R² for prediction.
#
# The serial run's own figure moves by 2 to 4 points (R² by up to 0.02 on
# the generated records) with the order of the same records, and so does
# each MPI run's with the order its tasks' records come in. A CASE-orders
# case therefore trains every cell of a smaller table on three orders of
# the case's records (the file's own and two fixed permutations of it;
# eight orders for diabetes and cpu), serially and on each layout, and
# holds the mean of each layout's figures within 2 points (R² 0.02) of the
# mean of the serial runs'.
# Prediction's -orders case also trains rate 1 / momentum 0.9, past the
# largest step a task takes, where classification's serial run learns
# nothing; classification's also trains rate 0.1 / momentum 0.9, rate 1 /
# momentum 0.2 and the adaptive rate, where that step caps the factor of
# the tasks' rate on every layout (on 8 tasks for the adaptive rate). The
# gen-class-adaptive case holds the adaptive rate so over eight orders.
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

# even FILE NAME TASKS: TASKS slices of FILE, the last one taking the rest.
even() {
    local n per k counts=()
    n=$(wc -l <"$1")
    per=$(($n / $3))
    for ((k = 1; k < $3; k++)); do counts+=("$per"); done
    counts+=($((n - per * ($3 - 1))))
    split_file "$1" "$2" "${counts[@]}"
}

# run DIR TASKS DATA RATE MOMENTUM: trains in DIR (serially for 0 tasks)
# and prints the held-out figure.
run() {
    local dir=$1 tasks=$2 data=$3 rate=$4 momentum=$5
    mkdir "$dir" && cd "$dir" || return 1
    par "$template" train.par "$data" training "result-file model.res" "$passes" "$rate" "" "$momentum"
    if [ "$tasks" -eq 0 ]; then
        "${limit[@]}" "$prog" train.par >train.out 2>&1
    else
        "${limit[@]}" mpiexec -n "$tasks" "$progp" train.par >train.out 2>&1
    fi || { echo "training exit $?: $(tail -3 train.out)" >&2; return 1; }
    if [ "$kind" = class ]; then
        par "$template" test.par "$work/held.dat" test 'input-result-file model.res\nresult-file test.res' 1 "$rate" "" "$momentum"
        "${limit[@]}" "$nclass" test.par >test.out 2>&1
    else
        par "$template" test.par "$work/held.dat" test 'result-file test.res\ninput-result-file model.res' 1 "$rate" "" "$momentum"
        "${limit[@]}" "$npred" test.par >test.out 2>&1
    fi || { echo "test exit $?" >&2; return 1; }
    $figure
}

# Rate:momentum; a rate of 0 is the adaptive rate.
cells="0.1:0.2 0.1:0.5 0.1:0.9 0.5:0.2 0.5:0.5 0.5:0.9 1:0.2 1:0.5 1:0.9 2:0.2 2:0.5 2:0.9 0:0"
# Orders of the training records: 0 is the file's own, k > 0 puts line i
# at (a_k * i) mod 50021, a prime above the record count.
orders=0
case $case_name in
*-orders)
    orders="0 1 2"
    # The public sets' few records move the serial figure most with the
    # order (cpu's R² from 0.35 to 0.80): eight orders there.
    case $case_name in diabetes-* | cpu-*) orders="0 1 2 3 4 5 6 7" ;; esac
    cells="0.1:0.2 0.5:0.5 0.5:0.9 2:0.5"
    [ "$case_name" = gen-pred-orders ] && cells="$cells 1:0.9"
    [ "$case_name" = gen-class-orders ] && cells="$cells 0.1:0.9 1:0.2 0:0"
    case_name=${case_name%-orders}
    ZYR_RATE_MARGIN=${ZYR_RATE_MARGIN:-$(case $case_name in gen-pred | cpu) echo 0.02 ;; *) echo 2 ;; esac)}
    ;;
*-adaptive)
    orders="0 1 2 3 4 5 6 7"
    cells="0:0"
    case_name=${case_name%-adaptive}
    ZYR_RATE_MARGIN=${ZYR_RATE_MARGIN:-2}
    ;;
esac
case $case_name in
gen-class | gen-pred)
    kind=${case_name#gen-} passes=20
    "$gendata" 11 50000 train.dat || fail "generator"
    "$gendata" 12 10000 held.dat || fail "generator"
    template=$gen/$kind-mpi.par
    ;;
diabetes | cpu)
    kind=class passes=200
    [ "$case_name" = cpu ] && kind=pred passes=500
    template=$src/$case_name.par
    awk 'NR % 4 != 0' "$src/$case_name.dat" >train.dat
    awk 'NR % 4 == 0' "$src/$case_name.dat" >held.dat
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
if [ "$kind" = class ]; then
    prog=$nclass progp=$nclassp figure=accuracy margin=${ZYR_RATE_MARGIN:-5}
    floor=60
    [ "$case_name" = diabetes ] && floor=70
else
    prog=$npred progp=$npredp figure=r2 margin=${ZYR_RATE_MARGIN:-0.07} floor=0.5
fi
# order K: the training records in order K as train-K.dat, and its
# slices for 2, 4 and 8 tasks.
order() {
    local multipliers=(1 7919 31337 12007 17389 23557 27361 41687) n
    awk -v a="${multipliers[$1]}" '{ printf "%d %s\n", (a == 1 ? NR : (a * NR) % 50021), $0 }' \
        train.dat | sort -n -k1,1 | cut -d' ' -f2- >"train-$1.dat"
    n=$(wc -l <"train-$1.dat")
    split_file "train-$1.dat" "two-$1" $((n / 4)) $((n - n / 4))
    even "train-$1.dat" "four-$1" 4
    even "train-$1.dat" "eight-$1" 8
}
for o in $orders; do order "$o"; done
cmp -s train.dat train-0.dat || fail "order 0 is not the file's own"

# mean FIGURES...: their mean, to the figure's places.
mean() {
    awk -v k="$kind" 'BEGIN { for (i = 1; i < ARGC; i++) s += ARGV[i];
        printf (k == "class" ? "%.2f\n" : "%.4f\n"), s / (ARGC - 1) }' "$@"
}

failures=
layouts="two:2 four:4 eight:8"
[ "$case_name" = cpu ] && layouts="two:2 four:4"
echo "$case_name held-out $figure, rate momentum: serial and $layouts tasks (margin $margin; orders $orders)"
for cell in $cells; do
    IFS=: read -r rate momentum <<<"$cell"
    figures=()
    for o in $orders; do
        f=$(cd "$work" && run "s-$cell-$o" 0 "$work/train-$o.dat" "$rate" "$momentum") ||
            fail "$cell: serial run failed"
        figures+=("$f")
    done
    serial=$(mean "${figures[@]}")
    line="$rate $momentum: $serial"
    each="serial ${figures[*]}"
    learns=$(awk -v a="$serial" -v f="$floor" 'BEGIN { print (a >= f) ? 1 : 0 }')
    for t in $layouts; do
        IFS=: read -r name tasks <<<"$t"
        figures=()
        for o in $orders; do
            f=$(cd "$work" && run "$name-$cell-$o" "$tasks" "$work/$name-$o" "$rate" "$momentum") ||
                fail "$cell: $tasks tasks failed"
            figures+=("$f")
        done
        s=$(mean "${figures[@]}")
        line="$line $s"
        each="$each; $tasks tasks ${figures[*]}"
        if [ "$learns" = 1 ] &&
            ! awk -v a="$serial" -v b="$s" -v m="$margin" 'BEGIN { exit !(b >= a - m) }'; then
            failures="$failures; $cell on $tasks tasks: $s against $serial"
        fi
    done
    [ "$learns" = 1 ] || line="$line (the serial run learns nothing)"
    echo "$line"
    [ "$orders" = 0 ] || echo "  each order: $each"
done
[ -z "$failures" ] || fail "not within $margin of the serial run${failures}"
exit 0
