#!/bin/bash
# End-to-end cases of the neural clustering program over the iris data.
# Usage: clus_check.sh CASE ZYRNCLUS ZYRNCLUSP ZYRR_CLUSRES ZYRK_CAT
#        ZYRR_SEGMERGE
# Each case works in a scratch directory of its own; parameter files are
# the committed ones with @SRC@ pointing here, variants made with sed.
set -u
case_name=$1
nclus=$2
nclusp=$3
clusres=$4
kcat=$5
segmerge=$6
src=$(cd "$(dirname "$0")" && pwd)
iris=$src/../core/iris.dat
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
    par clus-train "$@"
    "$nclus" clus-train.par >train.out 2>train.errout
}

# The output listing of a run (tab separated, "?" for missing values).
table() { # table OUTPUT-PARAMETER-FILE
    {
        printf 'value-mappings 0\ndiscretizations 0\nname-mappings 0\ndata-source\nOut\n'
        sed -n '/^datatype/,$p' "$1" | sed 's/^reclen/recllen/'
        printf 'computed-fields 0\nrecord-filter-disjunctions 0\n'
    } >"$1.src"
    "$kcat" "$1.src" 2>/dev/null
}

# The real values of a buffer record of the model stream (one a line).
buffer() { # buffer RESULT ID
    "$clusres" "$1" | sed -n 's/^stream //p' | awk -v id="$2" '
        $1 == id && $2 == 1 { on = 1; for (i = 4; i <= NF; ++i) print $i; next }
        on && /^ / { for (i = 1; i <= NF; ++i) print $i; next }
        { on = 0 }'
}

# The weights of a result, one unit a line.
weights() { # weights RESULT INPUTS
    buffer "$1" 1236 | paste -d' ' $(printf -- '- %.0s' $(seq "$2"))
}

# expect_fail PARFILE MESSAGE: exit 2 and the message first in the
# last-message file.
expect_fail() {
    local file=$1 msg=$2 prog=${3:-$nclus}
    "$prog" "$file" >run.out 2>run.errout
    local rc=$?
    [ $rc -eq 2 ] || fail "exit $rc, expected 2"
    local lst first
    lst=$(grep '^last-message-file' "$file" | awk '{print $2}')
    first=$(head -1 "$lst")
    echo "$first" | grep -q "^$msg " || fail "first message: $first (expected $msg)"
}

. "$src/clus_figures.sh"
. "$ZYR_SOURCE_DIR/tests/support/task_output.sh"

