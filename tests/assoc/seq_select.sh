#!/usr/bin/env bash
# Sequential patterns under item constraints, with and without a taxonomy
# and a window, against the exhaustive search of seq_select_brute.py, which
# works from the definitions; and a run of several tasks whose partitions
# split a customer.
#   seq_select.sh CASE [MPIEXEC NP]
# Needs ZYR_BIN_DIR (the programs) and ZYR_BUILD_DIR (the fixture tool).
set -uo pipefail

ZYRASSOC="$ZYR_BIN_DIR/zyrassoc"
FIXTURE="$ZYR_BUILD_DIR/tests/zyrassoc_fixture"
BRUTE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/seq_select_brute.py"
. "$(dirname "${BASH_SOURCE[0]}")/test_frame.sh"
. "$ZYR_SOURCE_DIR/tests/support/task_output.sh"

# The entries of both sections: support, then the items, one blank apart.
entries() {
    grep -E '^ +[0-9]+ +[0-9.]+ ' | sed -E 's/^ +[0-9]+ +([0-9.]+) +[-0-9.]+ +[-0-9.]+ +/\1 /; s/ +$//' |
        tr -s ' ' | LC_ALL=C sort
}

# compare NAME DATA MINSUP SLIDE TAX ITEMS: the program on DATA.data gives
# the brute force's entries on DATA.txt (TAX and ITEMS may be -).
compare() {
    local name=$1 data=$2 minsup=$3 slide=$4 tax=$5 items=$6
    local opts=(-data "$data.data" -seq -supcnt "$minsup" -lit -slide "$slide")
    [[ $tax == - ]] || opts+=(-tax "${tax%.txt}.tax")
    [[ $items == - ]] || opts+=(-items "$items")
    python3 "$BRUTE" mine "$data.txt" "$minsup" 1 0 "$slide" "$tax" "$items" | LC_ALL=C sort >want.txt ||
        { fail "$name: brute force failed"; return; }
    "$ZYRASSOC" "${opts[@]}" >out.txt 2>err.txt || { fail "$name: exit $?: $(head -2 err.txt)"; return; }
    entries <out.txt >got.txt
    if ! diff want.txt got.txt >d.txt; then
        fail "$name: $(grep -c '^<' d.txt) missing, $(grep -c '^>' d.txt) extra: $(head -4 d.txt | tr '\n' ' ')"
    fi
    [[ -s want.txt ]] || fail "$name: nothing found"
}

# The two small cases: item 5 left out (mode 2) is listed nowhere, also
# not as a single item; and under a selection with a taxonomy no itemset
# holds item 2 with its parent 3.
case_small() {
    printf '%s\n' "1 1 5" "1 2 6" "2 1 5" "2 2 6" >f2.txt
    "$FIXTURE" data f2.txt f2.data || fail "fixture f2"
    printf 'not NumTerms 1\nor 1 x item 0 "5"\n' >f2.items
    compare "not 5" f2 1 0 - f2.items
    [[ "$(cat got.txt)" == "100.0000 [6]" ]] || fail "not 5: $(cat got.txt)"

    printf '%s\n' "1 1 1" "1 2 2" "2 1 1" "2 2 2" "3 1 1" "3 2 2" >t3.txt
    printf '2 3\n' >t3tax.txt
    "$FIXTURE" data t3.txt t3.data && "$FIXTURE" tax t3tax.txt t3tax.tax || fail "fixture t3"
    printf 'NumTerms 1\nor 1 x desc 0 "1"\n' >t3.items
    compare "desc 1 with a taxonomy" t3 1 0 t3tax.txt t3.items
    grep -q '<< \[2\] \[3\] >>' got.txt && fail "an item with its ancestor: $(cat got.txt)"
    grep -q '^100.0000 << \[1\] >> << \[3\] >>$' got.txt || fail "<(1)(3)> missing: $(cat got.txt)"
}

