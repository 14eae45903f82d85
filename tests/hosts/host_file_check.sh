#!/usr/bin/env bash
# tmrun with a host file that cannot be read: message 2225 on standard
# error, exit 127, nothing started.
set -u
tmrun=$1
out=$(ZYR_MPI_HOSTS=/nonexistent/zyr-hosts "$tmrun" -np 2 /bin/true 2>&1)
rc=$?
expected="tmrun: 2225 The host file /nonexistent/zyr-hosts cannot be read."
if [ "$rc" != 127 ] || [ "$out" != "$expected" ]; then
    echo "FAIL: exit $rc, output [$out]"
    exit 1
fi
echo "an unreadable host file: 2225, exit 127"
