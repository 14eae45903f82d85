#!/bin/sh
# params_check.sh DRIVER FIXTURE-DIR WORK-DIR CASE ALGORITHM [ROW]
# Runs the listing driver on FIXTURE-DIR/CASE.par in a scratch directory
# that holds a copy of the fixtures under tests/kernel/params, as the
# fixtures name their files from the repository root.
# Without ROW the listing and the exit status must equal CASE.golden. ROW is
# a line of failures.tab: the exit status and the message it names must
# match (and the listing CASE.golden, when there is one). With
# ZYR_UPDATE_GOLDEN=1 the golden file is written instead.
set -u
driver=$1
fixtures=$2
work=$3/$4
case=$4
algorithm=$5
row=${6:-}

rm -rf "$work"
mkdir -p "$work/tests/kernel"
cp -r "$fixtures" "$work/tests/kernel/params"
cd "$work" || exit 1
"$driver" "$algorithm" "tests/kernel/params/$case.par" > listing 2> errors
rc=$?
# The catalogue's path depends on the build tree.
sed 's|^\(Message catalog: *\).*|\1<catalogue>|' listing > listing.out
echo "Exit: $rc" >> listing.out

fail=0
if [ -z "$row" ] || [ -f "$fixtures/$case.golden" ]; then
    if [ "${ZYR_UPDATE_GOLDEN:-0}" = 1 ]; then
        cp listing.out "$fixtures/$case.golden"
    elif ! diff -u "$fixtures/$case.golden" listing.out; then
        fail=1
    fi
fi
[ -z "$row" ] && exit $fail

# The row: case|algorithm|exit|where|number|inserts...
exit_expected=$(echo "$row" | cut -d'|' -f3)
where=$(echo "$row" | cut -d'|' -f4)
number=$(echo "$row" | cut -d'|' -f5)
inserts=$(echo "$row" | cut -d'|' -f6- -s)
if [ "$rc" != "$exit_expected" ]; then
    echo "exit status $rc, expected $exit_expected"
    fail=1
fi
if [ "$where" = err ]; then
    # One message line of the number carries every insert.
    found=0
    grep "^$number (" errors > lines || true
    while IFS= read -r line; do
        all=1
        old_ifs=$IFS
        IFS='|'
        for insert in $inserts; do
            case "$line" in *"$insert"*) ;; *) all=0 ;; esac
        done
        IFS=$old_ifs
        [ $all = 1 ] && found=1
    done < lines
    if [ $found = 0 ]; then
        echo "no message $number with the inserts '$inserts' on the error stream:"
        cat errors
        fail=1
    fi
else
    head -1 "$case.lst" | grep -q "^$number " || {
        echo "last-message file does not hold $number:"
        cat "$case.lst"
        fail=1
    }
    # Lines 2 to 10 are the inserts; compare as many as the row names.
    n=$(echo "$inserts" | awk -F'|' '{ print ($0 == "" ? 0 : NF) }')
    if [ "$n" -gt 0 ]; then
        sed -n "2,$((n + 1))p" "$case.lst" | paste -sd'|' > inserts.out
        if [ "$(cat inserts.out)" != "$inserts" ]; then
            echo "inserts '$(cat inserts.out)', expected '$inserts'"
            fail=1
        fi
    fi
fi
exit $fail