case $case_name in
train)
    train || fail "training exit $?"
    "$clusres" clus.res >figures.txt || fail "result not readable"
    grep -qx 'passes 10' figures.txt || fail "passes"
    n=$(grep -c '^cluster ' figures.txt)
    [ "$n" -ge 1 ] && [ "$n" -le 9 ] || fail "$n clusters"
    grep '^cluster ' figures.txt | awk '$2 !~ /^[0-8]$/ || $3 < 1 { exit 1 } { s += $3 } END { exit s != 150 }' ||
        fail "cluster names or counts: $(grep '^cluster ' figures.txt)"
    for l in '1122 SegmentationAgent KQRV4R0M00 0' '1120 Import KQRV4R0M00 1' \
        '1211 1 0 2147483647 4' '1103 KMapNetwork KQRV4R0M00 30'; do
        grep -qx "stream $l" figures.txt || fail "stream line $l"
    done
    [ "$(awk '$1 == "stream" && $2 ~ /^1[0-9][0-9][0-9]$/ && $3 == 1' figures.txt |
        sed -n '/^stream 1210 /,$p' | wc -l)" -eq 30 ] || fail "map records"
    [ "$(buffer clus.res 1236 | wc -l)" -eq 36 ] || fail "weights"
    [ "$(buffer clus.res 1240 | wc -l)" -eq 81 ] || fail "distances"
    [ "$(buffer clus.res 1240 | sed -n 9p)" = 8 ] || fail "Distance[8]"
    # Accuracy and quality value are the map's confidence.
    conf=$(awk '$1 == "stream" && $2 == 1244 { print $6 }' figures.txt)
    read -r _ acc < <(grep '^accuracy' figures.txt)
    read -r _ q < <(grep '^quality' figures.txt)
    awk -v a="$acc" -v b="$conf" -v q="$q" 'BEGIN { d = (a - b) / b; if (d < 0) d = -d; exit !(d < 1e-5 && a == q) }' ||
        fail "accuracy $acc quality $q confidence $conf"
    grep -q 'Creating Kohonen Map with architecture : 4 3 3' clus.trc || fail "architecture trace"
    grep -q 'Number of Epochs = 10' clus.trc || fail "epochs trace"
    mapfile -t st < <(tr -s ' ' '\n' <clus.sts | sed '/^$/d')
    k=${#st[@]}
    [ "${st[$((k - 7))]}" = 4423 ] && [ "${st[$((k - 5))]}" = 1 ] && [ "${st[$((k - 2))]}" = 4432 ] ||
        fail "closing status: ${st[*]}"
    want=$(LC_ALL=C printf '%.4g' "$acc")
    [ "${st[$((k - 1))]}" = "$want" ] || fail "status insert ${st[$((k - 1))]}, expected $want"
    # Per cluster, the figures of pandas' groupby over this run's output.
    table clus.out >table.txt
    [ "$(wc -l <table.txt)" -eq 150 ] || fail "output records"
    figures clus.res >ours.txt
    if [ -n "${ZYR_PEER_RERUN:-}" ]; then
        /usr/bin/python3 "$src/peer_kohonen.py" groupby table.txt >peer.txt
        rc=$?
        [ $rc -eq 77 ] && exit 77
        [ $rc -eq 0 ] || fail "peer exit $rc"
    else
        cmp -s table.txt "$src/clus-train.table" || fail "output table differs from the committed one"
        cp "$src/clus-train.groupby" peer.txt
    fi
    numeq ours.txt peer.txt 1e-12 || fail "figures differ from pandas groupby"
    ;;
locale)
    train || fail "training exit $?"
    mv clus.res first.res
    # The data file is read in the user's locale: its numbers with commas.
    tr '.' ',' <"$iris" >iris-de.dat
    sed -i "s|^$iris|$work/iris-de.dat|" clus-train.par
    LC_ALL=de_DE.UTF-8 "$nclus" clus-train.par >/dev/null 2>&1 || fail "run under de_DE exit $?"
    cmp -s first.res clus.res || fail "result differs under de_DE.UTF-8"
    ;;
filesize)
    # Without output data, the result is the largest file the run writes.
    train 's/^output-fields 5/output-fields 0/' '/^output-fields 0/,/^class$/{/^output-fields/!d}' ||
        fail "training exit $?"
    cp clus.res first.res
    size=$(stat -c %s clus.res)
    (
        trap '' XFSZ
        ulimit -f $(((size / 2) / 1024))
        exec "$nclus" clus-train.par >/dev/null 2>&1
    )
    rc=$?
    [ $rc -eq 2 ] || fail "exit $rc under ulimit -f"
    cmp -s first.res clus.res || fail "earlier result changed"
    ;;
apply)
    train || fail "training exit $?"
    table clus.out >train-table.txt
    par clus-apply
    "$nclus" clus-apply.par >/dev/null 2>&1 || fail "application exit $?"
    table apply.out >apply-table.txt
    [ "$(wc -l <apply-table.txt)" -eq 150 ] || fail "application records"
    # The weights the peer's figures were made with are this run's.
    weights clus.res 4 >w.txt
    if [ -n "${ZYR_PEER_RERUN:-}" ]; then
        /usr/bin/python3 "$src/peer_kohonen.py" assign w.txt >peer.txt
        rc=$?
        [ $rc -eq 77 ] && exit 77
        [ $rc -eq 0 ] || fail "peer exit $rc"
    else
        numeq w.txt "$src/clus-train.weights" 1e-6 || fail "weights differ from the committed ones"
        cp "$src/clus-apply.peer" peer.txt
    fi
    # SciPy's nearest and second nearest unit, their distances and the
    # confidence, for every record not near a tie. The output fields hold
    # ten characters: below 0.01 their last digit is worth more than 1e-6
    # of the value.
    awk -F'\t' '{ print $6, $7, $8, $9, $10 }' apply-table.txt >ours.txt
    paste -d' ' ours.txt peer.txt | awk '
        function rel(a, b) { d = a - b; if (d < 0) d = -d; s = b < 0 ? -b : b; if (s < 0.01) s = 0.01; return d / s }
        $9 - $7 < 1e-6 { next }
        $1 != $6 || $3 != $8 || rel($2, $7) > 1e-6 || rel($4, $9) > 1e-6 || rel($5, $10) > 1e-6 {
            print "record " NR ": " $0; bad = 1 }
        END { exit bad }' || fail "assignment differs from scipy cdist"
    # The training run's final pass gave the same clusters.
    cut -f6 train-table.txt | cmp -s - <(cut -f6 apply-table.txt) || fail "clusters differ from training"
    ;;
