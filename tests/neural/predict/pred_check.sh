#!/bin/bash
# End-to-end cases of the neural prediction program over the smooth fixture.
# Usage: pred_check.sh CASE ZYRNPRED ZYRR_PREDRES ZYRK_CAT ZYRNPREDP ZYRNCLASS
#        ZYRNCLASSP
# Each case works in a scratch directory of its own; parameter files are
# the committed ones with @SRC@ pointing here, variants made with sed.
set -u
case_name=$1
npred=$2
predres=$3
kcat=$4
npredp=$5
nclass=$6
nclassp=$7
src=$(cd "$(dirname "$0")" && pwd)
. "$ZYR_SOURCE_DIR/tests/support/task_output.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

par() { # par NAME [sed expression...]: writes NAME.par from the committed file
    local name=$1
    shift
    sed "s|@SRC@|$src|" "$src/$name.par" >"$name.par"
    for e in "$@"; do
        sed -i "$e" "$name.par"
    done
}

train() {
    par pred-train "$@"
    "$npred" pred-train.par >train.out 2>train.errout
}

# expect_fail PARFILE MESSAGE [INSERT]: exit 2 and the message first in the
# last-message file.
expect_fail() {
    local file=$1 msg=$2 insert=${3:-}
    "${prog:-$npred}" "$file" >run.out 2>run.errout
    local rc=$?
    [ $rc -eq 2 ] || fail "exit $rc, expected 2"
    local lst
    lst=$(grep '^last-message-file' "$file" | awk '{print $2}')
    local first
    first=$(head -1 "$lst")
    echo "$first" | grep -q "^$msg " || fail "first message: $first (expected $msg)"
    # The inserts follow, one a line.
    if [ -n "$insert" ]; then
        sed -n '2,10p' "$lst" | grep -qxF -- "$insert" || fail "insert $insert missing: $(sed -n '2,4p' "$lst")"
    fi
}

# The test run's figures beside the output table: y, yhat, qlo, qhi.
test_figures() {
    par pred-test
    "$npred" pred-test.par >test.out 2>&1 || fail "test run exit $?"
    "$predres" pred-test.res >figures.txt || fail "result not readable"
    "$kcat" test.out >table.txt 2>/dev/null || true
    cut -c1-12,13-24,25-28,29-32 --output-delimiter=' ' test.dat >pairs.txt
}

case $case_name in
train)
    train || fail "training exit $?"
    "$predres" pred.res >figures.txt || fail "result not readable"
    grep -q '^region global 0 [0-9]* -1 -1 -1 -1$' figures.txt || fail "global region"
    for r in 0-25 25-50 50-75 75-100; do
        grep -q "^region $r 4 " figures.txt || fail "region $r"
    done
    [ "$(grep -c '^region' figures.txt)" -eq 5 ] || fail "region count"
    grep -q '^epochs [1-9]' figures.txt || fail "epoch count"
    grep -q '^errors ' figures.txt || fail "errors"
    grep -qx 'stream 1122 ValuePredictionAgent KQRV4R0M00 0' figures.txt || fail "agent record"
    grep -qx 'stream 1120 Import KQRV4R0M00 1' figures.txt || fail "import record"
    grep -qx 'stream 1211 1 0 2147483647 5' figures.txt || fail "import attribute"
    grep -qx 'stream 1101 PredictionNetwork KQRV4R0M00 38' figures.txt || fail "network record"
    # The 38 attribute records behind the network's header.
    n=$(sed -n '/^stream 1101 PredictionNetwork/,$p' figures.txt | grep -c '^stream 1[0-9][0-9][0-9] ')
    [ "$n" -ge 38 ] || fail "network attribute records: $n"
    grep -q '1000-> Num Training recs = 800  Num Test recs = 200' pred.trc || fail "split trace"
    grep -q 'Max arch epochs = 50 Max train epochs = 100' pred.trc || fail "epochs trace"
    for k in 1 2 3 4 5; do
        grep -q "Creating Back Propagation Network Network$k\$" pred.trc || fail "Network$k"
    done
    # Status: phase 4423, progress 1, quality measure 4427, information 4433
    # with two inserts of three decimals.
    mapfile -t st < <(tr -s ' ' '\n' <pred.sts | sed '/^$/d')
    printf '%s\n' "${st[@]}" | tr '\n' ' ' | grep -qE ' 4423 0 1 4427 [0-9.e-]+ 4433 [0-9]+\.[0-9]{3} [0-9]+\.[0-9]{3}' ||
        fail "closing status: ${st[*]}"
    [ "$(grep -c '^final average RMS error = ' train.out)" -eq 1 ] || fail "RMS line"
    ;;
