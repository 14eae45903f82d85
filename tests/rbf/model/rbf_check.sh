#!/bin/bash
# Runs the RBF model driver on one case and checks what it prints and the
# messages of its run. Usage: rbf_check.sh <driver> <case>
set -u
driver=$1
case=$2
fix=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0

# Writes run.par. Settings come from variables with defaults.
par() {
    local source
    if [ "${PIPE:-0}" = 1 ]; then
        source="datatype PIPE
command
cat $fix/$DATA"
    else
        source="datatype UVXFILE
datafiles 1
$fix/$DATA"
    fi
    {
        printf 'Version   6.0\nTB-Version  6.1.0\nsettings-name\nRBF test\n'
        printf 'algorithm value-prediction\nmessage-file run.err\nlast-message-file run.lst\n'
        printf 'trace-file run.trc\ntrace-level 0\nstatus-file run.sts\nmining-class-type 13\n'
        [ -n "${WORKDIR:-}" ] && printf 'working-directory %s\n' "$WORKDIR"
        [ -n "${OPTIONS:-}" ] && printf 'options 0\n%s\n' "$OPTIONS"
        printf 'value-mappings 0\ndiscretizations 0\nname-mappings 0\ndata-source\nD\n'
        printf '%s\nrecllen %s\n' "$source" "$RECLEN"
        printf '%s\n' "$FIELDS"
        printf 'computed-fields 0\nrecord-filter-disjunctions 0\n'
        printf 'use-mode %s\n' "${USEMODE:-training}"
        set -- $ACTIVE
        printf 'active-fields %d\n' $#
        for n in "$@"; do printf '%s\n' "$n"; done
        set -- ${SUPP:-}
        printf 'supplementary-fields %d\n' $#
        for n in "$@"; do printf '%s\n' "$n"; done
        set -- ${OUTPUT:-}
        printf 'output-fields %d\n' $#
        for n in "$@"; do printf '%s\n' "$n"; done
        printf 'max-number-of-passes %s\nresult-file run.res\n' "${MAXP:-0}"
        [ "${USEMODE:-training}" != application ] && printf 'predicted-field %s\n' "$PRED"
        printf 'in-fraction %s\nout-fraction %s\n' "${IN:-200}" "${OUT:-100}"
        printf 'produce-gain-chart 0\ncompute-quantiles 0\nquantiles 0\n'
        printf 'max-number-of-centers %s\nmin-number-of-passes %s\n' "${CENTRES:-0}" "${MINP:-0}"
        printf 'min-region-size %s\naccuracy %s\n' "${SIZE:-0}" "${ACC:-0}"
        set -- ${PVALS:-}
        printf 'predicted-values %d\n' $#
        for n in "$@"; do printf '%s\n' "$n"; done
    } > run.par
}

run() {
    "$driver" run.par "$@" > out.txt 2> err.txt
    echo $? > exit.txt
}

want() { # a line of the output
    if ! grep -qxF -- "$1" out.txt; then
        echo "FAIL [$case]: output lacks: $1"
        fail=1
    fi
}
lacks() {
    if grep -qF -- "$1" out.txt; then
        echo "FAIL [$case]: output has: $1"
        fail=1
    fi
}
# Message number, severity tag and inserts (each must appear in its line).
msg() {
    local n=$1 sev=$2
    shift 2
    local line
    line=$(grep -E "^$n \\($sev\\)" run.err | head -1)
    if [ -z "$line" ]; then
        echo "FAIL [$case]: message $n ($sev) missing"
        fail=1
        return
    fi
    for ins in "$@"; do
        case "$line" in
        *"$ins"*) ;;
        *) echo "FAIL [$case]: message $n lacks insert '$ins': $line"; fail=1 ;;
        esac
    done
}
nomsg() {
    if grep -qE "^$1 " run.err 2>/dev/null; then
        echo "FAIL [$case]: message $1 present"
        fail=1
    fi
}

F4="datafields 4
a
cont single 1 1 6
b
cont single 1 8 13
c
cont single 1 15 20
y
cont single 1 22 28"

FD="datafields 2
x
cont single 1 1 3
y
cont single 1 5 7"

