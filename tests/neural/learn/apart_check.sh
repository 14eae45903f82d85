#!/bin/bash
# The warning that the tasks learnt apart: on 2 tasks whose records are
# sorted by the class (classification) or by the target (prediction), each
# task's own network knows only its part and their mean, the model, does
# worse on the validation records than they do: the run warns (4464,
# 4465) and still ends 0. The same records spread alike over the tasks,
# and a serial run, give no such warning. Usage:
#   apart_check.sh ZYRR_GENDATA ZYRNCLASS ZYRNCLASSP ZYRNPRED ZYRNPREDP
set -u
gendata=$1 nclass=$2 nclassp=$3 npred=$4 npredp=$5
src=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
. "$src/learn_lib.sh"
limit=(timeout -k 10 300)

"$gendata" 11 2000 all.dat || fail "generator"
# Class in columns 101-104, target in 105-116.
sort -k1.101,1.104 all.dat >by-class.dat
sort -g -k1.105,1.116 all.dat >by-target.dat
for f in all by-class by-target; do split_file $f.dat $f 1000 1000; done

# train KIND DATA TASKS: trains in a directory of its own and prints the
# warnings of the tasks learning apart that the run's message file holds.
train() {
    local kind=$1 data=$2 tasks=$3 dir=$1-$2-$3
    mkdir "$dir" && cd "$dir" || return 1
    par "$src/../mpi/$kind-mpi.par" train.par "$work/$data" training "result-file model.res" 5 0.1
    train_run "$kind" "$tasks" train.par ||
        { echo "$dir: training exit $?: $(tail -3 train.out)" >&2; return 1; }
    cat "$kind.err" 2>/dev/null | grep -o '^446[45] (W)' | sort -u | tr '\n' ' '
}

failures= cases=0
# kind data tasks expected-warning
while read -r kind data tasks want; do
    [ "$tasks" -eq 0 ] && data=all.dat
    got=$(cd "$work" && train "$kind" "$data" "$tasks") || fail "$kind $data on $tasks tasks: the run failed"
    got=$(echo $got)
    echo "$kind $data on $tasks tasks: warnings [${got}], expected [${want/-/}]"
    cases=$((cases + 1))
    [ "$got" = "${want/-/}" ] || failures="$failures; $kind $data on $tasks tasks: [$got]"
done <<'CASES'
class by-class 2 4464 (W)
pred by-target 2 4465 (W)
class all 2 -
pred all 2 -
class all 0 -
pred all 0 -
CASES
[ "$cases" -eq 6 ] || fail "$cases of 6 cases ran"
[ -z "$failures" ] || fail "warnings${failures}"
exit 0
