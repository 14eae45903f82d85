#!/usr/bin/env bash
# The MPI programs' modes that apply or test a stored model, run with the
# TCP transport forced over partitions that an even split never makes: a
# task with no record, a task with one record, all records on the last
# task. Every run must end within its bound with exit 0, its outputs in
# task order equal to the serial output and its result figures equal to
# the serial ones. A failure on one task must end every task within the
# bound, with a non-zero exit and a numbered last message.
#   modes_check.sh BIN_DIR SOURCE_DIR CASE TASKS RUNS LAYOUT...
# TASKS: the numbers of tasks, comma-separated (at least 3 each). With
# KEEP set the run directories stay, for a look after a failure.
# CASE: tree_apply tree_test dclus_apply nclass_apply nclass_test
# npred_apply npred_test nclus_apply rbf_apply. LAYOUT: empty0 (rank 0 has
# no record), one1 (rank 1 has one), last (rank N-1 has them all); the
# failures: nopart (rank 2's partition is missing), badmodel (one rank
# reads a damaged copy of the model), longline (a line of rank 2's
# partition is longer than the record), outfail (rank 1 cannot create its
# output file).
set -u
BIN=$1
SRC=$2
CASE=$3
TASKS=$4
RUNS=$5
shift 5
LAYOUTS=("$@")
T=$(mktemp -d /tmp/zyrmodes.XXXXXX)
[ -z "${KEEP:-}" ] || echo "kept in $T"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$T"' EXIT
. "$SRC/tests/hosts/common.sh"
export OMPI_MCA_btl=self,tcp

# cut FILE N BASE LAYOUT: FILE's records as BASE.I0 ... BASE.I<N-1> in the
# file's order, sized by LAYOUT.
cut_parts() {
    local total
    total=$(wc -l <"$1")
    awk -v n="$2" -v base="$3" -v total="$total" -v layout="$4" '
        BEGIN {
            for (k = 0; k < n; k++) size[k] = 0
            if (layout == "last") size[n - 1] = total
            else if (layout == "one1") {
                size[1] = 1; rest = total - 1
                for (k = 0; k < n; k++) if (k != 1) size[k] = int(rest / (n - 1))
                size[n - 1] += rest - int(rest / (n - 1)) * (n - 1)
            } else {
                first = (layout == "empty0") ? 1 : 0
                for (k = first; k < n; k++) size[k] = int(total / (n - first))
                size[n - 1] += total - int(total / (n - first)) * (n - first)
            }
            k = 0; left = size[0]
        }
        {
            while (left == 0 && k < n - 1) { k++; left = size[k] }
            print > (base ".I" k); left--
        }
        END { for (k = 0; k < n; k++) { f = base ".I" k; printf "" >> f; close(f) } }' "$1"
}

