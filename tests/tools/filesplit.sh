#!/bin/bash
# End-to-end checks of the file splitter: partitions, count and sample
# files, refusals, the peer check against a line splitter, and the
# parallel association program over the splitter's partitions.
# Usage: filesplit.sh MPIEXEC CASE
MPIEXEC=$1
CASE=$2
SPLIT="$ZYR_BIN_DIR/zyrfilesplit"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$HERE/tools_frame.sh"

split_np() {
    local np=$1
    shift
    timeout -k 10 60 "$MPIEXEC" -n "$np" "$SPLIT" "$@"
}

# recs FILE: the line records of FILE on one line.
recs() {
    tr '\n' ' ' <"$1" | sed 's/ $//'
}

# parts NAME NP: the partitions' records, "/" between partitions.
parts() {
    local k out=""
    for ((k = 0; k < $2; k++)); do
        [ -e "$1.I$k" ] || { echo "missing $1.I$k"; return; }
        ((k > 0)) && out+=" / "
        out+=$(recs "$1.I$k")
    done
    echo "$out"
}

expect_parts() {
    local got
    got=$(parts "$1" "$2")
    [ "$got" = "$3" ] || fail "$4: partitions '$got', expected '$3'"
}

ten() {
    for i in 01 02 03 04 05 06 07 08 09 10; do printf 'r%s\n' "$i"; done >"$1"
}

case_round_robin() {
    ten in.dat
    split_np 3 in.dat 4 out || fail "plain: exit $?"
    expect_parts out 3 "r01 r04 r07 r10 / r02 r05 r08 / r03 r06 r09" "plain"
    holds out.N '3\n' "count file"
    holds out 'r01\n' "sample file"

    rm -f out*
    split_np 3 in.dat 4 out -nstripe 2 || fail "stripes: exit $?"
    expect_parts out 3 "r01 r02 r07 r08 / r03 r04 r09 r10 / r05 r06" "stripes"

    # A trailing partial record: a warning, the whole records split.
    rm -f out*
    cp in.dat short.dat
    printf 'xy' >>short.dat
    split_np 3 short.dat 4 out 2>err.txt || fail "partial: exit $?"
    expect_parts out 3 "r01 r04 r07 r10 / r02 r05 r08 / r03 r06 r09" "partial"
    grep -qx 'warning: 2 bytes at the end of short.dat do not make a whole record and are not written' \
        err.txt || fail "partial: warning '$(cat err.txt)'"

    # Standard input: the same partitions and the first record as sample.
    rm -f out*
    cat in.dat | split_np 3 - 4 out || fail "stdin: exit $?"
    expect_parts out 3 "r01 r04 r07 r10 / r02 r05 r08 / r03 r06 r09" "stdin"
    holds out 'r01\n' "stdin sample"
    holds out.N '3\n' "stdin count"

    # Output name equal to the input: the input stays, no sample.
    rm -f out*
    cp in.dat keep.dat
    split_np 3 in.dat 4 in.dat || fail "in place: exit $?"
    same in.dat keep.dat "in place"
    expect_parts in.dat 3 "r01 r04 r07 r10 / r02 r05 r08 / r03 r06 r09" "in place"
    holds in.dat.N '3\n' "in place count"

    # Output "-": every task writes its partition to its standard output.
    split_np 1 in.dat 4 - >stdout.txt || fail "to stdout: exit $?"
    same stdout.txt in.dat "to stdout"
    [ -e -.N ] && fail "to stdout: a count file"

    # An empty input, and fewer records than tasks.
    : >empty.dat
    split_np 3 empty.dat 4 out || fail "empty: exit $?"
    for k in 0 1 2; do
        [ -e out.I$k ] && [ ! -s out.I$k ] || fail "empty: out.I$k"
    done
    holds out.N '3\n' "empty count"
    [ -e out ] && [ ! -s out ] || fail "empty: sample"
    head -c 8 in.dat >two.dat
    split_np 3 two.dat 4 two || fail "two records: exit $?"
    expect_parts two 3 "r01 / r02 / " "two records"

    # Records longer than a message block.
    head -c 300000 /dev/urandom >big.dat
    split_np 3 big.dat 100000 big || fail "big: exit $?"
    for k in 0 1 2; do
        cmp -s big.I$k <(tail -c +$((k * 100000 + 1)) big.dat | head -c 100000) ||
            fail "big: partition $k"
    done
}

