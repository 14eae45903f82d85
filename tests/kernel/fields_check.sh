#!/bin/sh
# fields_check.sh DRIVER CASE-DIR CASE WORK-DIR
# Runs the field statistics driver on CASE.def and CASE.values and compares
# its output, exit code and message file with CASE.golden. With
# ZYR_UPDATE_GOLDEN=1 the golden file is written instead.
set -u
driver=$1
dir=$2
case=$3
work=$4
mkdir -p "$work"
out="$work/$case.out"
msg="$work/$case.msg"
rm -f "$msg" "$msg.trc"
"$driver" "$dir/$case.def" "$dir/$case.values" "$msg" > "$out" 2> "$work/$case.err"
rc=$?
{
    echo "Exit: $rc"
    echo "Messages:"
    if [ -f "$msg" ]; then cat "$msg"; fi
} >> "$out"
if [ "${ZYR_UPDATE_GOLDEN:-0}" = 1 ]; then
    cp "$out" "$dir/$case.golden"
    exit 0
fi
diff -u "$dir/$case.golden" "$out"
