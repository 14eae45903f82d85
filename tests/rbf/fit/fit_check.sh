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
test | test-figures)
    # Test run over the training input with the training result: the same
    # regions and table, the result written again with the test errors.
    setup train.par
    setup test.par
    "$prog" train.par > out.txt 2> err.txt || bad "training: $(cat train.err)"
    cp train.res before.res
    "$prog" test.par > out.txt 2> err.txt
    rc=$?
    [ $rc -eq 0 ] || bad "test: exit $rc; $(cat test.err)"
    "$show" train.res > a.txt || bad "training result not readable"
    "$show" test.res > b.txt || bad "test result not readable"
    if [ "$case" = test ]; then
        grep -qx 'use-mode 1' b.txt || bad "use mode: $(grep use-mode b.txt)"
        # Labels, parents and types exactly, weights to 1e-15 relative.
        paste -d' ' <(grep '^region ' a.txt) <(grep '^region ' b.txt) |
            awk '{ n = NF / 2
                   if ($2 != $(n + 2) || $4 != $(n + 4) || $6 != $(n + 6)) { print; bad = 1 }
                   w = $8; v = $(n + 8); d = w - v; if (d < 0) d = -d
                   s = w < 0 ? -w : w
                   if (d > 1e-15 * s) { print "weight " $2 ": " w " " v; bad = 1 } }
                 END { exit bad }' || bad "regions differ"
        [ "$(grep -c '^region ' a.txt)" = "$(grep -c '^region ' b.txt)" ] || bad "region count"
        cmp -s train.dat test.dat || bad "tables differ: $(diff train.dat test.dat | head -5)"
        cmp -s train.res before.res || bad "training result changed"
        [ "$(sed -n 4p test.sts)" = 3294 ] || bad "status phase $(sed -n 4p test.sts)"
        [ "$(sed -n 6p test.sts)" = 1 ] || bad "status progress $(sed -n 6p test.sts)"
    else
        [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import numpy' 2>/dev/null || exit 77
        /usr/bin/python3 "$fix/check_figures.py" test.dat b.txt test || bad "figures"
    fi
    ;;
quantiles)
    # Training with quantile bands, then a test run that rebuilds them.
    [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import numpy' 2>/dev/null || exit 77
    setup quant.par
    setup qtest.par
    "$prog" quant.par > out.txt 2> err.txt
    rc=$?
    [ $rc -eq 0 ] || bad "training: exit $rc; $(cat quant.err)"
    has_msg 3260 quant.err && bad "quantiles switched off"
    "$show" quant.res > q.txt || bad "result not readable"
    [ "$(wc -l < quant.dat)" -eq 2000 ] || bad "table: $(wc -l < quant.dat) records"
    /usr/bin/python3 "$fix/check_quantiles.py" quant.dat q.txt 0 10 50 90 100 || bad "bands"
    "$prog" qtest.par > out.txt 2> err.txt
    rc=$?
    [ $rc -eq 0 ] || bad "test: exit $rc; $(cat qtest.err)"
    has_msg 3260 qtest.err && bad "test run lost the bands"
    "$show" qtest.res > t.txt || bad "test result not readable"
    for k in 'region [^ ]* parent -4' quantile-labels original-quantiles '^quantiles'; do
        [ "$(grep -E "$k" q.txt | cut -d' ' -f1-4)" = "$(grep -E "$k" t.txt | cut -d' ' -f1-4)" ] ||
            bad "test run's $k differ"
    done
    for k in quantile-labels original-quantiles '^quantiles'; do
        [ "$(grep -E "$k" q.txt)" = "$(grep -E "$k" t.txt)" ] || bad "test run's $k differ"
    done
    # Same predictions and regions; a band may differ only where the training
    # table named a band that was then dropped as empty.
    paste -d' ' quant.dat qtest.dat | awk '$2 != $7 || $3 != $8 { print; bad = 1 }
        ($4 != $9 || $5 != $10) && !(($4 == 0 && $5 == 0) || ($4 == 100 && $5 == 100)) { print; bad = 1 }
        END { exit bad }' || bad "test table differs"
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
pipe)
    # A pipe source reruns its command on every rewind; from the third run on
    # the command prints a line longer than the record length in the middle.
    # The run fails and the result of an earlier run stays as it was.
    setup train.par
    "$prog" train.par > out.txt 2> err.txt || bad "training: $(cat train.err)"
    cp train.res before.res
    {
        echo "n=\$(cat '$work/runs' 2>/dev/null || echo 0); n=\$((n + 1)); echo \$n > '$work/runs'"
        echo "if [ \$n -ge 3 ]; then head -1000 '$fix/synth.dat'; printf '%040d\\n' 0; tail -1000 '$fix/synth.dat'"
        echo "else cat '$fix/synth.dat'; fi"
    } > gen.sh
    awk -v cmd="command bash $work/gen.sh" '/^datatype UVXFILE$/ && !done {
            print "datatype PIPE"; getline; getline; print cmd; done = 1; next } { print }' \
        train.par > pipe.par
    grep -q '^datatype PIPE$' pipe.par || bad "no pipe source"
    : > train.err
    "$prog" pipe.par > out.txt 2> err.txt
    rc=$?
    [ $rc -eq 2 ] || bad "exit $rc"
    [ "$(cat runs)" -ge 3 ] || bad "command ran $(cat runs) times"
    has_msg 3203 train.err || bad "no 3203: $(cat train.err)"
    has_msg 2136 train.err || bad "no 2136: $(cat train.err)"
    cmp -s train.res before.res || bad "earlier result changed"
    ;;