# The cases: the serial reference (training and the mode's run, serially),
# the job's files, and what must equal. Each sets MODEL (the stored model
# the tasks read, relative to their working directory), OUT (the output
# table, relative, or empty) and RES (the result file, relative or empty);
# FIG is the program that prints a result's figures.
NCLASS=$SRC/tests/neural/predict
NCLUS=$SRC/tests/neural/kohonen
RBF=$SRC/tests/rbf/fit
TREE=$SRC/tests/tree
FIG=()
# tree_par_in NAME DIR DATA MODEL: DIR/NAME.par from the committed template
# with its files in DIR, its data DATA and its model MODEL.
tree_par_in() {
    sed -e "s|^@TREE@/[^/ ]*\.dat\$|$3|" -e "s|^input-result-file .*|input-result-file $4|" \
        -e "s|@TREE@|$TREE|g" -e "s|@DIR@/||g" "$TREE/$1.par.in" >"$2/$1.par"
}
setup() {
    local S=$T/serial
    mkdir -p "$S"
    case $CASE in
    tree_apply | tree_test)
        PAR=$([ "$CASE" = tree_apply ] && echo iris_apply || echo iris_test130)
        DATA=$([ "$CASE" = tree_apply ] && echo "$TREE/iris.dat" || echo "$TREE/iris130.dat")
        MODEL=iris_rpart.res
        cp "$TREE/iris_rpart.res" "$S/"
        tree_par_in "$PAR" "$S" "$DATA" "$MODEL"
        SERIAL=(zyrtree -par "$PAR.par")
        PROG=zyrtreep
        OUT=$([ "$CASE" = tree_apply ] && echo iris_apply.dat || echo "")
        RES=$([ "$CASE" = tree_test ] && echo iris_test130.res || echo "")
        FIG=(tree)
        ;;
    dclus_apply)
        PAR=vote_apply_mpi
        DATA=$SRC/tests/democlus/vote.dat
        dclus_par vote_serial_train "$S" "$DATA" && "$BIN/zyrdclus" "$S/vote_serial_train.par" ||
            return 1
        MODEL=vote_serial_train.res
        sed -e "s#^build/tests/democlus/mpi/vote.dat\$#@DATA@#" -e "s#build/tests/democlus/mpi/##g" \
            "$SRC/tests/democlus/$PAR.par" >"$T/$PAR.tmpl"
        sed "s#@DATA@#$DATA#" "$T/$PAR.tmpl" >"$S/$PAR.par"
        SERIAL=(zyrdclus "$PAR.par")
        PROG=zyrdclusp
        OUT=vote_apply_mpi.out
        RES=
        ;;
    nclass_* | npred_* | nclus_apply | rbf_*)
        case $CASE in
        nclass_apply) DATA=$IRIS TRAIN=$NCLASS/class-train.par PARF=$NCLASS/class-apply.par ;;
        nclass_test) DATA=$IRIS TRAIN=$NCLASS/class-train.par PARF=$NCLASS/class-test.par ;;
        npred_apply) DATA=$NCLASS/smooth.dat TRAIN=$NCLASS/pred-train.par PARF=$NCLASS/pred-apply.par ;;
        npred_test) DATA=$NCLASS/smooth.dat TRAIN=$NCLASS/pred-train.par PARF=$NCLASS/pred-test.par ;;
        nclus_apply) DATA=$IRIS TRAIN=$NCLUS/clus-train.par PARF=$NCLUS/clus-apply.par ;;
        rbf_apply) DATA=$RBF/synth.dat TRAIN=$RBF/train.par PARF=$RBF/app.par ;;
        rbf_test) DATA=$RBF/synth.dat TRAIN=$RBF/train.par PARF=$RBF/test.par ;;
        esac
        committed "$TRAIN" "$S/train.par" "$DATA"
        (cd "$S" && "$BIN/zyr${CASE%_*}" train.par >/dev/null) || return 1
        PAR=$(basename "$PARF" .par)
        committed "$PARF" "$T/$PAR.tmpl" @DATA@
        sed "s#@DATA@#$DATA#" "$T/$PAR.tmpl" >"$S/$PAR.par"
        MODEL=$(sed -n 's/^input-result-file //p' "$S/$PAR.par")
        OUT=$(awk '/^output-parameter-file/ { getline; print; exit }' "$S/$PAR.par")
        RES=
        case $CASE in
        *_test) RES=$(sed -n 's/^result-file //p' "$S/$PAR.par") ;;
        esac
        SERIAL=("zyr${CASE%_*}" "$PAR.par")
        PROG=zyr${CASE%_*}p
        case $CASE in
        nclass_*) FIG=("$BIN/zyrr_predres" -class) ;;
        npred_*) FIG=("$BIN/zyrr_predres") ;;
        rbf_*) FIG=("$BIN/zyrr_showpred") ;;
        esac
        ;;
    *)
        echo "FAILED: unknown case $CASE"
        return 1
        ;;
    esac
    (cd "$S" && "$BIN/${SERIAL[0]}" "${SERIAL[@]:1}") >"$T/serial.out" 2>&1 ||
        { tail -5 "$T/serial.out"; echo "FAILED: the serial $CASE run"; return 1; }
    [ -z "$OUT" ] || [ -s "$S/$OUT" ] || { echo "FAILED: no serial output"; return 1; }
    [ -z "$RES" ] || [ -s "$S/$RES" ] || { echo "FAILED: no serial result"; return 1; }
}

# figures_of RESULT: the figures of a result that must be the serial ones
# (a tree result apart from its command line).
figures_of() {
    if [ "${FIG[0]}" = tree ]; then
        grep -v '^Command Line:' "$1"
    else
        # The model stream's activations of the last record a task saw
        # depend on where the partitions end.
        "${FIG[@]}" "$1" | grep -v '^stream'
    fi
}

# job D LAYOUT: the partitions, the parameter file and the model in D.
job() {
    local D=$1
    mkdir -p "$D/w"
    local lay=$2
    case $lay in nopart | badmodel | longline | outfail) lay=plain ;; esac
    cut_parts "$DATA" "$N" "$D/part.dat" "$lay"
    [ "$2" != nopart ] || rm "$D/part.dat.I2"
    if [ "$2" = longline ]; then
        awk 'NR == 2 { $0 = $0 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx" } { print }' \
            "$D/part.dat.I2" >"$D/long" && mv "$D/long" "$D/part.dat.I2"
    fi
    if [ "$CASE" = tree_apply ] || [ "$CASE" = tree_test ]; then
        tree_par_in "$PAR" "$D/w" "$D/part.dat" "$MODEL"
    else
        sed "s#@DATA@#$D/part.dat#" "$T/$PAR.tmpl" >"$D/w/$PAR.par"
    fi
    cp "$T/serial/$MODEL" "$D/w/"
}