locale)
    train || fail "training exit $?"
    mv pred.res first.res
    # The data file is read in the user's locale: its numbers with commas.
    tr '.' ',' <"$src/smooth.dat" >smooth-de.dat
    sed -i "s|^$src/smooth.dat|$work/smooth-de.dat|" pred-train.par
    LC_ALL=de_DE.UTF-8 "$npred" pred-train.par >/dev/null 2>&1 || fail "run under de_DE exit $?"
    cmp -s first.res pred.res || fail "result differs under de_DE.UTF-8"
    ;;
filesize)
    train || fail "training exit $?"
    cp pred.res first.res
    size=$(stat -c %s pred.res)
    # A file-size limit below the result's size: the save fails, the run
    # exits 2 and the earlier result stays as it was.
    (
        trap '' XFSZ
        ulimit -f $(((size / 2) / 1024))
        exec "$npred" pred-train.par >/dev/null 2>&1
    )
    rc=$?
    [ $rc -eq 2 ] || fail "exit $rc under ulimit -f"
    cmp -s first.res pred.res || fail "earlier result changed"
    ;;
peer)
    train || fail "training exit $?"
    test_figures
    # The peers' figures over this run's (y, yhat) were committed beside the
    # test; the result must match them and they must belong to this table.
    cmp -s pairs.txt "$src/pred-test.pairs" || fail "output table differs from the committed one"
    read -r _ rms mae mx _ < <(grep '^errors' figures.txt)
    read -r prms pmae pmx < <(grep '^sklearn' "$src/pred-test.peer" | cut -d' ' -f2-)
    awk -v a="$rms" -v b="$prms" -v c="$mae" -v d="$pmae" -v e="$mx" -v f="$pmx" 'function rel(x, y) { return (x - y < 0 ? y - x : x - y) / (y < 0 ? -y : y) }
        BEGIN { if (rel(a, b) > 1e-5 || rel(c, d) > 1e-5 || rel(e, f) > 1e-5) exit 1 }' ||
        fail "errors $rms $mae $mx vs sklearn $prms $pmae $pmx"
    paste <(grep '^quantile' figures.txt | awk '{print $3}') \
        <(grep '^R' "$src/pred-test.peer" | cut -d' ' -f2- | tr ' ' '\n') |
        awk '{ d = $1 - $2; if (d < 0) d = -d; s = $2 < 0 ? -$2 : $2; if (d > 1e-5 * s) exit 1 }' ||
        fail "quantiles differ from R"
    # Region record counts against the (qlo, qhi) pairs of the table.
    total=0
    for r in 0-25 25-50 50-75 75-100; do
        lo=${r%-*} hi=${r#*-}
        want=$(awk -v lo="$lo" -v hi="$hi" '$3 == lo && $4 == hi' pairs.txt | wc -l)
        got=$(grep "^region $r 4 " figures.txt | awk '{print $4}')
        [ "$want" -eq "$got" ] || fail "region $r: $got records, table $want"
        total=$((total + got))
    done
    [ $total -eq 1000 ] || fail "regions hold $total records"
    q25=$(grep '^quantile 25 ' figures.txt | awk '{print $3}')
    awk -v q="$q25" '{ d = $2 - q; if (d < 0) d = -d; if (d < 1e-9 && !($3 == 0 && $4 == 25)) exit 1 }' pairs.txt ||
        fail "the record at the 25 % quantile is not in 0-25"
    ;;
peer-outputs)
    [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import sklearn' 2>/dev/null || exit 77
    command -v Rscript >/dev/null || exit 77
    bash "$src/peer_predict.sh" "$src/pred-test.pairs" >peer.txt || fail "peer command failed"
    cmp peer.txt "$src/pred-test.peer" || fail "peers give other figures"
    bash "$src/peer_class.sh" "$src/class-train.pairs" >class.txt || fail "peer command failed"
    cmp class.txt "$src/class-train.peer" || fail "scikit-learn gives other counts"
    ;;
apply)
    train || fail "training exit $?"
    par pred-apply
    "$npred" pred-apply.par >apply.stdout 2>&1 || fail "application exit $?"
    [ ! -e pred-apply.res ] || fail "application wrote a result"
    grep -q 'final average RMS error' apply.stdout && fail "application printed the RMS line"
    [ "$(wc -l <apply.dat)" -eq 1000 ] || fail "output records"
    # Quantile fields hold 0 in application.
    cut -c25-32 apply.dat | awk '$1 != 0 || $2 != 0 { exit 1 }' || fail "quantile fields"
    # Its predictions are the test run's.
    test_figures
    cmp -s <(cut -c13-24 apply.dat) <(cut -c13-24 test.dat) || fail "application and test predict apart"
    ;;
