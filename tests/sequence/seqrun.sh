#!/bin/bash
# End-to-end checks of the sequence runner zyrseqrun on hand-written
# sequence parameter files. The bin directory holds zyrseqrun, the
# catalogue, the gatherer and small element programs.
# Usage: seqrun.sh MPIEXEC CASE
MPIEXEC=$1
CASE=$2
TREE=$ZYR_BIN_DIR
. "$ZYR_SOURCE_DIR/tests/tools/tools_frame.sh"

T=$WORK
BIN=$T/bin
mkdir -p "$BIN"
for f in zyrseqrun zyr.cat zyrerrgather; do
    ln -s "$TREE/$f" "$BIN/$f"
done
export ZYR_BIN_DIR=$BIN

# prog NAME BODY: a shell element program in the bin directory.
prog() {
    printf '#!/bin/sh\n%s\n' "$2" >"$BIN/$1"
    chmod +x "$BIN/$1"
}
prog exit0 '[ -z "$1" ] || touch "$1"; exit 0'
prog exit1 '[ -z "$1" ] || touch "$1"; exit 1'
prog exit2 '[ -z "$1" ] || touch "$1"; exit 2'
prog killself 'kill -9 $$'
prog record 'printf "%s\n" "$#" "$@" >>"$1"'
# The sleeper notes its pid in bin/sleeper.pid and then waits on a pipe that
# nobody writes to, until a signal ends it.
mkfifo "$BIN/sleeper.fifo"
prog sleeper 'echo $$ >"$0.pid.new" && mv "$0.pid.new" "$0.pid"; exec 3<>"$0.fifo"; read -r line <&3'