apply-first50)
    train || fail "training exit $?"
    par clus-apply
    "$nclus" clus-apply.par >/dev/null 2>&1 || fail "application exit $?"
    table apply.out | cut -f6 | head -50 >full.txt
    # The training's statistics scale the records, not those of the 50.
    head -50 "$iris" >first50.dat
    par clus-apply "s|^$iris|$work/first50.dat|"
    "$nclus" clus-apply.par >/dev/null 2>&1 || fail "application of 50 exit $?"
    table apply.out | cut -f6 >part.txt
    [ "$(wc -l <part.txt)" -eq 50 ] || fail "records of the 50"
    cmp -s full.txt part.txt || fail "the first 50 records moved to other clusters"
    ;;
one-unit | one-unit-mpi)
    if [ "$case_name" = one-unit ]; then
        train 's/^nb-network-rows 3/nb-network-rows 1/' 's/^nb-network-columns 3/nb-network-columns 1/' ||
            fail "training exit $?"
    else
        head -70 "$iris" >part.dat.I0
        sed -n 71,120p "$iris" >part.dat.I1
        tail -30 "$iris" >part.dat.I2
        par clus-train 's/^nb-network-rows 3/nb-network-rows 1/' 's/^nb-network-columns 3/nb-network-columns 1/' \
            "s|^$iris|$work/part.dat|"
        mpiexec -n 3 "$nclusp" clus-train.par >/dev/null 2>&1 || fail "MPI training exit $?"
    fi
    weights clus.res 4 >w.txt
    if [ -n "${ZYR_PEER_RERUN:-}" ]; then
        /usr/bin/python3 "$src/peer_kohonen.py" mean >mean.txt
        rc=$?
        [ $rc -eq 77 ] && exit 77
        [ $rc -eq 0 ] || fail "peer exit $rc"
    else
        cp "$src/iris-mean.peer" mean.txt
    fi
    numeq w.txt mean.txt 1e-5 || fail "the one unit is not numpy's mean"
    grep -qx 'cluster 0 150' <("$clusres" clus.res) || fail "one cluster of 150"
    if [ "$case_name" = one-unit ]; then
        # No runner-up: second cluster and score missing, confidence 1 - sqrt(d1 / n).
        table clus.out | awk -F'\t' '$8 != "?" || $9 != "?" { exit 1 }
            { c = 1 - sqrt($7) / 2; d = c - $10; if (d < 0) d = -d; if (d > 1e-6) exit 1 }' ||
            fail "one-unit output"
    fi
    ;;
options)
    train || fail "training exit $?"
    weights clus.res 4 >plain.txt
    train 's/^mining-class-type 12$/&\noptions\n0\n-sigma 2.5 -winner 0.3/' || fail "training with options exit $?"
    grep -q 'option sigma = 2.5$' clus.trc || fail "sigma trace"
    grep -q 'option winner = 0.3$' clus.trc || fail "winner trace"
    weights clus.res 4 >wide.txt
    cmp -s plain.txt wide.txt && fail "options changed nothing"
    # A width of 0 leaves it at the number of columns.
    train 's/^mining-class-type 12$/&\noptions\n0\n-sigma 0/' || fail "training with -sigma 0 exit $?"
    weights clus.res 4 >zero.txt
    cmp -s plain.txt zero.txt || fail "-sigma 0 changed the map"
    ;;