# launch D LAYOUT: the job of N tasks in D (working directory D/w); with
# badmodel one rank works in D/b, whose model is damaged: rank 1, or rank 0
# where task 0 alone reads the model and sends it on (clustering).
launch() {
    local D=$1
    local prog=$BIN/$PROG
    local args=("$PAR.par")
    [[ $PROG == zyrtreep ]] && args=(-par "$PAR.par" -paraQuiet)
    if [ "$2" = badmodel ] || [ "$2" = outfail ]; then
        mkdir -p "$D/b"
        cp "$D/w/$PAR.par" "$D/b/"
        # Every number of the stored model becomes -1: whatever the
        # reader checks first, it cannot take this model.
        sed -E 's/(^|[ \t])[0-9]+([ \t]|$)/\1-1\2/g' "$D/w/$MODEL" >"$D/b/$MODEL"
        if [ "$2" = outfail ]; then
            # The model is whole; a directory stands where the task's output goes.
            cp "$D/w/$MODEL" "$D/b/$MODEL"
            mkdir -p "$D/b/$OUT.I1"
        fi
        local r0=$D/w r1=$D/b
        [ "$CASE" != dclus_apply ] || [ "$2" != badmodel ] || { r0=$D/b; r1=$D/w; }
        (bounded 60 mpiexec --oversubscribe -n 1 -wdir "$r0" "$prog" "${args[@]}" : \
            -n 1 -wdir "$r1" "$prog" "${args[@]}" : \
            -n $((N - 2)) -wdir "$D/w" "$prog" "${args[@]}") >"$D.log" 2>&1
    else
        (cd "$D/w" && bounded 60 "$BIN/tmrun" -np "$N" "$prog" "${args[@]}") >"$D.log" 2>&1
    fi
}

# same D: the run's outputs in rank order are the serial output; its
# result's figures are the serial ones.
same() {
    local D=$1 S=$T/serial k
    if [ -n "$OUT" ]; then
        for ((k = 0; k < N; k++)); do
            [ -e "$D/w/$OUT.I$k" ] || { echo "no output of rank $k"; return 1; }
        done
        joined "$D/w/$OUT" "$N" | cmp - "$S/$OUT" || return 1
    fi
    if [ -n "$RES" ]; then
        figures_of "$S/$RES" >"$D/serial.fig" || return 1
        figures_of "$D/w/$RES" >"$D/job.fig" || { echo "result not readable"; return 1; }
        numeq "$D/job.fig" "$D/serial.fig" 1e-9 || return 1
    fi
}

# refused D LAYOUT RC: a failed job ends within its bound, non-zero, and
# every task's last message is a numbered one.
refused() {
    local D=$1 rc=$3 k dir lst bad=1
    [ "$rc" != 0 ] || { echo "exit 0"; return 1; }
    [ "$rc" != 124 ] && [ "$rc" != 137 ] || { echo "past the bound"; return 1; }
    lst=$(sed -n 's/^last-message-file //p' "$D/w/$PAR.par")
    [ "$CASE" != dclus_apply ] || bad=0
    for ((k = 0; k < N; k++)); do
        dir=$D/w
        [ "$2" != badmodel ] || [ "$k" != $bad ] || dir=$D/b
        [ "$2" != outfail ] || [ "$k" != 1 ] || dir=$D/b
        f=$dir/$lst
        [ "$k" = 0 ] || f=$f.I$k
        grep -q '^[0-9]\{4\} ' "$f" 2>/dev/null ||
            { echo "no numbered last message on task $k"; return 1; }
    done
}

setup || exit 1
fail=0
for N in ${TASKS//,/ }; do
    for layout in "${LAYOUTS[@]}"; do
        # A run without an output table has no output to fail.
        [ "$layout" != outfail ] || [ -n "$OUT" ] || continue
        good=0
        for ((run = 0; run < RUNS; run++)); do
            D=$T/$N$layout$run
            job "$D" "$layout" || { echo "FAILED: $CASE $layout: the job's files"; fail=1; continue; }
            launch "$D" "$layout"
            rc=$?
            refusal=0
            case $layout in nopart | badmodel | longline | outfail) refusal=1 ;; esac
            if [ $refusal = 1 ]; then
                why=$(refused "$D" "$layout" "$rc") || {
                    echo "FAILED: $CASE $layout on $N tasks over TCP (exit $rc): $why"
                    tail -5 "$D.log"
                    fail=1
                    continue
                }
            elif [ $rc != 0 ]; then
                echo "FAILED: $CASE $layout on $N tasks over TCP exits $rc (124 or 137: past the bound)"
                tail -5 "$D.log"
                cat "$D"/w/*.err 2>/dev/null | tail -5
                fail=1
                continue
            elif ! why=$(same "$D" 2>&1); then
                echo "FAILED: $CASE $layout on $N tasks over TCP differs from the serial run: $why"
                fail=1
                continue
            fi
            good=$((good + 1))
            [ -n "${KEEP:-}" ] || rm -rf "$D" "$D.log"
        done
        echo "$CASE $layout on $N tasks over TCP: $good of $RUNS runs good"
    done
done
exit $fail
