#!/bin/sh
# msg_gencat_check.sh GENCAT_SCRIPT WORKDIR
# The catalogue build refuses a number defined twice in one set, and
# accepts the same number in two sets.
set -u
gencat_script=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail=0

printf '$set 1\n1 One.\n2 Two %%1.\n' >"$work/a.msg"
printf '$ a second source\n$set 1\n3 Three.\n2 Again.\n' >"$work/b.msg"
if sh "$gencat_script" "$work/dup.cat" "$work/dup.src" "$work/a.msg" "$work/b.msg" 2>"$work/dup.err"; then
    echo "a number defined twice was accepted"
    fail=1
fi
if ! grep -q 'message 2 of set 1 already defined' "$work/dup.err"; then
    echo "no clear error for the duplicate:"; cat "$work/dup.err"
    fail=1
fi
if [ -e "$work/dup.cat" ]; then
    echo "a catalogue was left behind"
    fail=1
fi

printf '$set 2\n2 Set two.\n' >"$work/c.msg"
if ! sh "$gencat_script" "$work/ok.cat" "$work/ok.src" "$work/a.msg" "$work/c.msg"; then
    echo "the same number in two sets was refused"
    fail=1
fi
[ -s "$work/ok.cat" ] || { echo "no catalogue built"; fail=1; }
exit $fail