timeseries)
    train 's/^windows-size 1/windows-size 3/' 's/^forecast-horizon 0/forecast-horizon 1/' ||
        fail "training exit $?"
    "$predres" pred.res >figures.txt || fail "result not readable"
    grep -A1 '^stream 1120 Import' figures.txt >/dev/null || fail "import"
    sed -n '/^stream 1120 Import/,/^stream 1101/p' figures.txt | grep -qx 'stream 1123 TimeSeriesFilter KQRV4R0M00 0' ||
        fail "time-series filter not between import and network"
    sed -n '/^stream 1101 PredictionNetwork/,$p' figures.txt | grep -q '^stream 1211 1 [0-9]* 18 ' ||
        fail "architecture does not begin with 18"
    par pred-test 's/^windows-size 1/windows-size 3/' 's/^forecast-horizon 0/forecast-horizon 1/'
    "$npred" pred-test.par >/dev/null 2>&1 || fail "test run exit $?"
    # The first three records carry a missing prediction, the others one.
    head -3 test.dat | cut -c13-24 | grep -q '[0-9]' && fail "first records predicted"
    sed -n 4p test.dat | cut -c13-24 | grep -q '[0-9]' || fail "fourth record not predicted"
    "$predres" pred-test.res >figures.txt
    read -r _ rms mae mx _ < <(grep '^errors' figures.txt)
    tail -n +4 test.dat | cut -c1-24 | awk -v rms="$rms" -v mae="$mae" -v mx="$mx" '
        { d = $2 - $1; if (d < 0) d = -d; s += d; q += d * d; if (d > m) m = d; n++ }
        END { r = sqrt(q / n); a = s / n
              if ((r - rms) ^ 2 > (1e-5 * rms) ^ 2 || (a - mae) ^ 2 > (1e-5 * mae) ^ 2 || (m - mx) ^ 2 > (1e-5 * mx) ^ 2) exit 1 }' ||
        fail "errors not those of the 997 predicted records"
    par pred-apply 's/^windows-size 1/windows-size 3/' 's/^forecast-horizon 0/forecast-horizon 1/'
    "$npred" pred-apply.par >/dev/null 2>&1 || fail "application exit $?"
    head -2 apply.dat | cut -c13-24 | grep -q '[0-9]' && fail "application: first two predicted"
    sed -n 3p apply.dat | cut -c13-24 | grep -q '[0-9]' || fail "application: third not predicted"
    ;;
missing-target)
    # Records without target are predicted and written, and measure nothing.
    train || fail "training exit $?"
    awk 'NR % 10 == 0 { print substr($0, 1, 48) "            "; next } { print }' "$src/smooth.dat" >gaps.dat
    par pred-test "s|^$src/smooth.dat|$work/gaps.dat|"
    "$npred" pred-test.par >/dev/null 2>&1 || fail "test exit $?"
    [ "$(cut -c13-24 test.dat | grep -c '[0-9]')" -eq 1000 ] || fail "not every record predicted"
    "$predres" pred-test.res >figures.txt
    read -r _ rms mae mx _ < <(grep '^errors' figures.txt)
    cut -c1-24 test.dat | awk -v rms="$rms" -v mae="$mae" -v mx="$mx" '
        NF == 2 { d = $2 - $1; if (d < 0) d = -d; s += d; q += d * d; if (d > m) m = d; n++ }
        END { r = sqrt(q / n); a = s / n
              if (n != 900 || (r - rms) ^ 2 > (1e-5 * rms) ^ 2 || (a - mae) ^ 2 > (1e-5 * mae) ^ 2 || (m - mx) ^ 2 > (1e-5 * mx) ^ 2) exit 1 }' ||
        fail "errors not those of the 900 records with target"
    [ "$(grep '^region [0-9]' figures.txt | awk '{ s += $4 } END { print s }')" -eq 1000 ] ||
        fail "regions do not hold every record"
    ;;
fail-missing-predicted)
    par pred-train 's/^predicted-field y/predicted-field nosuch/'
    expect_fail pred-train.par 4446 nosuch
    ;;
fail-categorical-predicted)
    par pred-train 's/^predicted-field y/predicted-field c/'
    expect_fail pred-train.par 4441
    ;;
fail-too-few)
    head -4 "$src/smooth.dat" >four.dat
    par pred-train "s|^$src/smooth.dat|four.dat|"
    expect_fail pred-train.par 4411 "3"
    [ "$(sed -n 2,3p pred.lst | tr '\n' ' ')" = "3 1 " ] || fail "inserts 3 and 1"
    ;;
