#!/bin/bash
# Runs the RBF program on one case in a scratch directory and checks its
# exit code, messages, status, result and output table.
# Usage: fit_check.sh <program> <zyrr_showpred> <case>
set -u
prog=$1
show=$2
case=$3
fix=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
bad() {
    echo "FAIL [$case]: $*"
    fail=1
}
setup() { sed "s|@SRC@|$fix|" "$fix/$1" > "$1"; }
has_msg() { grep -qE "^$1 \\(" "$2" 2>/dev/null; }

case $case in
usage)
    "$prog" > out.txt 2> err.txt
    rc=$?
    [ $rc -eq 2 ] || bad "no argument: exit $rc"
    grep -qF "Insufficient number of arguments. " err.txt || bad "no usage text: $(cat err.txt)"
    "$prog" missing.par > out.txt 2> err.txt
    rc=$?
    [ $rc -eq 2 ] || bad "missing parameter file: exit $rc"
    [ -z "$(ls -- *.sts 2>/dev/null)" ] || bad "status file written"
    ;;
train | figures)
    setup train.par
    "$prog" train.par > out.txt 2> err.txt
    rc=$?
    [ $rc -eq 0 ] || bad "exit $rc; $(cat train.err)"
    head -1 train.res | grep -qE '^ZYR-RESULT-TYPE +16$' || bad "result type: $(head -1 train.res)"
    "$show" train.res > show.txt || bad "result not readable"
    if [ "$case" = train ]; then
        grep -qE '^region 1 parent 0 type [01] ' show.txt || bad "root: $(grep 'region 1 ' show.txt)"
        # Each leaf of the stored tree: a region no other region names as
        # its parent; type 3, or 2 for a constant one.
        awk '$1 == "region" { type[$2] = $6; parent[$4] = 1 }
             END { for (r in type) if (!(r in parent) && r != "1" && type[r] != 3 && type[r] != 2)
                       { print "leaf " r " type " type[r]; bad = 1 }
                   exit bad }' show.txt || bad "leaf types"
        # Status: phase 3294 with progress 1 at the end.
        [ "$(sed -n 4p train.sts)" = 3294 ] || bad "status phase $(sed -n 4p train.sts)"
        [ "$(sed -n 6p train.sts)" = 1 ] || bad "status progress $(sed -n 6p train.sts)"
        [ "$(wc -l < train.dat)" -eq 2000 ] || bad "table: $(wc -l < train.dat) records"
        leaves=$(awk '$1 == "region" { parent[$4] = 1; r[$2] = 1 }
                      END { for (x in r) if (!(x in parent)) print x }' show.txt | sort)
        owners=$(awk '{ print $NF }' train.dat | sort -u)
        for o in $owners; do
            echo "$leaves" | grep -qx "$o" || bad "region $o of the table is no stored leaf"
        done
        has_msg 3252 train.err || bad "no fit pass reported"
        [ ! -s train.lst ] || ! grep -qE '\((E|S)\)' train.lst || bad "errors: $(cat train.lst)"
    else
        [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import numpy' 2>/dev/null || exit 77
        /usr/bin/python3 "$fix/check_figures.py" train.dat show.txt || bad "figures"
    fi
    ;;
apply)
    # Application over the training input with the training result: the
    # same table, and no result file of its own.
    setup train.par
    setup app.par
    "$prog" train.par > out.txt 2> err.txt || bad "training: $(cat train.err)"
    cp train.res before.res
    "$prog" app.par > out.txt 2> err.txt
    rc=$?
    [ $rc -eq 0 ] || bad "application: exit $rc; $(cat app.err)"
    cmp -s train.dat app.dat || bad "tables differ: $(diff train.dat app.dat | head -5)"
    [ ! -e app.res ] || bad "application wrote a result"
    cmp -s train.res before.res || bad "training result changed"
    [ "$(sed -n 4p app.sts)" = 3294 ] || bad "status phase $(sed -n 4p app.sts)"
    ;;
stored-no-root | stored-short)
    # A damaged stored result: the run refuses it and writes nothing.
    setup train.par
    setup app.par
    "$prog" train.par > out.txt 2> err.txt || bad "training: $(cat train.err)"
    if [ "$case" = stored-no-root ]; then
        # The root's parent label 0 becomes 99.
        awk '/^[01] [^ ]+ [^ ]+ -1 -1 -1 -1 0$/ && !done { sub(/ 0$/, " 99"); done = 1 } { print }' \
            train.res > damaged.res
        want=3233
    else
        # The root's variance vector (third vector after its line) loses its last component.
        awk 'root && ++k == 3 { $1 = $1 - 1; NF = NF - 1; root = 0 }
             /^[01] [^ ]+ [^ ]+ -1 -1 -1 -1 0$/ && !seen { root = 1; seen = 1; k = 0 } { print }' \
            train.res > damaged.res
        want=3231
    fi
    cmp -s damaged.res train.res && bad "fixture not damaged"
    mv damaged.res train.res
    "$prog" app.par > out.txt 2> err.txt
    rc=$?
    [ $rc -eq 2 ] || bad "exit $rc"
    has_msg $want app.err || bad "no $want: $(cat app.err)"
    [ ! -s app.dat ] || bad "table written"
    [ ! -e app.res ] || bad "result written"
    ;;
mpi-refusal)
    setup train.par
    "$MPIEXEC" -n 2 "$prog" train.par > out.txt 2> err.txt
    rc=$?
    [ $rc -ne 0 ] || bad "two tasks: exit 0"
    n=$(cat train.err* 2>/dev/null | grep -cE '^3230 \(.*\b2\b')
    [ "$n" -ge 1 ] || bad "no 3230 with 2: $(cat train.err* 2>/dev/null)"
    [ ! -e train.res ] || bad "result file written"
    ;;
*)
    bad "unknown case"
    ;;
esac
exit $fail