case_id_groups() {
    printf '%s\n' A A B C C C A >ids.dat
    split_np 2 ids.dat 2 out -id 1:1 || fail "ids: exit $?"
    expect_parts out 2 "A A C C C / B A" "text ids"

    # Big-endian binary ids hold zero bytes: they are compared whole.
    rm -f out*
    rec() { printf "\\x00\\x00\\x00\\x$1r$2z\\n"; }
    { rec 01 a; rec 01 b; rec 02 c; rec 02 d; rec 03 e; } >bin.dat
    { rec 01 a; rec 01 b; rec 03 e; } >want0
    { rec 02 c; rec 02 d; } >want1
    split_np 2 bin.dat 8 out -id 1:4 || fail "binary ids: exit $?"
    same out.I0 want0 "binary ids partition 0"
    same out.I1 want1 "binary ids partition 1"
}

# refused LABEL MESSAGE NP ARGS...: the job ends non-zero with the message
# and "Abend" on the error stream.
refused() {
    local label=$1 message=$2 np=$3
    shift 3
    split_np "$np" "$@" >out.txt 2>err.txt
    local rc=$?
    ((rc != 0 && rc != 124 && rc != 137)) || fail "$label: exit $rc"
    grep -qxF -- "$message" err.txt || fail "$label: message '$(head -3 err.txt)'"
    grep -qx 'Abend' err.txt || fail "$label: no Abend"
}

case_errors() {
    ten in.dat
    refused "-p" "error: conflicting definitions for number of parts previous=3 new=2" 3 \
        in.dat 4 out -p 2
    refused "-id" "error: invalid position, 3:2" 2 in.dat 4 out -id 3:2
    refused "reclen" "error: positive number for  reclen expected, but found 0" 3 in.dat 0 out
    refused "fourth" "error: invalid argument more" 2 in.dat 4 out more
    refused "-id end" "error: end position greater than record length" 2 in.dat 4 out -id 1:5
    refused "input" "error: could not open input file: nosuch.dat" 2 nosuch.dat 4 out
    refused "partition file" "error: cannot write to file nodir/out.I0" 2 in.dat 4 nodir/out
    [ -e out.I0 ] && fail "refusals wrote partitions"
    # A partition that cannot be written ends the whole job.
    ln -s /dev/full full.I1
    split_np 2 in.dat 4 full >out.txt 2>err.txt
    rc=$?
    ((rc != 0 && rc != 124 && rc != 137)) || fail "full partition: exit $rc"
    "$SPLIT" in.dat >out.txt 2>err.txt
    rc=$?
    ((rc == 1)) || fail "usage: exit $rc"
    same out.txt "$HERE/filesplit_usage.golden" "usage text"
}

case_peer_split() {
    "$ZYR_BUILD_DIR/tests/zyr_fixrec" 22 10000 20 >gen.dat || fail "generator"
    split_np 3 gen.dat 20 gen || fail "split: exit $?"
    cp gen.I0 part.aa
    cp gen.I1 part.ab
    cp gen.I2 part.ac
    grep -v '^#' "$HERE/peer/filesplit-r3.sha256" | sha256sum --quiet -c - ||
        fail "partitions differ from the line splitter's"
}

