#!/bin/sh
# msg_oom_check.sh DRIVER WORKDIR
# Runs the out-of-memory driver under a 256 MiB address-space limit and
# checks its exit code, its stderr and the last-message file it leaves.
set -u
driver=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
(ulimit -v 262144 && exec "$driver" "$work") 2>"$work/err"
rc=$?
fail=0
if [ "$rc" -ne 2 ]; then
    echo "exit code $rc, expected 2"
    fail=1
fi
printf '1003 (S) Unknown Component: Memory allocation error occurred.\n' >"$work/err.want"
if ! cmp -s "$work/err" "$work/err.want"; then
    echo "stderr differs:"; cat "$work/err"
    fail=1
fi
printf '1003 -3 -1\n\n\n\n\n\n\n\n\n\n' >"$work/l.want"
if ! cmp -s "$work/l" "$work/l.want"; then
    echo "last-message file differs:"; od -c "$work/l"
    fail=1
fi
if ! grep -q '^1003 (S) Unknown Component: ' "$work/m"; then
    echo "message file lacks the 1003 line:"; cat "$work/m"
    fail=1
fi
exit $fail
