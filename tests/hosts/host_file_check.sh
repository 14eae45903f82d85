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
for file in /nonexistent/zyr-hosts "$T/empty" "$T/comments"; do
    case $file in
    /nonexistent/*) expected="tmrun: 2225 The host file $file cannot be read." ;;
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
lines=(
    "hostA:2|the host name hostA:2 holds a colon (write \"name slots=N\")"
    "slots=2|the word slots=2 has no host name before it"
    "  slots=4 hostA|the word slots=4 has no host name before it"
    "hostA slots=two|the word slots=two is not slots=N or max_slots=N"
    "hostA slots=|the word slots= is not slots=N or max_slots=N"
    "hostA 4|the word 4 is not slots=N or max_slots=N"
    "hostA slots=99999999999|the word slots=99999999999 is not slots=N or max_slots=N"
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
[ $fail = 0 ] && echo "unusable host files: 2225, 2227 and 2229, exit 127, nothing started; bad timeouts named"
exit $fail