fail-few-valid | fail-enough-valid)
    # Only some targets present: the rest blank.
    keep=10
    [ "$case_name" = fail-enough-valid ] && keep=11
    awk -v k="$keep" 'NR <= k { print; next } { print substr($0, 1, 48) "            " }' "$src/smooth.dat" >sparse.dat
    par pred-train "s|^$src/smooth.dat|sparse.dat|"
    if [ "$case_name" = fail-few-valid ]; then
        expect_fail pred-train.par 4450
    else
        "$npred" pred-train.par >/dev/null 2>&1 || fail "11 valid targets refused: exit $?"
    fi
    ;;
fail-quantile-order)
    par pred-train 's/^quantiles 3 25 50 75/quantiles 2 75 25/'
    expect_fail pred-train.par 4456 "75 25"
    ;;
fail-missing-result)
    par pred-test
    expect_fail pred-test.par 4405
    ;;
fail-no-stream | fail-no-network | fail-wide-network)
    train || fail "training exit $?"
    case $case_name in
    fail-no-stream) sed -i '/^1122 ValuePredictionAgent/,$d' pred.res ;;
    fail-no-network) sed -i '/^1101 PredictionNetwork/,$d' pred.res ;;
    fail-wide-network) sed -i "/^1101 PredictionNetwork/,\$ s/^1220 1 1 2147483647 6\$/1220 1 1 2147483647 7/" pred.res ;;
    esac
    case $case_name in
    fail-wide-network) grep -q "^1220 1 1 2147483647 7$" pred.res || fail "fixture" ;;
    esac
    par pred-test
    expect_fail pred-test.par 4002 PredictionAgent
    ;;
fail-no-tempdir)
    par pred-train 's|^mining-class-type 13|mining-class-type 13\ntemp-directory /nonexistent/zyr-tmp|'
    grep -q '^temp-directory' pred-train.par || fail "fixture"
    expect_fail pred-train.par 2202
    ;;
fail-in-fraction)
    par pred-train 's/^in-fraction 4/in-fraction 0/'
    "$npred" pred-train.par >/dev/null 2>&1 || fail "in-fraction 0 exit $?"
    head -1 pred.lst | grep -q '^4412' || fail "warning 4412: $(head -1 pred.lst)"
    grep -q '1000-> Num Training recs = 800  Num Test recs = 200' pred.trc || fail "split 4 : 1"
    ;;
mpi)
    [ -n "$npredp" ] || fail "no MPI program"
    head -400 "$src/smooth.dat" >part.dat.I0
    sed -n 401,750p "$src/smooth.dat" >part.dat.I1
    tail -250 "$src/smooth.dat" >part.dat.I2
    train || fail "serial training exit $?"
    mv pred.res serial.res
    # Three partitions, one a task.
    par pred-train "s|^$src/smooth.dat|$work/part.dat|"
    rm -rf io
    mpiexec --output-filename "$work/io" -n 3 "$npredp" pred-train.par >mpi.out 2>mpi.err ||
        fail "MPI training exit $?"
    grep -qi sync mpi.err && fail "sync-check line"
    once_on_each io 3 stdout '^final average RMS error = ' || fail "RMS lines: $(cat mpi.out)"
    [ "$(task_stream io 3 stdout | grep '^final average RMS error = ' | sort -u | wc -l)" -eq 1 ] ||
        fail "tasks disagree"
    # Test mode with the serial result: the serial figures.
    cp serial.res pred.res
    par pred-test
    "$npred" pred-test.par >/dev/null 2>&1 || fail "serial test exit $?"
    "$predres" pred-test.res >serial.txt
    cp test.dat serial.dat
    par pred-test "s|^$src/smooth.dat|$work/part.dat|"
    mpiexec -n 3 "$npredp" pred-test.par >/dev/null 2>&1 || fail "MPI test exit $?"
    "$predres" pred-test.res >mpi.txt
    read -r _ a1 b1 c1 _ < <(grep '^errors' serial.txt)
    read -r _ a2 b2 c2 _ < <(grep '^errors' mpi.txt)
    [ "$c1" = "$c2" ] || fail "largest error $c1 vs $c2"
    awk -v a="$a1" -v b="$a2" -v c="$b1" -v d="$b2" 'BEGIN { if ((a - b) ^ 2 > (1e-9 * a) ^ 2 || (c - d) ^ 2 > (1e-9 * c) ^ 2) exit 1 }' ||
        fail "errors $a1 $b1 vs $a2 $b2"
    cmp -s <(grep '^quantile' serial.txt) <(grep '^quantile' mpi.txt) || fail "quantile values"
    # Region record counts and largest errors are the serial run's.
    cmp -s <(grep '^region' serial.txt | awk '{ print $2, $3, $4, $7 }') \
        <(grep '^region' mpi.txt | awk '{ print $2, $3, $4, $7 }') ||
        fail "regions differ: $(grep '^region' mpi.txt)"
    # Application: the tasks' output files joined in rank order are the
    # serial output.
    cp serial.res pred.res
    par pred-apply
    "$npred" pred-apply.par >/dev/null 2>&1 || fail "serial application exit $?"
    mv apply.dat serial-apply.dat
    par pred-apply "s|^$src/smooth.dat|$work/part.dat|"
    mpiexec -n 3 "$npredp" pred-apply.par >/dev/null 2>&1 || fail "MPI application exit $?"
    cat apply.dat.I0 apply.dat.I1 apply.dat.I2 | cmp -s - serial-apply.dat ||
        fail "joined MPI output differs from the serial output"
    # A task without records still trains with the others.
    : >part.dat.I2
    par pred-train "s|^$src/smooth.dat|$work/part.dat|"
    mpiexec -n 3 "$npredp" pred-train.par >/dev/null 2>&1 || fail "empty partition: exit $?"
    # A failure that every task meets ends the run with a non-zero exit.
    par pred-train "s|^$src/smooth.dat|$work/part.dat|" 's/^predicted-field y/predicted-field nosuch/'
    mpiexec -n 3 "$npredp" pred-train.par >/dev/null 2>&1 && fail "failing MPI run exit 0"
    ;;