FC="datafields 9
K31
cat single 1 1 3
K30
cat single 1 5 7
X
cont single 1 9 13
Z
cont single 1 15 19
S
cont single 1 21 25
T
cat single 1 27 29
P5
cont single 1 31 35
PM
cont single 1 37 41
y
cont single 1 43 49"

FL="datafields 6
c1
cont single 1 1 5
c2
cont single 1 7 11
d
discr-num single 1 13 14
k3
cat single 1 16 16
k4
cat single 1 18 18
y
cont single 1 20 25"

case $case in
defaults)
    DATA=defaults.dat RECLEN=29 FIELDS=$F4 ACTIVE="a b c" PRED=y IN=200 OUT=100 par
    run
    want "min-region-size 15"; want "passes 2 3"; want "max-centres 8"; want "rc 0"
    msg 3210 I 15; nomsg 3277
    # The same through the look-aside buffer in a working directory, which
    # keeps no buffer file after the run.
    mkdir lab
    rm -f run.err
    WORKDIR=$work/lab DATA=defaults.dat RECLEN=29 FIELDS=$F4 ACTIVE="a b c" PRED=y IN=200 OUT=100 par
    run --decompose
    want "min-region-size 15"; want "passes 2 3"; want "max-centres 8"; want "rc 0"
    if [ -n "$(ls lab)" ]; then echo "FAIL [$case]: files left in the working directory"; fail=1; fi
    ;;
defaults-pipe)
    PIPE=1 DATA=defaults.dat RECLEN=29 FIELDS=$F4 ACTIVE="a b c" PRED=y IN=200 OUT=100 par
    run
    msg 3277 I; msg 3278 I 8 4
    want "sampling 8 4"; want "min-region-size 15"; want "passes 2 3"; want "max-centres 8"
    ;;
defaults-accuracy)
    DATA=defaults.dat RECLEN=29 FIELDS=$F4 ACTIVE="a b c" PRED=y ACC=0.1 par
    run
    want "passes 2 7"; want "max-centres 128"
    ;;
sampling)
    for c in "0 0 200 100 -" "25 2 200 100 3218" "2 21 200 100 3219" "21 2 21 2 -"; do
        set -- $c
        rm -f run.err
        DATA=defaults.dat RECLEN=29 FIELDS=$F4 ACTIVE="a b c" PRED=y IN=$1 OUT=$2 par
        run
        want "sampling $3 $4"
        if [ "$5" = - ]; then nomsg 3218; nomsg 3219; else msg "$5" W 200 100; fi
    done
    rm -f run.err
    DATA=small150.dat RECLEN=29 FIELDS=$F4 ACTIVE="a b c" PRED=y par
    run
    want "sampling 100 50"; msg 3278 I 100 50
    ;;
names)
    DATA=defaults.dat RECLEN=29 FIELDS=$F4 ACTIVE="a b a" SUPP="c y" PRED=y par
    run
    msg 3205 W a; want "continuous-active a b"; msg 3207 W y; want "continuous-supplementary c"
    rm -f run.err
    DATA=defaults.dat RECLEN=29 FIELDS=$F4 ACTIVE="a y b" PRED=y par
    run
    msg 3206 W y; want "continuous-active a b"
    rm -f run.err
    DATA=defaults.dat RECLEN=29 FIELDS=$F4 ACTIVE="a b" PRED=y USEMODE=application par
    run
    msg 3279 E; want "rc -2"
    ;;
options)
    DATA=defaults.dat RECLEN=29 FIELDS=$F4 ACTIVE="a b c" PRED=y ACC=3 OPTIONS="-outliers Foo NORMALIZED_ERROR=12.5" par
    run
    want "accuracy 12.5"; want "outliers 0"
    rm -f run.err
    DATA=defaults.dat RECLEN=29 FIELDS=$F4 ACTIVE="a b c" PRED=y OPTIONS="-outliers MinMax" par
    run
    want "outliers 3"
    rm -f run.err
    DATA=defaults.dat RECLEN=29 FIELDS=$F4 ACTIVE="a b c" PRED=y OPTIONS="-quantiles 50;10" par
    run
    msg 3228 E "50;10"; want "rc -2"
    rm -f run.err
    DATA=defaults.dat RECLEN=29 FIELDS=$F4 ACTIVE="a b c" PRED=y OPTIONS="-outliers MissingValues" par
    run
    want "outliers 2"; want "rc 0"; want "continuous-active a b c"
    ;;
