#!/bin/bash
# End-to-end checks of the message gatherer on prepared per-task files.
# Usage: errgather.sh MPIEXEC CASE
MPIEXEC=$1
CASE=$2
GATHER="$ZYR_BIN_DIR/zyrerrgather"
. "$(dirname "${BASH_SOURCE[0]}")/tools_frame.sh"

gather() {
    local np=$1
    shift
    timeout -k 10 60 "$MPIEXEC" -n "$np" "$GATHER" "$@"
}

# lst NAME NUMBER SEVERITY: a last-message file as the kernel writes it.
lst() {
    printf '%s %s 0\nlast message of %s\n' "$2" "$3" "$1" >"$1"
}

# lst_tasks CODE...: x.lst and x.lst.I<t> with these codes; copies kept.
lst_tasks() {
    local t=0 name
    rm -f x.lst*
    for c in "$@"; do
        name=x.lst
        ((t > 0)) && name=x.lst.I$t
        lst "$name" $((2300 + t)) "$c"
        cp "$name" "keep.$t"
        t=$((t + 1))
    done
}

case_lst_codes() {
    local row codes want
    for row in "1 -2 -3:2" "0 1 0:1" "-2 -3 -3:1" "0 0 0:0" "-1 1:0" "1 1 -1 -1:2"; do
        codes=${row%:*}
        want=${row#*:}
        # shellcheck disable=SC2086
        lst_tasks $codes
        # shellcheck disable=SC2086
        set -- $codes
        gather $# x.lst || fail "codes $codes: exit $?"
        same x.lst "keep.$want" "codes $codes"
    done
    # Files in which no message was recorded: task 0's stays.
    for t in 0 1 2; do
        name=x.lst
        ((t > 0)) && name=x.lst.I$t
        printf '%512s' '' >"$name"
    done
    printf '%512s' '' >keep.0
    gather 3 x.lst x.err >out.txt 2>&1 || fail "blank files: exit $?"
    same x.lst keep.0 "blank files"
}

case_err_merge() {
    lst_tasks 0 0 0
    printf 'm0\n' >x.err
    printf 'm1\n' >x.err.I1
    printf 'm2\n' >x.err.I2
    gather 3 x.lst x.err || fail "merge: exit $?"
    holds x.err 'm0\n------ Task 1------\nm1\n------ Task 2------\nm2\n' "merge"

    # A file of two whole chunks and one of exactly one chunk arrive whole.
    printf 'm0\n' >x.err
    head -c 8000 /dev/urandom >x.err.I1
    head -c 4000 /dev/urandom >x.err.I2
    { printf 'm0\n------ Task 1------\n'; cat x.err.I1; printf -- '------ Task 2------\n'; cat x.err.I2; } >want
    gather 3 x.lst x.err || fail "chunks: exit $?"
    same x.err want "whole chunks"

    # A missing message file leaves its separator alone; a missing
    # last-message file is named and counts as 0.
    printf 'm0\n' >x.err
    printf 'm1\n' >x.err.I1
    rm -f x.err.I2 x.lst.I1
    lst x.lst.I2 2302 1
    cp x.lst.I2 keep.2
    gather 3 x.lst x.err 2>err.txt || fail "missing: exit $?"
    holds x.err 'm0\n------ Task 1------\nm1\n------ Task 2------\n' "missing message file"
    grep -qx 'zyrerrgather: Could not open file x.lst.I1' err.txt || fail "no open error: $(cat err.txt)"
    same x.lst keep.2 "missing last-message file"
}

case_failed_transfer() {
    # Task 2 holds the most severe code but its file cannot be read a second
    # time (a pipe): the transfer fails and task 0's file stays.
    lst_tasks 0 1 0
    rm -f x.lst.I2
    mkfifo x.lst.I2
    printf '2302 -3 0\nsevere\n' >x.lst.I2 &
    writer=$!
    : >out.txt
    : >x.err
    before=$(ls -A)
    gather 3 x.lst x.err >out.txt 2>&1 || fail "pipe: exit $?"
    wait "$writer"
    same x.lst keep.0 "failed send"
    [ "$(ls -A)" = "$before" ] || fail "files left: $(ls -A)"

    # The receiving file cannot be created beside a file of /proc.
    lst_tasks 0 -2 0
    ln -sf /proc/version v.lst
    cp x.lst.I1 v.lst.I1
    cp x.lst.I2 v.lst.I2
    gather 3 v.lst >out.txt 2>&1 || fail "unwritable: exit $?"
    same /proc/version v.lst "unwritable receiver"
}

case_single_and_usage() {
    lst_tasks -3 -3
    printf 'm0\n' >x.err
    printf 'm1\n' >x.err.I1
    cp x.err keep.err
    gather 1 x.lst x.err || fail "one task: exit $?"
    same x.lst keep.0 "one task lst"
    same x.err keep.err "one task err"

    "$GATHER" >out.txt 2>err.txt
    rc=$?
    ((rc == 1)) || fail "no argument: exit $rc"
    [ -s out.txt ] && fail "no argument wrote standard output"
    grep -qx "usage: $GATHER  LstFileName  ErrFileName \[-trace\]" err.txt || fail "usage: $(cat err.txt)"

    lst_tasks 0 -2
    gather 2 x.lst 2>err.txt || fail "only lst: exit $?"
    grep -q 'usage: .*  LstFileName  ErrFileName \[-trace\]' err.txt || fail "only lst: no usage"
    same x.lst keep.1 "only lst gathered"
    same x.err keep.err "only lst: err untouched"

    lst_tasks 1 -2 -3
    ZYR_DEBUG_ZYRERRGATHER=1 gather 3 x.lst x.err >out.txt 2>&1 || fail "trace: exit $?"
    grep -qx 'maxCode = -3  maxTask=2' out.txt || fail "trace: $(cat out.txt)"
    grep -qx 'gatherErr(x.err)' out.txt || fail "trace of gatherErr"
}

case_err_kinds() {
    # Task 1 holds the most severe code, so both files are written. The
    # reference run on plain files gives what each kind must get.
    local out kind want
    fixture() {
        lst_tasks 0 -2
        printf 'm0\n' >x.err
        printf 'm1\n' >x.err.I1
        cp x.err keep.err
    }
    fixture
    gather 2 x.lst x.err || fail "reference: exit $?"
    cp x.lst want.lst
    cp x.err want.err
    printf -- '------ Task 1------\nm1\n' >want.appended
    for out in lst err; do
        for kind in FIFO device socket link dangling directory; do
            [ "$out.$kind" = lst.FIFO ] && continue # task 0 reads its own first
            [ "$kind" = device ] && (($(id -u) != 0)) && continue
            fixture
            kind_of "x.$out" "$kind" "keep.${out/lst/0}"
            gather 2 x.lst x.err >out.txt 2>&1
            rc=$?
            [ -n "$READER" ] && wait "$READER"
            what="x.$out a $kind"
            ((rc == 0)) || fail "$what: exit $rc"
            case $kind in
            FIFO) same got want.appended "$what: the reader" ;;
            device) [ -c "x.$out" ] || fail "$what: no longer the device" ;;
            socket | directory)
                want=2258
                [ "$kind" = directory ] && want=2259
                grep -q "^zyrerrgather: $want The file x.$out cannot be written" out.txt ||
                    fail "$what: not refused: $(cat out.txt)"
                if [ "$kind" = socket ]; then
                    [ -S "x.$out" ] || fail "$what: no longer a socket"
                else
                    [ -z "$(ls -A "x.$out")" ] || fail "$what: written into"
                fi
                ;;
            link)
                [ -L "x.$out" ] || fail "$what: the link replaced"
                same aside "want.$out" "$what: its target"
                ;;
            dangling)
                [ -L "x.$out" ] || fail "$what: the link replaced"
                if [ "$out" = lst ]; then
                    same aside want.lst "$what: its target"
                else
                    same aside want.appended "$what: its target"
                fi
                ;;
            esac
            # The other output as after the reference run.
            other=err
            [ "$out" = err ] && other=lst
            same "x.$other" "want.$other" "$what: x.$other"
            rm -rf "x.$out" aside
            for f in x.lst.* x.err.* aside.*; do
                [ -e "$f" ] && [[ $f != *.I[0-9]* ]] && fail "$what: left beside it: $f"
            done
        done
    done

    # No room for the new message file: the earlier one stays byte for byte.
    (($(id -u) == 0)) || return 0
    mkdir small
    mount -t tmpfs -o size=256k tmpfs small || {
        fail "no tmpfs"
        return
    }
    cd small || return
    lst_tasks 0 0
    printf 'm0\n' >x.err
    head -c 100000 /dev/urandom >x.err.I1
    cp x.err ../keep.err
    dd if=/dev/zero of=fill bs=4k 2>/dev/null
    gather 2 x.lst x.err >../out.txt 2>&1 || fail "full: exit $?"
    cd .. || return
    same small/x.err keep.err "no room: the earlier message file"
    umount small
}

run_case "$CASE"