export)
    train || fail "training exit $?"
    "$npred" -exportC pred.res "$work/model.c" >export.out 2>&1 || fail "export exit $?"
    grep -qx '#define ZYR_NFIELDS_NUM 3' model.c || fail "ZYR_NFIELDS_NUM"
    grep -qF 'zyr_numstats[ZYR_NFIELDS_NUM+1] =  /* +1 entry for predicted */' model.c || fail "table head"
    [ "$(sed -n '/zyr_numstats\[/,/};/p' model.c | grep -c '{ [-0-9]')" -eq 4 ] || fail "four table entries"
    grep -qx '#define ZYR_NVALS0 3' model.c || fail "ZYR_NVALS0"
    grep -q '[0-9],[0-9]' <(sed -n '/weights/,/};/p' model.c) && fail "a comma inside a number"
    gcc -std=c99 -Wall -Werror -DZYR_INCLUDE_CODE -I"$work" "$src/apply.c" -lm -o apply ||
        fail "the exported model does not compile"
    ./apply "$src/smooth.dat" x1 x2 x3 s:c >c.txt || fail "apply exit $?"
    par pred-apply
    "$npred" pred-apply.par >/dev/null 2>&1 || fail "application exit $?"
    # The application run rounds its output through single precision: the
    # answers agree within 1e-5 of their size, at least of 1.
    paste <(cut -c13-24 apply.dat) c.txt | awk '{ d = $1 - $2; if (d < 0) d = -d; s = $1 < 0 ? -$1 : $1; if (s < 1) s = 1; if (d > 1e-5 * s) exit 1 } END { if (NR != 1000) exit 1 }' ||
        fail "the exported model answers apart from the application run"
    "$npred" -exportC pred.res "$work/nosuch/model.c" >run.out 2>&1
    [ $? -eq 2 ] || fail "C file in a missing directory: not exit 2"
    grep -qx "Cannot write to file $work/nosuch/model.c" run.out || fail "message: $(cat run.out)"
    "$npred" -exportC nosuch.res "$work/m2.c" >/dev/null 2>&1
    [ $? -eq 2 ] || fail "missing result: not exit 2"
    ;;
export-escape)
    # Category values and a field name that would break the C file.
    awk '{ c = substr($0, 37, 12); if (c ~ /^red/) c = sprintf("%-12s", "a\"b\\c"); else if (c ~ /^blue/) c = sprintf("%-12s", "??/"); print substr($0, 1, 36) c substr($0, 49) }' "$src/smooth.dat" >odd.dat
    grep -qF 'a"b\c' odd.dat || fail "fixture"
    par pred-train "s|^$src/smooth.dat|$work/odd.dat|" 's|^x3$|x */ y-z|' 's/^nb-hidden-units 0 0 1/nb-hidden-units 3 0 0/'
    "$npred" pred-train.par >/dev/null 2>&1 || fail "training exit $?"
    "$npred" -exportC pred.res "$work/model.c" >/dev/null 2>&1 || fail "export exit $?"
    gcc -std=c99 -Wall -Werror -DZYR_INCLUDE_CODE -I"$work" "$src/apply.c" -lm -o apply ||
        fail "the exported model does not compile"
    ./apply odd.dat x1 x2 'x */ y-z' s:c >c.txt || fail "apply exit $?"
    par pred-apply "s|^$src/smooth.dat|$work/odd.dat|" 's|^x3$|x */ y-z|'
    "$npred" pred-apply.par >/dev/null 2>&1 || fail "application exit $?"
    paste <(cut -c13-24 apply.dat) c.txt | awk '{ d = $1 - $2; if (d < 0) d = -d; s = $1 < 0 ? -$1 : $1; if (s < 1) s = 1; if (d > 1e-5 * s) exit 1 } END { if (NR != 1000) exit 1 }' ||
        fail "the exported model answers apart from the application run"
    ;;
