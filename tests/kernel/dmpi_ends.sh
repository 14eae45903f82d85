#!/usr/bin/env bash
# How a job of 3 tasks through tmrun ends, over TCP alone and over shared
# memory, each within its bound:
# - a task that ends the run with a code: the job's exit status is the
#   code's low 8 bits, never 0 (256 and 7680 read as 0 there: 2 instead);
# - a task killed with SIGKILL, and SIGTERM to tmrun: the job ends
#   non-zero, no task is left, and nothing of the job's session directory
#   or shared-memory files is left in tmrun's temporary directory.
# Usage: dmpi_ends.sh <tmrun> <driver> <work dir>
set -u
tmrun=$1
driver=$2
work=$3
fail=0
rm -rf "$work"
mkdir -p "$work"
export TMPDIR=$work/tmp

# fresh DIR: an empty directory for a job, and an empty TMPDIR.
fresh() {
    rm -rf "$1" "$TMPDIR"
    mkdir -p "$1" "$TMPDIR"
}

# job DIR CODE: the driver's end case through tmrun in DIR, bounded: the
# job's status, or 124 when it was ended at the bound.
job() {
    rm -f "$1.status"
    timeout -k 10 60 sh -c '"$@"; echo $? >"$0.status"' "$1" \
        "$tmrun" -np 3 "$driver" end "$1" "$2" >"$1.out" 2>&1
    [ -s "$1.status" ] || return 124
    return "$(cat "$1.status")"
}

# watch DIR: a watch of DIR for the tasks' pid files (each renamed into
# place once whole), established before the job starts; pids DIR takes its
# events until all three are in, then prints the pids.
watch() {
    exec {events}< <(exec inotifywait -m -e moved_to --format %f "$1" 2>&1)
    watcher=$!
    local line=
    while [ "$line" != "Watches established." ]; do
        read -r -t 60 -u "$events" line || return 1
    done
}
pids() {
    local seen=0 file
    while [ $seen -lt 3 ] && read -r -t 60 -u "$events" file; do
        case $file in pid.[0-2]) seen=$((seen + 1)) ;; esac
    done
    kill "$watcher" 2>/dev/null
    exec {events}<&-
    [ $seen = 3 ] && cat "$1/pid.0" "$1/pid.1" "$1/pid.2"
}

# clean CASE DIR PIDS: no task left, nothing in tmrun's temporary directory.
clean() {
    for p in $3; do
        if kill -0 "$p" 2>/dev/null; then
            echo "FAILED: $1: task $p still runs"
            fail=1
        fi
    done
    if [ -n "$(ls -A "$TMPDIR")" ]; then
        echo "FAILED: $1: left in the temporary directory: $(find "$TMPDIR" | head -5)"
        fail=1
    fi
}

for transport in "self,tcp" "self,vader,tcp"; do
    export OMPI_MCA_btl=$transport
    for case in "1 1" "2 2" "121 121" "255 255" "256 2" "7680 2" "8057 121" "-1 255"; do
        set -- $case
        fresh "$work/c$1"
        job "$work/c$1" "$1"
        rc=$?
        if [ "$rc" != "$2" ]; then
            echo "FAILED: $transport: the code $1 ends the job with $rc, not $2"
            fail=1
        fi
        clean "$transport code $1" "$work/c$1" "$(cat "$work/c$1"/pid.* 2>/dev/null)"
    done

    # A task killed while the others wait for it.
    fresh "$work/kill"
    watch "$work/kill" || { echo "FAILED: no watch of $work/kill"; exit 1; }
    job "$work/kill" hold &
    running=$!
    if tasks=$(pids "$work/kill"); then
        kill -9 "$(echo "$tasks" | tail -1)"
        wait $running
        rc=$?
        case $rc in
        0 | 124) echo "FAILED: $transport: a killed task ends the job with $rc (124: the bound)"; fail=1 ;;
        esac
        clean "$transport killed task" "$work/kill" "$tasks"
    else
        echo "FAILED: $transport: the tasks did not start"
        fail=1
        wait $running
    fi

    # SIGTERM to tmrun: the job ends as terminated.
    fresh "$work/term"
    watch "$work/term" || { echo "FAILED: no watch of $work/term"; exit 1; }
    job "$work/term" hold &
    running=$!
    if tasks=$(pids "$work/term"); then
        pkill -TERM -f "^$tmrun -np 3 $driver end $work/term"
        wait $running
        rc=$?
        [ $rc = 143 ] || { echo "FAILED: $transport: tmrun on SIGTERM exits $rc"; fail=1; }
        clean "$transport SIGTERM" "$work/term" "$tasks"
    else
        echo "FAILED: $transport: the tasks did not start"
        fail=1
        wait $running
    fi
done
[ $fail = 0 ] && echo "every job ended with its code, nothing left"
exit $fail
