#!/bin/bash
# One MPI task learns what the serial build learns, with the adaptive
# learning rate: Weka's glass (500 passes), diabetes (200) and cpu (500),
# every fourth record held out. The trained result files, the training's
# trace lines and the held-out test output must be the same line for line.
# Usage:
#   one_task_check.sh ZYRNCLASS ZYRNCLASSP ZYRNPRED ZYRNPREDP
set -u
nclass=$1
nclassp=$2
npred=$3
npredp=$4
src=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Every run is bounded, so that a hang fails.
limit=(timeout -k 10 600)

# par TEMPLATE OUT DATA MODE RESULT PASSES: the adaptive rate (learning
# rate 0) whatever rate the template gives.
par() {
    sed -e "s|@DATA@|$3|" -e "s|@MODE@|$4|" -e "s|@RESULT@|$5|" -e "s|@PASSES@|$6|" \
        -e "s|^learn-rate .*|learn-rate 0|" -e "s|^momentum .*|momentum 0|" "$1" >"$2"
}

# set PROGRAM PROGRAMP PASSES OUTPUT
while read -r set prog progp passes out; do
    template=$src/$set.par
    mkdir "$set"
    awk 'NR % 4 != 0' "$src/$set.dat" >"$set/train.dat"
    awk 'NR % 4 == 0' "$src/$set.dat" >"$set/held.dat"
    cp "$set/train.dat" "$set/one.I0"
    for d in serial one; do
        mkdir "$set/$d"
        (
            cd "$set/$d" || exit 1
            data=$work/$set/train.dat
            [ "$d" = one ] && data=$work/$set/one
            par "$template" train.par "$data" training "result-file model.res" "$passes"
            if [ "$d" = serial ]; then
                "${limit[@]}" "${!prog}" train.par >train.out 2>&1
            else
                # The launcher reads its standard input: not the list of sets.
                "${limit[@]}" mpiexec -n 1 "${!progp}" train.par >train.out 2>&1 </dev/null
                # The task's output file.
                mv "$out.I0" "$out"
            fi || exit 1
            grep '^4401 ' ./*.trc | grep -v 'Temporary best' >training.trace
            mv "$out" train-$out
            result='input-result-file model.res\nresult-file test.res'
            [ "$prog" = npred ] && result='result-file test.res\ninput-result-file model.res'
            par "$template" test.par "$work/$set/held.dat" test "$result" 1
            "${limit[@]}" "${!prog}" test.par >test.out 2>&1
        ) || fail "$set $d: a run failed: $(tail -3 "$set/$d"/*.out)"
    done
    for f in model.res training.trace "train-$out" "$out"; do
        # A set whose parameter file traces nothing has an empty trace.
        if [ ! -s "$set/serial/$f" ] && [ "$f" != training.trace ]; then
            fail "$set: the serial run wrote no $f"
        elif ! cmp -s "$set/serial/$f" "$set/one/$f"; then
            fail "$set: one task's $f differs from the serial run's:" \
                "$(diff "$set/serial/$f" "$set/one/$f" | head -4)"
        fi
    done
    echo "$set: $(wc -l <"$set/serial/$out") held-out lines," \
        "$(wc -l <"$set/serial/training.trace") trace lines compared"
done <<'SETS'
glass nclass nclassp 500 class.dat
diabetes nclass nclassp 200 class.dat
cpu npred npredp 500 pred.dat
SETS
[ "$failures" -eq 0 ] || exit 1
exit 0