args)
    # Three arguments that do not start with -exportC: the first is the
    # parameter file.
    "$npred" nosuch.par b c >run.out 2>&1
    [ $? -eq 2 ] || fail "missing parameter file: not exit 2"
    train || fail "training exit $?"
    par pred-train 's/^result-file pred.res/result-file other.res/'
    "$npred" pred-train.par b c >/dev/null 2>&1 || fail "a b c run exit $?"
    [ -s other.res ] || fail "first argument not read as parameter file"
    # -exportC with its two files is the export, without the task
    # environment.
    "$npred" -exportC pred.res "$work/model.c" >/dev/null 2>&1 || fail "export exit $?"
    [ -s model.c ] || fail "no C file"
    ;;
class-train)
    par class-train
    "$nclass" class-train.par >train.out 2>&1 || fail "training exit $?"
    "$predres" -class class.res >figures.txt || fail "result not readable"
    grep -qx 'labels Iris-setosa Iris-versicolor Iris-virginica ?' figures.txt || fail "labels"
    # The counts against the output table (class, pclass; missing as ?).
    awk '{ a = substr($0, 1, 15); p = substr($0, 16, 15); gsub(/ /, "", a); gsub(/ /, "", p); if (p == "") p = "?"; print a, p }' class.dat >pairs.txt
    cmp -s pairs.txt "$src/class-train.pairs" || fail "output table differs from the committed one"
    grep '^row' figures.txt | head -3 | awk '{ for (i = 3; i <= 6; ++i) if ($i == "") $i = 0; print $3, $4, $5, $6 }' >rows.txt
    grep -v '^#' "$src/class-train.peer" | cmp -s - rows.txt || fail "counts differ from scikit-learn: $(cat rows.txt)"
    [ "$(awk '{ s += $1 + $2 + $3 + $4 } END { print s }' rows.txt)" -eq 150 ] || fail "counts do not add up to 150"
    unknown=$(awk '{ s += $4 } END { printf "%.2f", 100 * s / 150 }' rows.txt)
    mapfile -t st < <(tr -s ' ' '\n' <class.sts | sed '/^$/d')
    [ "${st[-1]}" = "$unknown" ] || fail "PercentUnknown insert ${st[-1]}, table $unknown"
    [ "${st[-4]}" = 4431 ] || fail "closing information ${st[-4]}"
    grep '^sensitivity' figures.txt | awk '{ s += $3; if (NR > 1 && $3 > last) exit 1; last = $3 } END { d = s - 1; if (d < 0) d = -d; if (d > 1e-5 || NR != 4) exit 1 }' ||
        fail "sensitivities do not sum to 1 in descending order"
    grep -qx 'stream 1101 ClassificationNetwork KQRV4R0M00 38' figures.txt || fail "network record"
    awk -v c="${st[-3]}" 'BEGIN { exit !(c >= 80) }' || fail "PercentCorrect ${st[-3]} below 80"
    ;;
plausibility)
    # Our final-pass accuracy on iris beside Weka's and scikit-learn's.
    [ -r /usr/share/java/weka.jar ] && [ -r /usr/share/doc/weka/examples/iris.arff ] || exit 77
    /usr/bin/python3 -c 'import sklearn' 2>/dev/null || exit 77
    par class-train
    "$nclass" class-train.par >/dev/null 2>&1 || fail "training exit $?"
    ours=$(tr -s ' ' '\n' <class.sts | sed '/^$/d' | tail -3 | head -1)
    weka=$(java -cp /usr/share/java/weka.jar weka.classifiers.functions.MultilayerPerceptron \
        -t /usr/share/doc/weka/examples/iris.arff 2>/dev/null |
        awk '/Correctly Classified Instances/ { v = $(NF - 1) } END { print v }')
    sk=$(/usr/bin/python3 - "$src/../core/iris.dat" <<'PY'
import sys
from sklearn.neural_network import MLPClassifier
rows = [l.split() for l in open(sys.argv[1])]
x = [[float(v) for v in r[:4]] for r in rows]
y = [r[4] for r in rows]
m = MLPClassifier(hidden_layer_sizes=(5,), max_iter=2000, random_state=1).fit(x, y)
print("%.2f" % (100 * m.score(x, y)))
PY
    )
    echo "iris accuracy: ours $ours %, Weka MultilayerPerceptron (cross-validated) $weka %, scikit-learn MLPClassifier (training data) $sk %"
    awk -v c="$ours" 'BEGIN { exit !(c >= 80) }' || fail "our accuracy $ours below 80"
    ;;