grid)
    # No grid and no cluster count: 3 x 3.
    train 's/^nb-network-rows 3/nb-network-rows 0/' 's/^nb-network-columns 3/nb-network-columns 0/' 's/^max-number-of-clusters 9/max-number-of-clusters 0/' ||
        fail "training exit $?"
    grep -q 'Creating Kohonen Map with architecture : 4 3 3' clus.trc || fail "default grid"
    train 's/^nb-network-rows 3/nb-network-rows 0/' 's/^nb-network-columns 3/nb-network-columns 0/' 's/^max-number-of-clusters 9/max-number-of-clusters 16/' ||
        fail "training exit $?"
    grep -q 'Creating Kohonen Map with architecture : 4 4 4' clus.trc || fail "grid of 16"
    ;;
input-result)
    # Stored statistics of the same data give the same map.
    train || fail "training exit $?"
    weights clus.res 4 >plain.txt
    mv clus.res stats.res
    train 's/^result-file clus.res/result-file clus.res\ninput-result-file stats.res/' ||
        fail "training with stored statistics exit $?"
    grep -q 'Load stats from input result: stats.res' clus.trc || fail "stats trace"
    weights clus.res 4 >stored.txt
    cmp -s plain.txt stored.txt || fail "stored statistics changed the map"
    ;;
no-output)
    # Computed fields named, but no output fields: no output records.
    train 's/^output-fields 5/output-fields 0/' '/^output-fields 0/,/^class$/{/^output-fields/!d}' ||
        fail "training exit $?"
    [ -s clus.dat ] && fail "output records written"
    "$clusres" clus.res | grep -q '^cluster ' || fail "no clusters"
    ;;
# Failures: exit code 2 and the first line of the last-message file.
fail-test-mode)
    # Refused before the input is opened: the data file does not exist.
    par clus-train 's/^use-mode training/use-mode test/' "s|^$iris|$work/none.dat|"
    expect_fail clus-train.par 4454
    [ -e clus.res ] && fail "result written"
    ;;
fail-no-columns)
    par clus-train 's/^nb-network-columns 3/nb-network-columns 0/'
    expect_fail clus-train.par 4408
    grep -q '^4201 ' clus.err || fail "4201 before 4408: $(cat clus.err)"
    ;;
fail-60x60)
    par clus-train 's/^nb-network-rows 3/nb-network-rows 60/' 's/^nb-network-columns 3/nb-network-columns 60/'
    expect_fail clus-train.par 4408
    grep -q '^4451 ' clus.err || fail "4451 before 4408: $(cat clus.err)"
    for i in 4194304 Distance KMapNetwork; do
        grep '^4451 ' clus.err | grep -qw -- "$i" || fail "insert $i: $(cat clus.err)"
    done
    ;;
fail-train-result)
    par clus-train 's/^result-file clus.res/result-file clus.res\ninput-result-file missing.res/'
    expect_fail clus-train.par 4405
    ;;
fail-apply-result)
    par clus-apply 's/^input-result-file clus.res/input-result-file missing.res/'
    expect_fail clus-apply.par 4405
    ;;
fail-no-stream | fail-no-map | fail-short-weights)
    train || fail "training exit $?"
    case $case_name in
    fail-no-stream) sed -i '/^1122 SegmentationAgent/,$d' clus.res ;;
    fail-no-map) sed -i '/^1103 KMapNetwork/,$d' clus.res ;;
    fail-short-weights) sed -i 's/^1236 1 36 [^ ]*$/1236 1 35/' clus.res ;;
    esac
    par clus-apply
    expect_fail clus-apply.par 4002
    for i in SegmentationAgent clus.res; do
        sed -n '2,5p' apply.lst | grep -qx -- "$i" || fail "insert $i: $(cat apply.lst)"
    done
    ;;