case_assoc_partitions() {
    . "$ZYR_SOURCE_DIR/tests/assoc/assoc_baskets.sh"
    cp "$HERE/baskets13.flat" b.flat
    {
        par_head b "Split baskets" Baskets
        cat <<PAR
recllen 13
datafields 2
T
cat single 1 1 2
I
cat single 1 4 10
computed-fields 0
record-filter-disjunctions 0
sequential-patterns 0
name-mappings 0
taxonomy-paths 0
transaction-id-field T
item-id-field I
result-file $WORK/b.res
PAR
    } >b.par
    "$ZYR_BIN_DIR/zyrassoc" -par b.par -sup 60 -conf 70 >s.stdout 2>s.stderr ||
        fail "serial: exit $?: $(head -3 s.stderr b.err)"
    mv b.res s.res
    # In place: the partitions go beside the whole file, which stays.
    split_np 2 b.flat 13 -id 1:2 || fail "split: exit $?"
    same b.flat "$HERE/baskets13.flat" "split in place"
    timeout -k 10 120 "$MPIEXEC" -n 2 "$ZYR_BIN_DIR/zyrassocp" -paraQuiet -par b.par -sup 60 -conf 70 \
        >p.stdout 2>p.stderr || fail "MPI: exit $?: $(head -3 p.stderr b.err)"
    mv b.res p.res
    head_lines() {
        awk '/^-------/ { exit } { print }' "$1"
    }
    diff <(head_lines s.res) <(head_lines p.res) >head.diff ||
        fail "head lines: $(head -6 head.diff | tr '\n' ' ')"
    norm() {
        awk -v mode=ours -f "$ZYR_SOURCE_DIR/tests/assoc/peer/normalize.awk" "$1" |
            grep -v '^L ' | LC_ALL=C sort
    }
    norm s.res >s.n
    norm p.res >p.n
    diff s.n p.n >sec.diff || fail "sections: $(head -6 sec.diff | tr '\n' ' ')"
    [ "$(grep -c '^I ' s.n)" = 8 ] || fail "itemsets: $(grep -c '^I ' s.n)"
    [ "$(grep -c '^R ' s.n)" = 8 ] || fail "rules: $(grep -c '^R ' s.n)"
}

case_kinds() {
    # The outputs of 2 tasks: both partitions, the sample and the count.
    # Each made a FIFO, device, socket, link, dangling link or directory in
    # turn; the others hold an earlier run's bytes, which a refused run
    # keeps and a good one replaces with the reference run's.
    local sfx kind rc want f
    ten in.dat
    split_np 2 in.dat 4 ref || fail "reference: exit $?"
    for sfx in .I0 .I1 "" .N; do
        for kind in FIFO device socket link dangling directory; do
            [ "$kind" = device ] && (($(id -u) != 0)) && continue
            rm -rf out out.* aside got
            for f in .I0 .I1 "" .N; do
                printf 'earlier%s\n' "$f" >"out$f"
                cp "out$f" "earlier$f"
            done
            kind_of "out$sfx" "$kind" "earlier$sfx"
            split_np 2 in.dat 4 out >out.txt 2>err.txt
            rc=$?
            [ -n "$READER" ] && wait "$READER"
            what="out$sfx a $kind"
            want=ref
            case $kind in
            FIFO) same got "ref$sfx" "$what: the reader" ;;
            device) [ -c "out$sfx" ] || fail "$what: no longer the device" ;;
            socket | directory)
                want=earlier
                ((rc != 0 && rc != 124 && rc != 137)) || fail "$what: exit $rc"
                grep -qx "error: cannot write to file out$sfx" err.txt ||
                    fail "$what: not named: $(head -3 err.txt)"
                grep -q "^225[89] The file out$sfx cannot be written" err.txt ||
                    fail "$what: no numbered reason: $(head -3 err.txt)"
                [ "$kind" = socket ] && { [ -S "out$sfx" ] || fail "$what: replaced"; }
                [ "$kind" = directory ] && [ -n "$(ls -A "out$sfx")" ] && fail "$what: written into"
                ;;
            link | dangling)
                [ -L "out$sfx" ] || fail "$what: the link replaced"
                same aside "ref$sfx" "$what: its target"
                ;;
            esac
            [ "$want" = ref ] && { ((rc == 0)) || fail "$what: exit $rc: $(head -3 err.txt)"; }
            # The other outputs: all replaced, or all as they were.
            for f in .I0 .I1 "" .N; do
                [ "$f" = "$sfx" ] && continue
                same "out$f" "$want$f" "$what: out$f"
            done
            for f in out.* aside.*; do
                [[ $f =~ ^out(\.I[01]|\.N|\.txt)?$ ]] || { [ -e "$f" ] && fail "$what: left: $f"; }
            done
        done
    done
}

run_case "$CASE"
