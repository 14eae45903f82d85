#!/usr/bin/env bash
# A job of one host through tmrun ended by SIGTERM, SIGHUP or SIGKILL of
# tmrun while its tasks run: nothing of it is left in TMPDIR (for SIGKILL,
# once the next tmrun has started and found the directory of the dead one).
# A directory of a tmrun that still runs is left alone.
#   tmpdir_check.sh BIN_DIR SOURCE_DIR
set -u
BIN=$1
SRC=$2
T=$(mktemp -d /tmp/zyrtmpdir.XXXXXX)
WATCHED=()
cleanup() {
    local pid
    for pid in "${WATCHED[@]}"; do kill -9 "$pid" 2>/dev/null; done
    rm -rf "$T"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP
fail() { echo "FAILED: $*"; exit 1; }
. "$(dirname "$0")/common.sh"
mkdir "$T/tmp" "$T/job"
for i in $(seq 200); do cat "$SRC/tests/descstat/iris.dat"; done >"$T/big.dat"
desc_params "$T/job.par" "$T/big.dat" "$T/job"

# ended SIG: the job of 2 tasks, held at its start (its parameter file is
# a pipe that task 0 opens once both tasks run), is ended by SIG to tmrun.
ended() {
    local sig=$1 launched rc=0 writer writer_in opened
    rm -f "$T/job/job.par"
    mkfifo "$T/job/job.par"
    (TMPDIR=$T/tmp exec "$BIN/tmrun" -np 2 "$BIN/zyrdescp" "$T/job/job.par") >"$T/out" 2>&1 &
    launched=$!
    WATCHED+=("$launched")
    # The pipe's writer says "opened" once task 0 has opened it (the job
    # runs), then holds the pipe open until its own input closes.
    coproc WRITER { timeout -k 10 120 sh -c 'exec 3>"$1" && echo opened && read -r _' sh "$T/job/job.par"; }
    writer=$WRITER_PID
    writer_in=${WRITER[1]}
    WATCHED+=("$writer")
    read -r -t 120 opened <&"${WRITER[0]}" && [ "$opened" = opened ] ||
        { cat "$T/out"; fail "the job's tasks did not start (SIG$sig)"; }
    [ -n "$(ls -A "$T/tmp")" ] || fail "no session directory of the job's own (SIG$sig)"
    kill -s "$sig" "$launched"
    # Bounded: a tmrun that still runs 120 s after the signal fails the case.
    ended_all 120 "$launched" || { kill -9 "$launched"; cat "$T/out"; fail "tmrun still ran 120 s after SIG$sig"; }
    wait "$launched" || rc=$?
    exec {writer_in}>&-
    wait "$writer" 2>/dev/null
    if [ "$sig" = KILL ]; then
        # The tasks end by themselves once their launcher has gone.
        ended_all 60 $(of_tmp "$T/tmp") ||
            fail "the tasks of the killed tmrun still run"
        [ -n "$(ls -A "$T/tmp")" ] || fail "SIGKILL left nothing to find: the case proves nothing"
        TMPDIR=$T/tmp timeout -k 10 60 "$BIN/tmrun" -np 1 /bin/true || fail "the next tmrun after SIGKILL"
    fi
    [ -z "$(ls -A "$T/tmp")" ] || { ls -laR "$T/tmp" | head -20; fail "left in TMPDIR after SIG$sig"; }
    echo "SIG$sig to tmrun: exit $rc, nothing left in TMPDIR"
}
ended TERM
ended HUP
ended KILL

# The session directory of a tmrun that still runs (its lock held) stays.
mkdir "$T/tmp/tmrun.Xabcde" "$T/tmp/tmrun.Yabcde"
: >"$T/tmp/tmrun.Yabcde/pmix"
exec {held}<"$T/tmp/tmrun.Yabcde"
flock "$held"
TMPDIR=$T/tmp timeout -k 10 60 "$BIN/tmrun" -np 1 /bin/true || fail "tmrun beside a running one"
[ "$(ls -A "$T/tmp")" = tmrun.Yabcde ] && [ -e "$T/tmp/tmrun.Yabcde/pmix" ] ||
    { ls -la "$T/tmp"; fail "the stale directory stays or the running one's is gone"; }
exec {held}<&-
echo "the directory of a running tmrun stays; a dead one's is removed"