mpi)
    [ -n "$nclusp" ] || fail "no MPI program"
    train || fail "serial training exit $?"
    mv clus.res serial.res
    table clus.out | cut -f6-10 >serial-table.txt
    head -70 "$iris" >part.dat.I0
    sed -n 71,120p "$iris" >part.dat.I1
    tail -30 "$iris" >part.dat.I2
    par clus-train "s|^$iris|$work/part.dat|"
    rm -rf io
    mpiexec --output-filename "$work/io" -n 3 "$nclusp" clus-train.par >mpi.out 2>mpi.err ||
        fail "MPI training exit $?"
    once_on_each io 3 stdout '^computeGlobalSegRes called ... $' || fail "merge lines: $(cat mpi.out)"
    once_on_each io 3 stdout '^computeGlobalSegmentationResults completed!$' || fail "merge end lines"
    # The serial clusters, counts, class counts and means.
    figures serial.res >serial.txt
    figures clus.res >mpi.txt
    numeq mpi.txt serial.txt 1e-9 || fail "merged figures differ from the serial ones"
    weights serial.res 4 >ws.txt
    weights clus.res 4 >wm.txt
    numeq wm.txt ws.txt 1e-5 || fail "weights differ from the serial ones"
    # The tasks' output joined in rank order: the serial clusters, where no tie.
    # One output description; each task wrote its own data file.
    for t in 0 1 2; do
        sed "s/^clus\.dat$/clus.dat.I$t/" clus.out >"clus.out.I$t"
        table "clus.out.I$t"
    done | cut -f6-10 >mpi-table.txt
    [ "$(wc -l <mpi-table.txt)" -eq 150 ] || fail "MPI output records"
    paste serial-table.txt mpi-table.txt | awk -F'\t' '$4 - $2 > 1e-6 && $1 != $6 { print NR ": " $0; bad = 1 } END { exit bad }' ||
        fail "MPI clusters differ from the serial ones"
    # An empty partition takes part all the same.
    : >part.dat.I2
    head -120 "$iris" >serial120.dat
    par clus-train "s|^$iris|$work/part.dat|"
    mpiexec -n 3 "$nclusp" clus-train.par >/dev/null 2>&1 || fail "empty partition: exit $?"
    mv clus.res mpi120.res
    par clus-train "s|^$iris|$work/serial120.dat|"
    "$nclus" clus-train.par >/dev/null 2>&1 || fail "serial 120 exit $?"
    figures clus.res >s120.txt
    figures mpi120.res >m120.txt
    numeq m120.txt s120.txt 1e-9 || fail "empty partition: figures differ"
    ;;
mpi-64)
    [ -n "$nclusp" ] || fail "no MPI program"
    train || fail "serial training exit $?"
    figures clus.res >serial.txt
    # 64 partitions of two or three records: the tree form of the merge.
    awk -v dir="$work" '{ t = int((NR - 1) * 64 / 150); print > (dir "/part.dat.I" t) }' "$iris"
    par clus-train "s|^$iris|$work/part.dat|" 's/^output-fields 5/output-fields 0/' \
        '/^output-fields 0/,/^class$/{/^output-fields/!d}'
    rm -rf io
    mpiexec --output-filename "$work/io" -n 64 "$nclusp" clus-train.par >mpi.out 2>mpi.err ||
        fail "MPI training exit $?"
    once_on_each io 64 stdout '^computeGlobalSegmentationResults completed!$' || fail "merge end lines"
    figures clus.res >mpi.txt
    numeq mpi.txt serial.txt 1e-9 || fail "tree merge differs from the serial figures"
    ;;
mpi-tree)
    # The tree form leaves task 0 with the all-gather form's statistics.
    awk -v dir="$work" '{ t = (NR - 1) % 8; print > (dir "/part.dat.I" t) }' "$iris"
    par clus-train "s|^$iris|$work/part.dat|" 's/^output-fields 5/output-fields 0/' \
        '/^output-fields 0/,/^class$/{/^output-fields/!d}'
    for n in 4 8; do
        rm -f clus.res
        mpiexec -n $n "$nclusp" clus-train.par >gather.out 2>&1 || fail "all-gather form, $n tasks: exit $?"
        "$clusres" clus.res | grep -v '^stream' >gather.txt
        rm -f clus.res
        mpiexec -n $n "$segmerge" tree clus-train.par >tree.out 2>&1 || fail "tree form, $n tasks: exit $?"
        "$clusres" clus.res | grep -v '^stream' >tree.txt
        numeq tree.txt gather.txt 1e-12 || fail "tree form differs with $n tasks"
        grep -q '^cluster' tree.txt || fail "no clusters"
    done
    ;;