class-test)
    par class-train
    "$nclass" class-train.par >/dev/null 2>&1 || fail "training exit $?"
    par class-test 's/^trace-level 0/trace-level 1/'
    "$nclass" class-test.par >/dev/null 2>&1 || fail "test exit $?"
    [ "$(grep -c 'KQRAgent restored from result file: class.res' ctest.trc)" -eq 2 ] || fail "restore trace twice"
    "$predres" -class class.res | grep '^row' >train.rows
    "$predres" -class class-test.res | grep '^row' >test.rows
    cmp -s train.rows test.rows || fail "test counts differ from the final pass of training"
    ;;
class-export)
    par class-train
    "$nclass" class-train.par >/dev/null 2>&1 || fail "training exit $?"
    "$nclass" -exportC class.res "$work/model.c" >/dev/null 2>&1 || fail "export exit $?"
    grep -qx '#define ZYR_NB_CLASS_LABELS 4' model.c || fail "ZYR_NB_CLASS_LABELS"
    gcc -std=c99 -Wall -Werror -DZYR_INCLUDE_CODE -DZYR_CLASSIFY -I"$work" "$src/apply.c" -lm -o apply ||
        fail "the exported model does not compile"
    awk '{ printf "%-12s%-12s%-12s%-12s\n", substr($0, 1, 3), substr($0, 5, 3), substr($0, 9, 3), substr($0, 13, 3) }' "$src/../core/iris.dat" >iris12.dat
    ./apply iris12.dat sepallength sepalwidth petallength petalwidth >c.txt || fail "apply exit $?"
    par class-apply
    "$nclass" class-apply.par >/dev/null 2>&1 || fail "application exit $?"
    awk '{ p = substr($0, 16, 15); gsub(/ /, "", p); if (p == "") p = "?"; print p, substr($0, 31) + 0 }' capply.dat |
        paste -d' ' - c.txt | awk '{ d = $2 - $4; if (d < 0) d = -d; if ($1 != $3 || d > 1e-5) exit 1 } END { if (NR != 150) exit 1 }' ||
        fail "the exported model classifies apart from the application run"
    ;;
class-fail-*)
    prog=$nclass
    ;;&
class-fail-missing-class)
    par class-train '/^class-field$/{n;s/^class$/nosuch/}'
    expect_fail class-train.par 4447 nosuch
    ;;
class-fail-weight-abc | class-fail-weight-negative)
    w=abc
    [ "$case_name" = class-fail-weight-negative ] && w=-1
    par class-train "s/^-sortSensitivity$/-sortSensitivity -errorWeight Iris-setosa $w/"
    expect_fail class-train.par 4443 "$w"
    ;;
class-fail-continuous-class)
    par class-train '/^class-field$/{n;s/^class$/petalwidth/}'
    expect_fail class-train.par 4440
    ;;
cpu-plausibility)
    # Our test-mode RMS error on cpu.arff beside Weka's and scikit-learn's;
    # it must beat predicting the mean (the class's standard deviation).
    arff=/usr/share/doc/weka/examples/cpu.arff
    [ -r /usr/share/java/weka.jar ] && [ -r $arff ] || exit 77
    /usr/bin/python3 -c 'import sklearn' 2>/dev/null || exit 77
    grep -v '^[%@]' $arff | grep , | awk -F, '{ for (i = 1; i <= 7; ++i) printf "%12s", $i; printf "\n" }' >cpu.dat
    sed "s|@DATA@|$work/cpu.dat|" "$src/cpu-train.par" >cpu-train.par
    sed "s|@DATA@|$work/cpu.dat|" "$src/cpu-test.par" >cpu-test.par
    "$npred" cpu-train.par >/dev/null 2>&1 || fail "training exit $?"
    "$npred" cpu-test.par >/dev/null 2>&1 || fail "test exit $?"
    ours=$("$predres" cpu-test.res | awk '/^errors/ { print $2 }')
    sd=$(awk '{ s += $7; q += $7 * $7; n++ } END { m = s / n; print sqrt(q / n - m * m) }' cpu.dat)
    weka=$(java -cp /usr/share/java/weka.jar weka.classifiers.functions.MultilayerPerceptron -t $arff 2>/dev/null |
        awk '/Root mean squared error/ { v = $NF } END { print v }')
    sk=$(/usr/bin/python3 - cpu.dat <<'PY'
import sys
import numpy as np
from sklearn.neural_network import MLPRegressor
from sklearn.preprocessing import MinMaxScaler
d = np.loadtxt(sys.argv[1])
x = MinMaxScaler().fit_transform(d[:, :6])
m = MLPRegressor(hidden_layer_sizes=(5,), max_iter=5000, random_state=1).fit(x, d[:, 6])
print("%.4g" % np.sqrt(np.mean((m.predict(x) - d[:, 6]) ** 2)))
PY
    )
    echo "cpu RMS error: ours $ours (test mode over the file), Weka MultilayerPerceptron (cross-validated) $weka, scikit-learn MLPRegressor (training data) $sk, standard deviation $sd"
    awk -v a="$ours" -v b="$sd" 'BEGIN { exit !(a < b) }' || fail "RMS $ours not below the standard deviation $sd"
    ;;
