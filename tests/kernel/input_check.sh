#!/bin/sh
# input_check.sh DRIVER CASE-DIR CASE WORK-DIR [DRIVER-OPTIONS...]
# Runs the record-input driver on CASE.src from the top of the source tree
# (the sources name their data files from there) and compares the listing,
# the exit code and the last-message file with CASE.golden. With
# ZYR_UPDATE_GOLDEN=1 the golden file is written instead.
set -u
driver=$1
dir=$2
case=$3
work=$4
shift 4
mkdir -p "$work"
out="$work/$case.out"
last="$work/$case.last"
rm -f "$last" "$work/$case.msg"
cd "$ZYR_SOURCE_DIR" || exit 2
"$driver" -msg "$work/$case.msg" -last "$last" "$@" "$dir/$case.src" > "$out" 2> "$work/$case.err"
rc=$?
{
    echo "Exit: $rc"
    grep -E '^(pass|skipRecord|zyrUser)' "$work/$case.err"
    echo "Last message:"
    if [ -f "$last" ]; then sed -e 's/ *$//' "$last"; fi
} >> "$out"
if [ "${ZYR_UPDATE_GOLDEN:-0}" = 1 ]; then
    cp "$out" "$dir/$case.golden"
    exit 0
fi
diff -u "$dir/$case.golden" "$out"
