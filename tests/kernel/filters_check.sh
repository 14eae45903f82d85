#!/bin/sh
# filters_check.sh DRIVER FIXTURE-DIR WORK-DIR CASE PARAMETER-FILE [OPTIONS...]
# Runs the filter driver in a scratch directory that holds a copy of the
# fixtures under tests/kernel/filters (the parameter files name their data
# from there, and their buffer and message files in the scratch directory).
# The listing, the exit code, the last message and the buffer files left
# behind must equal CASE.golden. With ZYR_UPDATE_GOLDEN=1 the golden file is
# written instead.
set -u
driver=$1
fixtures=$2
work=$3/$4
case=$4
par=$5
shift 5
rm -rf "$work"
mkdir -p "$work/tests/kernel"
cp -r "$fixtures" "$work/tests/kernel/filters"
cd "$work" || exit 2
"$driver" "$@" "tests/kernel/filters/$par" > listing 2> errors
rc=$?
{
    cat listing
    echo "Exit: $rc"
    echo "Last message:"
    name=$(basename "$par" .par)
    if [ -f "$name.lst" ]; then sed -e 's/ *$//' "$name.lst"; fi
    echo "Files left: $(ls | grep -c -E '^(LB|zyrdr)')"
} > result
if [ "${ZYR_UPDATE_GOLDEN:-0}" = 1 ]; then
    cp result "$fixtures/$case.golden"
    exit 0
fi
diff -u "$fixtures/$case.golden" result