overtrain)
    # Test records whose targets have nothing to do with the training
    # records': the root overtrains and the fit ends with no further pass.
    sed -e "s|^@SRC@/synth.dat|$fix/overtrain.dat|" -e 's/^max-number-of-passes 0/max-number-of-passes 30/' \
        "$fix/train.par" > train.par
    "$prog" train.par > out.txt 2> err.txt
    rc=$?
    [ $rc -eq 0 ] || bad "exit $rc; $(cat train.err)"
    has_msg 3242 train.err || bad "no 3242: $(cat train.err)"
    awk '/^3242 \(/ { seen = 1 } seen && /^3252 \(/ { bad = 1 } END { exit bad }' train.err ||
        bad "a pass after 3242"
    [ -s train.res ] || bad "no result"
    ;;
mpi-apply)
    # Application on three tasks over partitions of 1,000, 0 and 1,000
    # records: the tasks' tables joined in rank order are the serial table.
    setup train.par
    setup app.par
    "$SERIAL" train.par > out.txt 2> err.txt || bad "training: $(cat train.err)"
    "$SERIAL" app.par > out.txt 2> err.txt || bad "serial application: $(cat app.err)"
    mv app.dat serial.dat
    head -1000 "$fix/synth.dat" > part.dat.I0
    : > part.dat.I1
    tail -1000 "$fix/synth.dat" > part.dat.I2
    sed "s|^$fix/synth.dat|$work/part.dat|" app.par > mpi.par
    "$MPIEXEC" -n 3 "$prog" mpi.par > out.txt 2> err.txt
    rc=$?
    [ $rc -eq 0 ] || bad "three tasks: exit $rc; $(cat app.err*)"
    cat app.dat.I0 app.dat.I1 app.dat.I2 | cmp -s - serial.dat || bad "joined tables differ"
    [ -z "$(ls -- app.res* 2>/dev/null)" ] || bad "application wrote a result"
    # No records on any task: every task reports 3270 and the run fails.
    : > part.dat.I0
    : > part.dat.I2
    rm -f app.err*
    "$MPIEXEC" -n 3 "$prog" mpi.par > out.txt 2> err.txt
    rc=$?
    [ $rc -ne 0 ] || bad "empty partitions: exit 0"
    for f in app.err app.err.I1 app.err.I2; do
        has_msg 3270 $f || bad "no 3270 in $f"
    done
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