class-fail-few-valid | class-enough-valid)
    # 10 (11) of 1,000 records with a class.
    keep=10
    [ "$case_name" = class-enough-valid ] && keep=11
    awk -v k="$keep" 'NR <= k { print; next } { print substr($0, 1, 36) "            " substr($0, 49) }' "$src/smooth.dat" >sparse.dat
    sed "s|@DATA@|$work/sparse.dat|" "$src/class-sparse.par" >class-sparse.par
    if [ "$case_name" = class-fail-few-valid ]; then
        expect_fail class-sparse.par 4449
    else
        "$nclass" class-sparse.par >/dev/null 2>&1 || fail "11 classes of 1,000 refused: exit $?"
    fi
    ;;
class-weight)
    # A weight as the last words of the options is taken whole.
    par class-train "s/^-sortSensitivity$/-sortSensitivity -errorWeight Iris-setosa 2.5/"
    "$nclass" class-train.par >/dev/null 2>&1 || fail "exit $?"
    ;;
mpi-model-apart)
    # The model only in the working directory of tasks 0 and 1: tasks 2 and
    # 3 cannot read it (4405) and every task ends at once with exit 2,
    # with shared memory and over TCP.
    train || fail "serial training exit $?"
    par class-train
    "$nclass" class-train.par >/dev/null 2>&1 || fail "classification training exit $?"
    sed -n 1,60p "$src/../core/iris.dat" >part.dat.I0
    sed -n 61,90p "$src/../core/iris.dat" >part.dat.I1
    sed -n 91,120p "$src/../core/iris.dat" >part.dat.I2
    sed -n 121,150p "$src/../core/iris.dat" >part.dat.I3
    par class-test "s|^$src/../core/iris.dat|$work/part.dat|"
    par pred-apply "s|^$src/smooth.dat|$work/part.dat|"
    mkdir apart
    for transport in shm tcp; do
        for run in "$nclassp class-test.par ctest.lst" "$npredp pred-apply.par apply.lst"; do
            set -- $run
            rm -f apart/*.lst.I*
            env=()
            [ $transport = tcp ] && env=(OMPI_MCA_btl=self,tcp)
            env "${env[@]}" timeout -k 10 60 mpiexec -n 2 -wdir "$work" "$1" "$work/$2" : \
                -n 2 -wdir "$work/apart" "$1" "$work/$2" >apart.out 2>&1
            rc=$?
            [ $rc = 2 ] || fail "$(basename "$1") ($transport), model on tasks 0 and 1 only: exit $rc (124: the bound)"
            for k in 2 3; do
                head -1 "apart/$3.I$k" | grep -q '^4405 ' ||
                    fail "$(basename "$1") ($transport): no 4405 of task $k: $(head -1 "apart/$3.I$k")"
            done
        done
    done
    ;;
class-mpi)
    par class-train
    "$nclass" class-train.par >/dev/null 2>&1 || fail "training exit $?"
    par class-test
    "$nclass" class-test.par >/dev/null 2>&1 || fail "serial test exit $?"
    "$predres" -class class-test.res | grep '^row' >serial.rows
    sed -n 1,60p "$src/../core/iris.dat" >part.dat.I0
    sed -n 61,110p "$src/../core/iris.dat" >part.dat.I1
    sed -n 111,150p "$src/../core/iris.dat" >part.dat.I2
    par class-test "s|^$src/../core/iris.dat|$work/part.dat|"
    mpiexec -n 3 "$nclassp" class-test.par >/dev/null 2>&1 || fail "MPI test exit $?"
    "$predres" -class class-test.res | grep '^row' >mpi.rows
    cmp -s serial.rows mpi.rows || fail "MPI counts differ: $(cat mpi.rows)"
    par class-train "s|^$src/../core/iris.dat|$work/part.dat|"
    mpiexec -n 3 "$nclassp" class-train.par >/dev/null 2>&1 || fail "MPI training exit $?"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
exit 0