mpi-fail)
    # Task 1 cannot give its statistics: every task fails the merge with
    # 4455, in order, and nothing is saved.
    head -70 "$iris" >part.dat.I0
    sed -n 71,120p "$iris" >part.dat.I1
    tail -30 "$iris" >part.dat.I2
    par clus-train "s|^$iris|$work/part.dat|"
    mpiexec -n 3 "$segmerge" fail clus-train.par >run.out 2>&1
    rc=$?
    [ $rc -ne 0 ] || fail "exit 0"
    for f in clus.err clus.err.I1 clus.err.I2; do
        grep -q '^4455 ' "$f" || fail "no 4455 in $f"
    done
    [ -e clus.res ] && fail "result written"
    ;;
plausibility)
    # Beside public figures: Weka's k-means error on iris and the mean
    # squared distance of class::batchSOM (committed outputs; rerun with
    # ZYR_PEER_RERUN where the peers are installed).
    if [ -n "${ZYR_PEER_RERUN:-}" ]; then
        [ -r /usr/share/java/weka.jar ] && command -v java >/dev/null && command -v Rscript >/dev/null || exit 77
        Rscript -e 'library(class)' >/dev/null 2>&1 || exit 77
        java -cp /usr/share/java/weka.jar weka.clusterers.SimpleKMeans -N 3 -S 10 \
            -t /usr/share/doc/weka/examples/iris.arff -c last 2>/dev/null | grep -i incorrectly >weka.txt
        Rscript "$src/batchsom.R" "$iris" >som.txt || fail "R exit $?"
    else
        cp "$src/weka-kmeans.out" weka.txt
        cp "$src/batchsom.out" som.txt
    fi
    weka=$(awk '{ print $(NF - 1) }' weka.txt)
    for g in "3 3" "1 3"; do
        set -- $g
        train "s/^nb-network-rows 3/nb-network-rows $1/" "s/^nb-network-columns 3/nb-network-columns $2/" ||
            fail "training $1 x $2 exit $?"
        read -r _ acc < <("$clusres" clus.res | grep '^accuracy')
        ours=$(awk -v a="$acc" -v u=$(($1 * $2)) 'BEGIN { printf "%.6f", a * sqrt(u) }')
        peer=$(awk -v g="$1x$2" '$2 == g { print $3 }' som.txt)
        echo "mean squared distance $1 x $2: ours $ours, class::batchSOM $peer"
        awk -v a="$ours" -v b="$peer" 'BEGIN { exit !(a <= 1.25 * b) }' || fail "distance $ours above 1.25 x $peer"
        if [ "$1" = 1 ]; then
            # Classes to clusters: the best matching of the three units to
            # the three classes.
            err=$(table clus.out | awk -F'\t' '
                { n[$6 " " $5]++; cl[$6] = 1; c[$5] = 1; total++ }
                END {
                    k = 0; for (x in c) name[k++] = x
                    split("0 1 2|0 2 1|1 0 2|1 2 0|2 0 1|2 1 0", perms, "|")
                    best = 0
                    for (p in perms) {
                        split(perms[p], u, " "); hit = 0
                        for (i = 0; i < 3; ++i) hit += n[u[i + 1] " " name[i]]
                        if (hit > best) best = hit
                    }
                    printf "%.4f", 100 * (total - best) / total
                }')
            echo "classes-to-clusters error 1 x 3: ours $err %, Weka SimpleKMeans $weka %"
            awk -v a="$err" -v b="$weka" 'BEGIN { exit !(a <= b + 5) }' || fail "error $err % above $weka + 5"
        fi
    done
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
exit 0