decompose)
    DATA=decomp.dat RECLEN=8 FIELDS=$FD ACTIVE=x PRED=y IN=2 OUT=1 SIZE=5 MINP=3 MAXP=3 CENTRES=8 par
    run --decompose
    msg 3234 I 3; want "rc 0"
    order=$(grep -o '^region [0-9]*' out.txt | cut -d' ' -f2 | tr '\n' ' ')
    if [ "$order" != "1 2 4 5 3 " ]; then echo "FAIL [$case]: pre-order $order"; fail=1; fi
    # The status record's message and its insert: 3296 with 4 regions.
    if ! grep -qx 3296 run.sts || [ "$(grep -A1 -x 3296 run.sts | tail -1)" != 4 ]; then
        echo "FAIL [$case]: status lacks 3296 with 4"
        fail=1
    fi
    if ! bash "$fix/compare_expected.sh" out.txt "$fix/decompose.expected" 1e-12; then
        fail=1
    fi
    ;;
peer-outputs)
    /usr/bin/python3 "$fix/peer_rbf.py" peer.expected
    rc=$?
    [ $rc -eq 77 ] && exit 77
    if [ $rc -ne 0 ] || ! bash "$fix/compare_expected.sh" peer.expected "$fix/decompose.expected" 1e-12; then
        fail=1
    fi
    ;;
checks-categorical)
    DATA=checks.dat RECLEN=50 FIELDS=$FC ACTIVE="K31 K30 X" PRED=y IN=2 OUT=1 par
    run
    msg 3238 W K31; nomsg 3249
    want "categorical-active K30"
    if ! grep -q "3238" run.sts; then echo "FAIL [$case]: status lacks 3238"; fail=1; fi
    ;;
checks-constant)
    DATA=checks.dat RECLEN=50 FIELDS=$FC ACTIVE="Z X T" SUPP="S" PRED=y IN=2 OUT=1 par
    run
    msg 3249 W Z; want "continuous-active X"; want "continuous-supplementary S"
    want "range T b a"; lacks "tst"
    ;;
checks-predicted)
    DATA=checks.dat RECLEN=50 FIELDS=$FC ACTIVE="X" PRED=P5 IN=2 OUT=1 par
    run
    msg 3272 E P5 5.000; want "rc -2"
    rm -f run.err
    DATA=checks.dat RECLEN=50 FIELDS=$FC ACTIVE="X" PRED=PM IN=2 OUT=1 par
    run
    msg 3270 E; want "rc -2"
    ;;
checks-none-left)
    DATA=checks.dat RECLEN=50 FIELDS=$FC ACTIVE="Z S" PRED=y IN=2 OUT=1 par
    run
    msg 3249 W Z; msg 3227 E; want "rc -2"
    if [ "$(grep -c '^3249 ' run.err)" != 2 ]; then echo "FAIL [$case]: 3249 not twice"; fail=1; fi
    ;;
layout)
    DATA=layout.dat RECLEN=26 FIELDS=$FL ACTIVE="c1 c2 d k3 k4" PRED=y IN=2 OUT=1 par
    run
    want "vector-size 10"; want "block-starts 3 6"; want "category-counts 3 4"
    want "range d 0 1 3 4 2"
    rm -f run.err
    DATA=layout.dat RECLEN=26 FIELDS=$FL ACTIVE="c1 c2 d k3" PRED=k4 PVALS="q p" IN=2 OUT=1 par
    run
    want "predicted-values 2"; want "predicted-field k4 fixed 0"; want "rc 0"
    ;;
*)
    echo "unknown case $case"
    exit 2
    ;;
esac
if [ $fail -ne 0 ]; then
    echo "--- output"; cat out.txt; echo "--- messages"; cat run.err 2>/dev/null
    exit 1
fi
echo "ok $case"