# Generated histories of items 1 to 6; the taxonomy puts 1 and 2 under 7,
# 3 under 8, 7 and 8 under 9. Every selection mode, with and without a
# window, with and without the taxonomy.
case_table() {
    python3 "$BRUTE" gen 7 120 >g.txt
    printf '%s\n' "1 7" "2 7" "3 8" "7 9" "8 9" >gtax.txt
    "$FIXTURE" data g.txt g.data && "$FIXTURE" tax gtax.txt gtax.tax || fail "fixture"
    # mode 1 / 2 / 3 without and with the taxonomy (its items in the terms)
    printf 'NumTerms 2\nor 1 x item 0 "2"\nor 1 x item 0 "5"\n' >m1.items
    printf 'not NumTerms 1\nor 1 x item 0 "3"\n' >m2.items
    printf 'NumTerms 1\nor 2 x item 0 "1" x item 0 "4"\n' >m3.items
    printf 'NumTerms 1\nor 1 x desc 0 "7"\n' >m1t.items
    printf 'not NumTerms 1\nor 1 x desc 0 "8"\n' >m2t.items
    printf 'NumTerms 2\nor 2 x desc 0 "7" x item 0 "4"\nor 1 x item 0 "9"\n' >m3t.items
    local mode slide
    for mode in 1 2 3; do
        for slide in 0 1; do
            compare "mode $mode, slide $slide" g 30 "$slide" - "m$mode.items"
            compare "mode $mode, slide $slide, taxonomy" g 30 "$slide" gtax.txt "m${mode}t.items"
        done
    done
    # Without constraints too, as the base of the others.
    compare "no constraints, taxonomy" g 30 1 gtax.txt -
}

# Two tasks over binary partitions that split customer 3: every task ends
# with the message naming the customer and both tasks. Each task's error
# stream is read from its own file, since the launcher may cut the joint
# stream anywhere; a run past its bound (124, 137) fails.
case_mpi_split() {
    local mpiexec=$2 np=$3
    python3 "$BRUTE" gen 5 12 >p.txt
    awk '$1 < 3 || ($1 == 3 && !seen++)' p.txt >p.part0.txt
    awk '$1 > 3 || ($1 == 3 && seen++)' p.txt >p.part1.txt
    grep -q '^3 ' p.part0.txt && grep -q '^3 ' p.part1.txt || fail "customer 3 is not split"
    "$FIXTURE" data p.part0.txt p.data.I0 && "$FIXTURE" data p.part1.txt p.data.I1 ||
        fail "fixture"
    rm -rf io
    timeout -k 10 240 "$mpiexec" --output-filename "$PWD/io" -n "$np" "$ZYR_BIN_DIR/zyrassocp" \
        -data p.data -seq -supcnt 2 -lit -out r.txt >out.txt 2>err.txt
    local rc=$?
    [[ $rc -ne 0 && $rc -ne 124 && $rc -ne 137 ]] || fail "split customer: exit $rc"
    [[ ! -e r.txt ]] || fail "split customer: a result was written"
    local k lines
    for ((k = 0; k < np; k++)); do
        lines=$(grep -c '^8056 .*The customer 3 lies in the data of task 0 and of task 1:' \
            "$(task_file io "$np" "$k" stderr)")
        [[ $lines -eq 1 ]] || fail "split customer: task $k shows $lines messages: $(head -4 err.txt)"
    done
    # Whole customers on each task: the run goes through.
    awk '$1 % 2 == 0' p.txt >w.part0.txt
    awk '$1 % 2 == 1' p.txt >w.part1.txt
    "$FIXTURE" data w.part0.txt w.data.I0 && "$FIXTURE" data w.part1.txt w.data.I1 ||
        fail "fixture"
    timeout -k 10 240 "$mpiexec" -n "$np" "$ZYR_BIN_DIR/zyrassocp" -data w.data -seq -supcnt 2 -lit \
        -out r.txt >out.txt 2>err.txt || fail "whole customers: exit $?: $(head -3 err.txt)"
}

if [[ $1 == mpi_split ]]; then
    case_mpi_split "$@"
    ((failures == 0)) || { echo "$failures failure(s)"; exit 1; }
    echo ok
    exit 0
fi
run_case "$1"
