#!/usr/bin/env bash
# tmrun with a host file it cannot use: one that cannot be read (2225), and
# ones that name no host (2227: empty, comments and blank lines only), and
# lines that the launcher would not take (2229). Each
# gives its message on standard error and exit 127, and starts nothing. A
# host timeout that is no number is named, and the default serves.
set -u
tmrun=$1
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
: >"$T/empty"
printf '# no host yet\n\n   \t\n  # indented comment\n' >"$T/comments"
fail=0
mkdir "$T/a-directory"
for file in /nonexistent/zyr-hosts "$T/a-directory" "$T/empty" "$T/comments"; do
    case $file in
    /nonexistent/* | */a-directory) expected="tmrun: 2225 The host file $file cannot be read." ;;
    *) expected="tmrun: 2227 The host file $file names no host." ;;
    esac
    out=$(ZYR_MPI_HOSTS=$file "$tmrun" -np 2 /bin/touch "$T/started" 2>&1)
    rc=$?
    if [ "$rc" != 127 ] || [ "$out" != "$expected" ] || [ -e "$T/started" ]; then
        echo "FAIL: $file: exit $rc, output [$out]"
        fail=1
    fi
done
# A host timeout that is no number from 1 to a week is named and the
# default used; the job still runs.
for value in -1 0 nan inf 12abc 4294967297 604801; do
    out=$(ZYR_MPI_HOST_TIMEOUT=$value "$tmrun" -np 2 /bin/true 2>&1)
    rc=$?
    expected="tmrun: ZYR_MPI_HOST_TIMEOUT=$value is not a number from 1 to 604800; 180 is used"
    if [ "$rc" != 0 ] || [ "$(echo "$out" | head -1)" != "$expected" ]; then
        echo "FAIL: ZYR_MPI_HOST_TIMEOUT=$value: exit $rc, output [$out]"
        fail=1
    fi
done
# Lines the launcher would refuse or read another way: refused before
# anything starts, with the file and the line named (2229, exit 127).
accented=$'h\xc3\xb3stA'
marked=$'\xef\xbb\xbfhostA'
lines=(
    "hostA:2|the host name hostA:2 holds a colon (write \"name slots=N\")"
    "slots=2|the word slots=2 has no host name before it"
    "  slots=4 hostA|the word slots=4 has no host name before it"
    "hostA slots=two|the word slots=two is not slots=N or max_slots=N"
    "hostA slots=|the word slots= is not slots=N or max_slots=N"
    "hostA 4|the word 4 is not slots=N or max_slots=N"
    "hostA slots=99999999999|the word slots=99999999999 is not slots=N or max_slots=N"
    $'hostA slots=2\r|it holds a carriage return (write the file with line feeds only)'
    "hostB slots=1|the host hostB is named on line 2 too (write one line a host)"
    "someone@hostB|the host hostB is named on line 2 too (write one line a host)"
    "hostA slots=2 slots=3|the word slots= comes twice"
    "hostA max_slots=4 max_slots=4|the word max_slots= comes twice"
    "hostA slots=4 max_slots=2|max_slots=2 is below slots=4"
    "hostA slots=0|the word slots=0 gives no slot (N from 1)"
    "hostA max_slots=00|the word max_slots=00 gives no slot (N from 1)"
    "@hostA|the word @hostA is not a host name or user@host (letters, digits, '-', '.' and '_')"
    "someone@|the word someone@ is not a host name or user@host (letters, digits, '-', '.' and '_')"
    "a@b@hostA|the word a@b@hostA is not a host name or user@host (letters, digits, '-', '.' and '_')"
    "-np|the word -np is not a host name or user@host (letters, digits, '-', '.' and '_')"
    ".|the word . is not a host name or user@host (letters, digits, '-', '.' and '_')"
    "$accented|the word $accented is not a host name or user@host (letters, digits, '-', '.' and '_')"
    "$marked|the word $marked is not a host name or user@host (letters, digits, '-', '.' and '_')"
    "HOSTB.|the host HOSTB. is named on line 2 too (write one line a host)"
    "$(printf 'a%.0s' $(seq 57))|the host name $(printf 'a%.0s' $(seq 57)) is longer than the 56 characters that the launcher takes"
)
for row in "${lines[@]}"; do
    text=${row%%|*}
    printf '# hosts\nhostB slots=2 max_slots=4\n\n%s # the third host\n' "$text" >"$T/bad"
    expected="tmrun: 2229 Line 4 of the host file $T/bad cannot be passed on: ${row#*|}."
    out=$(ZYR_MPI_HOSTS=$T/bad "$tmrun" -np 2 /bin/touch "$T/started" 2>&1)
    rc=$?
    if [ "$rc" != 127 ] || [ "$out" != "$expected" ] || [ -e "$T/started" ]; then
        echo "FAIL: host file line [$text]: exit $rc, output [$out]"
        fail=1
    fi
done
# Lines the launcher reads as the user and the host it reaches, and a host
# file that is a pipe: the job runs, and tmrun watches the host that the
# launcher reaches. The task waits until the host has answered more probes
# than the host timeout allows to go unanswered (each probe is a connection
# to the probe port, counted by the listener), then ends: a watch of another
# name would have ended the job with 2224 before.
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
mkfifo "$T/go"
for row in "file|someone@localhost slots=2" "file|localhost slots=1 max_slots=2" \
    "pipe|localhost slots=2"; do
    kind=${row%%|*}
    printf '%s\n' "${row#*|}" >"$T/watched"
    exec {probes}< <(exec timeout -k 5 60 python3 -c '
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(8)
print(s.getsockname()[1], flush=True)
for _ in range(4):
    s.accept()[0].close()
with open(sys.argv[1], "w") as go:
    go.write("go\n")' "$T/go")
    read -r port <&"$probes"
    hosts=$T/watched
    if [ "$kind" = pipe ]; then
        # A second open of the pipe would wait for a writer for ever.
        hosts=$T/pipe
        rm -f "$hosts" && mkfifo "$hosts"
        timeout -k 5 60 sh -c 'cat "$0" >"$1"' "$T/watched" "$hosts" &
    fi
    out=$(ZYR_MPI_HOSTS=$hosts ZYR_MPI_PROBE_PORT=$port ZYR_MPI_HOST_TIMEOUT=2 timeout -k 5 60 \
        "$tmrun" -np 1 /bin/sh -c 'read -r line <"$0" && [ "$line" = go ]' "$T/go" 2>&1)
    rc=$?
    exec {probes}<&-
    if [ "$rc" != 0 ] || [ -n "$out" ]; then
        echo "FAIL: host file ($kind) [${row#*|}]: exit $rc, output [$out]"
        fail=1
    fi
done
[ $fail = 0 ] && echo "unusable host files: 2225, 2227 and 2229, exit 127, nothing started; bad timeouts named; user@host lines and a piped file run, watched"
exit $fail
