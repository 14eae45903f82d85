#!/usr/bin/env bash
# Sequential patterns under item selection with a window, and single-item
# supports with negative times, against the exhaustive search of
# zyrseq_brute, which works from the definition of a match.
#   seq_window.sh CASE
# Needs ZYR_BIN_DIR (the program) and ZYR_BUILD_DIR (the test tools).
set -uo pipefail

ZYRASSOC="$ZYR_BIN_DIR/zyrassoc"
FIXTURE="$ZYR_BUILD_DIR/tests/zyrassoc_fixture"
BRUTE="$ZYR_BUILD_DIR/tests/zyrseq_brute"
. "$(dirname "${BASH_SOURCE[0]}")/test_frame.sh"

# The entries of both sections: support, then the items, one blank apart.
entries() {
    grep -E '^ +[0-9]+ +[0-9.]+ ' | sed -E 's/^ +[0-9]+ +([0-9.]+) +[-0-9.]+ +[-0-9.]+ +/\1 /; s/ +$//' |
        tr -s ' ' | LC_ALL=C sort
}

# items_file MODE ITEM...: mode 1 selects any of the items (one conjunct
# a term), mode 3 all of them (one conjunct).
items_file() {
    local mode=$1
    shift
    if [[ $mode == 1 ]]; then
        printf 'NumTerms %d\n' "$#"
        for x in "$@"; do printf 'or 1 x item 0 "%s"\n' "$x"; done
    else
        printf 'NumTerms 1\nor %d' "$#"
        for x in "$@"; do printf ' x item 0 "%s"' "$x"; done
        printf '\n'
    fi >s.items
}

# compare NAME TEXT DATA MINSUP MINGAP MAXGAP SLIDE MODE ITEM...
compare() {
    local name=$1 text=$2 data=$3 minsup=$4 mingap=$5 maxgap=$6 slide=$7 mode=$8
    shift 8
    local opts=(-mingap "$mingap" -slide "$slide")
    ((maxgap > 0)) && opts+=(-maxgap "$maxgap")
    local sel=()
    if [[ $mode != 0 ]]; then
        items_file "$mode" "$@"
        sel=(-items s.items)
    fi
    "$BRUTE" mine "$text" "$minsup" "$mingap" "$maxgap" "$slide" "$mode" "$@" |
        tr -s ' ' | LC_ALL=C sort >want.txt
    "$ZYRASSOC" -data "$data" -seq -supcnt "$minsup" -lit "${opts[@]}" "${sel[@]}" >out.txt 2>err.txt ||
        { fail "$name: exit $?: $(head -2 err.txt)"; return; }
    entries <out.txt >got.txt
    if ! diff want.txt got.txt >d.txt; then
        fail "$name: $(grep -c '^<' d.txt) missing, $(grep -c '^>' d.txt) extra: $(head -4 d.txt | tr '\n' ' ')"
    fi
}

# Four customers with a@1, b@2, c@5: selecting a with a window of 1 keeps
# (a b) and <(a b)(c)>, with the supports of the run without selection.
case_fixture() {
    printf '%s\n' "1 1 1" "1 2 2" "1 5 3" "2 1 1" "2 2 2" "2 5 3" "3 1 1" "3 2 2" "3 5 3" \
        "4 1 1" "4 2 2" "4 5 3" >f.txt
    "$FIXTURE" data f.txt f.data || fail "fixture"
    compare "select a, slide 1" f.txt f.data 2 1 0 1 1 1
    grep -q '^100.0000 \[1\] \[2\]$' got.txt || fail "(a b) not listed"
    grep -q '^100.0000 << \[1\] \[2\] >> << \[3\] >>$' got.txt || fail "<(a b)(c)> not listed"
}

# Random histories, every combination of the time constraints, item
# selection in modes 1 and 3.
case_random() {
    local seed mingap maxgap slide
    for seed in 11 12; do
        "$BRUTE" gen "$seed" 200 >r.txt
        "$FIXTURE" data r.txt r.data || fail "fixture $seed"
        for mingap in 1 2; do
            for maxgap in 0 2 3; do
                for slide in 0 1 2; do
                    local c="seed $seed -mingap $mingap -maxgap $maxgap -slide $slide"
                    compare "$c mode 1" r.txt r.data 20 "$mingap" "$maxgap" "$slide" 1 1 4
                    compare "$c mode 3" r.txt r.data 20 "$mingap" "$maxgap" "$slide" 3 1 2
                done
            done
        done
    done
}

# Times below 0: a pattern's first itemset starts at 0 or later, and so
# does a single item's support.
case_negative() {
    cp "$(dirname "${BASH_SOURCE[0]}")/seq-negative.txt" n.txt
    "$FIXTURE" data n.txt n.data || fail "fixture"
    compare "negative times" n.txt n.data 1 1 0 0 0
    grep -q '^33.3333 \[1\]$' got.txt || fail "<(a)>: $(grep ' \[1\]$' got.txt)"
    compare "negative times, slide 1, select a" n.txt n.data 1 1 0 1 1 1
    # The statistics section still counts every occurrence.
    grep -q 'Number of Items = 3' out.txt || fail "statistics: $(grep 'Number of Items' out.txt)"
}

run_case "$1"
