#!/bin/sh
# util_envchecks_check.sh DRIVER WORKDIR
# Runs the environment report with secrets in the environment under strace:
# no secret value may appear, an unset LIBPATH shows as NULL, and the report
# starts no process (the only execve is the driver's own).
set -u
driver=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail=0
env -u LIBPATH ZYR_DB_PASSWORD=s3cr3t PGPASSWORD=pg1 'DSN_X=DSN=d;PWD=zz' \
    strace -f -qq -e trace=process -o "$work/strace" "$driver" >"$work/report" 2>"$work/err"
rc=$?
if [ "$rc" -ne 0 ]; then
    echo "driver exit code $rc"; cat "$work/err"
    fail=1
fi
for secret in s3cr3t pg1 'PWD=zz'; do
    if grep -q -- "$secret" "$work/report" "$work/err"; then
        echo "the report shows a secret value: $secret"
        fail=1
    fi
done
for want in "LIBPATH = NULL" "ZYR_DB_PASSWORD='********'" "PGPASSWORD='********'" \
    "DSN_X='********'" "EOF"; do
    if ! grep -qxF -- "$want" "$work/report"; then
        echo "the report lacks the line: $want"
        fail=1
    fi
done
if grep -E '(^|[^a-z_])(fork|vfork|clone|clone3)\(' "$work/strace"; then
    echo "the report started a process"
    fail=1
fi
execs=$(grep -c 'execve(' "$work/strace")
if [ "$execs" -ne 1 ]; then
    echo "expected the driver's own execve only, found $execs:"
    grep 'execve(' "$work/strace"
    fail=1
fi
exit $fail
