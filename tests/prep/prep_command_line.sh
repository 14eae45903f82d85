#!/usr/bin/env bash
# zyrprepfn's command line: stderr and exit status of each row of a table.
set -u
prog=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
printf 'x\n' >readable
fail=0
# command line | expected stderr (grep -F, lines joined by |) | exit
check() {
    local expect_err=$1 expect_rc=$2; shift 2
    "$prog" "$@" >out 2>err
    local rc=$?
    if [ "$rc" != "$expect_rc" ]; then
        echo "FAIL: $* exit $rc, expected $expect_rc"; cat err; fail=1
    fi
    local IFS='|'
    for line in $expect_err; do
        if ! grep -qF -- "$line" err; then
            echo "FAIL: $* stderr lacks: $line"; cat err; fail=1
        fi
    done
}
lines() { wc -l <err; }

check "Error: Unrecognized command line option '-q'|Error: Unrecognized command line option '-z'" 255 -q -z -f SQL -p x
check "Error: Parameter file name not supplied on command line." 255 -f SQL
check "Error: Processing function not supplied on command line." 255 -p x
check "Error: Parameter file name not supplied on command line." 255
[ "$(lines)" = 1 ] || { echo "FAIL: no options: more than the parameter-file line"; fail=1; }
check "Error: Parameter file name not supplied on command line." 255 -f
[ "$(lines)" = 1 ] || { echo "FAIL: final -f: one line expected"; fail=1; }
check "Error: Processing function not supplied on command line." 255 -f SQL -p readable -f
check "2005" 254 -f SQL -p /nonexistent
check "4854|XYZ" 254 -f xyz -p readable
check "4854|XYZ" 254 -p readable -f SQL -f xyz
exit $fail
