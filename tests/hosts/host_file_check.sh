#!/usr/bin/env bash
# tmrun with a host file it cannot use: one that cannot be read (2225), and
# ones that name no host (2227: empty, comments and blank lines only). Each
# gives its message on standard error and exit 127, and starts nothing.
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
[ $fail = 0 ] && echo "unusable host files: 2225 and 2227, exit 127, nothing started"
exit $fail