# header: the common header of the sequence "SQ".
header() {
    printf 'Version   6.0\nTB-Version  6.1.0\nsettings-name\nSQ\nalgorithm RepeatableSequence\n'
    printf 'message-file %s\nlast-message-file %s\ntrace-file %s\ntrace-level 0\n' \
        "$T/m.err" "$T/m.lst" "$T/m.trc"
    printf 'status-file %s\nmining-class-type 14\n' "$T/m.sts"
}
# element NAME CALL [COPY]: one element block.
element() {
    printf 'settings-name\n%s\nmining-class-type 34\nkernel-call\n%s\n' "$1" "$2"
    [[ -n $3 ]] && printf 'copy-call\n%s\n' "$3"
    printf 'message-file %s\n' "$T/$1.err"
}
# run FILE: runs the runner, status in $status, error stream in err.txt.
run() {
    rm -f "$T"/m.* "$T"/*.mark
    timeout -k 10 60 "$BIN/zyrseqrun" "$1" >out.txt 2>err.txt
    status=$?
}
has() { grep -q -- "$2" "$1" || fail "$3: $1 lacks '$2': $(cat "$1" 2>&1)"; }
lacks() { ! grep -q -- "$2" "$1" 2>/dev/null || fail "$3: $1 holds '$2'"; }
# code FILE: message number and severity of a last-message file.
code() { read -r n s _ <"$1"; echo "$n $s"; }

case_files() {
    { header; printf 'stop-on-failure 1\nelement-count 2\n'
      element A "0 exit0 $T/a.mark"; element B "0 exit0 $T/b.mark"; echo 0; } >two.par
    run two.par
    ((status == 0)) || fail "two zeros: status $status"
    [[ -f a.mark && -f b.mark ]] || fail "two zeros: an element did not run"
    lacks m.err 1570 "two zeros"

    { header; printf 'stop-on-failure 1\nelement-count 1\n'
      element A "0 exit1 $T/a.mark"; echo 0; } >one.par
    run one.par
    ((status == 0)) || fail "exit 1: status $status"
    has m.err "^3912 .*A.*$T/A.err" "exit 1"

    for stop in 1 0; do
        { header; printf 'stop-on-failure %s\nelement-count 2\n' $stop
          element A "0 exit2 $T/a.mark" "exit0 $T/copy.mark"; element B "0 exit0 $T/b.mark"
          echo 0; } >fail.par
        run fail.par
        [[ -f copy.mark ]] && fail "stop $stop: the copy call of a failed kernel call ran"
        has m.err "^3913 " "exit 2, stop $stop"
        if ((stop == 1)); then
            ((status == 254)) || fail "exit 2, stop 1: status $status"
            lacks m.lst 3913 "exit 2, stop 1"
            [[ -f b.mark ]] && fail "exit 2, stop 1: the second element ran"
        else
            ((status == 1)) || fail "exit 2, stop 0: status $status"
            [[ -f b.mark ]] || fail "exit 2, stop 0: the second element did not run"
            [[ $(cut -d' ' -f1 m.err | tr '\n' ' ') == *3913*1570* ]] ||
                fail "exit 2, stop 0: 3913 then 1570: $(cat m.err)"
            [[ $(code m.lst) == "1570 1" ]] || fail "exit 2, stop 0: last message $(code m.lst)"
            has m.lst "$T/m.err" "1570 insert"
        fi
    done

    # Abnormal ends: a program that is not there, one killed by a signal.
    for row in "missing:1:1:1" "missing:0:1:-2" "killself:1:5:1"; do
        IFS=: read -r program stop stopcode severity <<<"$row"
        { header; printf 'stop-on-failure %s\nelement-count 1\n' $((1 - stop))
          element A "0 $program"; echo 0; } >abn.par
        run abn.par
        has m.err "^3940 .*SQ.*A.*stop code $stopcode" "$row"
        [[ $(code m.lst) == "3940 $severity" || $severity == 1 ]] ||
            fail "$row: last message $(code m.lst)"
    done

    # A kernel-call line without its count: two error-stream lines, count 0.
    { header; printf 'stop-on-failure 1\nelement-count 1\nsettings-name\nA\n'
      printf 'mining-class-type 34\nkernel-call\nexit0\nmessage-file %s\n' "$T/A.err"; } >nocount.par
    run nocount.par
    holds err.txt 'zyrseqrun 1: number of nodes missing\nzyrseqrun 1: blank missing\n' "no count"
    ((status == 0)) || fail "no count (and no security count): status $status"

    # Process count 3: through tmrun of the bin directory, then the gatherer.
    prog tmrun "printf '%s\n' \"\$0 \$*\" >>$T/tmrun.calls"
    { header; printf 'stop-on-failure 1\nelement-count 1\n'
      element E "3 mpitask"; echo 0; } >par3.par
    run par3.par
    holds tmrun.calls "$BIN/tmrun -np 3 $BIN/mpitask\n$BIN/tmrun -np 3 $BIN/zyrerrgather $T/m.lst $T/E.err\n" \
        "three processes"
    rm "$BIN/tmrun"

    # Two blanks in a call: the program still gets its two arguments.
    { header; printf 'stop-on-failure 1\nelement-count 1\n'
      element A "0 record  $T/args  two"; echo 0; } >blanks.par
    run blanks.par
    holds args "2\n$T/args\ntwo\n" "two blanks"

    # Refused files.
    { header; printf 'stop-on-failure 2\nelement-count 0\n0\n'; } >flag.par
    run flag.par
    ((status == 255)) || fail "stop-on-failure 2: status $status"
    has m.err "^3950 " "stop-on-failure 2"
    { header; printf 'stop-on-failure 1\nelement-count 0\n0\n'; } >none.par
    run none.par
    ((status == 1)) || fail "no elements: status $status"
    [[ $(code m.lst) == "3902 1" ]] || fail "no elements: last message $(code m.lst)"
    { header; printf 'stop-on-failure 1\nelement-count 1\nsettings-name\nA\nmining-class-type 34\n0 exit0\n'; } >nokw.par
    run nokw.par
    ((status == 254)) || fail "no kernel-call: status $status"
    has m.err "^2001 " "no kernel-call"
    { header; printf 'stop-on-failure 1\nelement-count 1\nsettings-name A\nmining-class-type 34\n'
      printf 'kernel-call 0 exit0 %s\ncopy-call\n\nmessage-file x\n' "$T/a.mark"; } >copy.par
    run copy.par
    has m.err "^3955 " "empty copy call"
    { header; printf 'stop-on-failure 1\nelement-count 1\nsettings-name A\nmining-class-type 34\n'
      printf 'kernel-call 0 exit0 %s\n0\n' "$T/a.mark"; } >nomsg.par
    run nomsg.par
    has m.err "^3956 " "no message file"
}

case_parallel() {
    ln -s "$TREE/tmrun" "$BIN/tmrun"
    ln -s "$ZYR_BUILD_DIR/tests/zyrt_mpitask" "$BIN/mpitask"
    { header; printf 'stop-on-failure 1\nelement-count 1\nsettings-name\nP\nmining-class-type 34\n'
      printf 'kernel-call\n3 mpitask %s %s\nmessage-file %s\n0\n' "$T/e.err" "$T/m.lst" "$T/e.err"; } >p.par
    rm -f e.err* m.*
    timeout -k 10 120 "$BIN/zyrseqrun" p.par >out.txt 2>err.txt
    status=$?
    ((status == 0)) || fail "parallel: status $status $(cat err.txt)"
    holds e.err '2190 text of task 0\n------ Task 1------\n2190 text of task 1\n------ Task 2------\n2190 text of task 2\n' "gathered messages"
    printf '2192 1 2\ntask 2\n' >want.lst
    same m.lst want.lst "the most severe task's last message"
}

# hangup [ELEMENT]: SIGHUP to the runner while the sleeper (or ELEMENT's
# program) runs as the first of two elements.
hangup() {
    local first=$1
    { header; printf 'stop-on-failure 0\nelement-count 2\n'
      element S "$first"; element B "0 exit0 $T/b.mark"; echo 0; } >h.par
    rm -f m.* b.mark "$BIN/sleeper.pid"
    "$BIN/zyrseqrun" h.par >out.txt 2>err.txt &
    local runner=$! i sleeper
    for ((i = 0; i < 600; i++)); do
        [[ -f $BIN/sleeper.pid ]] && break
        sleep 0.1
    done
    [[ -f $BIN/sleeper.pid ]] || fail "hang-up: the sleeper did not start"
    sleeper=$(<"$BIN/sleeper.pid")
    kill -HUP $runner
    wait $runner
    status=$?
    ((status == 129)) || fail "hang-up ($first): status $status"
    for ((i = 0; i < 50; i++)); do
        kill -0 "$sleeper" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$sleeper" 2>/dev/null && fail "hang-up ($first): a process of the element is left"
    has m.err "^3940 (E).*stop code 5" "hang-up ($first)"
    [[ -f b.mark ]] && fail "hang-up ($first): the second element ran"
}

case_hangup() {
    hangup "0 sleeper"
    # A nested runner halts its own child.
    { header; printf 'stop-on-failure 0\nelement-count 1\n'; element I "0 sleeper"; echo 0; } >inner.par
    sed -i "s#$T/m\\.#$T/inner.#g" inner.par
    hangup "0 zyrseqrun $T/inner.par"
}

# An MPI element through the real tmrun: a hang-up leaves no task behind.
case_hangup_mpi() {
    ln -s "$TREE/tmrun" "$BIN/tmrun"
    ln -s "$ZYR_BUILD_DIR/tests/zyrt_mpitask" "$BIN/mpitask"
    # tmrun, the launcher and the three tasks.
    local tasks="$BIN/mpitask -hold $T/never" i
    { header; printf 'stop-on-failure 0\nelement-count 2\n'
      element P "3 mpitask -hold $T/never"; element B "0 exit0 $T/b.mark"; echo 0; } >h.par
    "$BIN/zyrseqrun" h.par >out.txt 2>err.txt &
    local runner=$!
    for ((i = 0; i < 600; i++)); do
        (($(pgrep -fc -- "$tasks") >= 5)) && break
        sleep 0.1
    done
    (($(pgrep -fc -- "$tasks") >= 5)) || fail "hang-up mpi: the tasks did not start"
    kill -HUP $runner
    wait $runner
    status=$?
    ((status == 129)) || fail "hang-up mpi: status $status"
    for ((i = 0; i < 100; i++)); do
        pgrep -f -- "$tasks" >/dev/null || break
        sleep 0.1
    done
    pgrep -f -- "$tasks" >/dev/null && fail "hang-up mpi: tasks are left"
    has m.err "^3940 (E).*stop code 5" "hang-up mpi"
    [[ -f b.mark ]] && fail "hang-up mpi: the second element ran"
    touch "$T/never"
}

run_case "$CASE"
