#!/usr/bin/env bash
# End-to-end cases of zyrassoc -seq on binary input: seq_e2e.sh CASE
# Needs ZYR_BIN_DIR (the program) and ZYR_BUILD_DIR (the fixture tool).
# Entries are compared as a sorted set of "support pattern" lines.
set -uo pipefail

ZYRASSOC="$ZYR_BIN_DIR/zyrassoc"
FIXTURE="$ZYR_BUILD_DIR/tests/zyrassoc_fixture"
. "$(dirname "${BASH_SOURCE[0]}")/test_frame.sh"

# The entries of both sections: support, then the items; groups and
# statistics columns dropped.
entries() {
    grep -E '^ +[0-9]+ +[0-9.]+ ' | sed -E 's/^ +[0-9]+ +([0-9.]+) +[-0-9.]+ +[-0-9.]+ +/\1 /; s/ +$//' | LC_ALL=C sort
}

# check NAME EXPECTED ARGS...: the run succeeds and gives exactly the entries.
check() {
    local name=$1 want=$2
    shift 2
    "$ZYRASSOC" "$@" >out.txt 2>err.txt
    local rc=$?
    [[ $rc -eq 0 ]] || fail "$name: exit $rc: $(cat err.txt)"
    local got
    got=$(entries <out.txt)
    want=$(printf '%s\n' "$want" | LC_ALL=C sort)
    [[ "$got" == "$want" ]] || fail "$name:"$'\n'"$got"$'\n'"expected"$'\n'"$want"
}

# Customer, time, items; a = 1, b = 2, c = 3, d = 4. c6's a and b share a
# time in two transactions and so form one itemset.
constraints_fixture() {
    cat >t.txt <<'DATA'
1 1 1 2
1 2 3
1 4 4
1 4 1
2 1 1
2 3 2 3
2 5 4
3 2 1 3
3 3 2
3 6 4
3 7 1
4 1 2
4 2 1
4 3 3 4
5 1 1 2 3
5 8 4
6 3 1
6 3 2
6 4 3
DATA
    "$FIXTURE" data t.txt t.data || fail "fixture"
}

# Supports of 6 customers: 3 = 50%, 4 = 66.6667%, 5 = 83.3333%, 6 = 100%.
SETS='100.0000 [1]
50.0000 [1] [2]
100.0000 [2]
100.0000 [3]
83.3333 [4]'
SLIDE_SETS='100.0000 [1]
83.3333 [1] [2]
83.3333 [1] [3]
50.0000 [1] [4]
66.6667 [1] [2] [3]
100.0000 [2]
83.3333 [2] [3]
100.0000 [3]
83.3333 [4]'

case_time_constraints() {
    constraints_fixture
    check defaults "$SETS
66.6667 << [1] >>   << [3] >>
83.3333 << [1] >>   << [4] >>
50.0000 << [2] >>   << [1] >>
50.0000 << [2] >>   << [3] >>
83.3333 << [2] >>   << [4] >>
66.6667 << [3] >>   << [4] >>" -data t.data -seq -supcnt 3 -lit
    check mingap "$SETS
66.6667 << [1] >>   << [4] >>
83.3333 << [2] >>   << [4] >>
66.6667 << [3] >>   << [4] >>" -data t.data -seq -supcnt 3 -lit -mingap 2
    check maxgap "$SETS
66.6667 << [1] >>   << [3] >>
50.0000 << [2] >>   << [3] >>
66.6667 << [2] >>   << [4] >>" -data t.data -seq -supcnt 3 -lit -maxgap 3
    check slide "$SLIDE_SETS
50.0000 << [1] [2] [3] >>   << [4] >>
50.0000 << [1] [2] >>   << [3] >>
66.6667 << [1] [2] >>   << [4] >>
50.0000 << [1] [3] >>   << [4] >>
66.6667 << [1] >>   << [3] >>
83.3333 << [1] >>   << [4] >>
66.6667 << [2] [3] >>   << [4] >>
50.0000 << [2] >>   << [1] [4] >>
50.0000 << [2] >>   << [1] >>
50.0000 << [2] >>   << [3] >>
83.3333 << [2] >>   << [4] >>
66.6667 << [3] >>   << [4] >>" -data t.data -seq -supcnt 3 -lit -slide 1
    check all "$SLIDE_SETS
66.6667 << [2] >>   << [4] >>" -data t.data -seq -supcnt 3 -lit -mingap 2 -maxgap 3 -slide 1
    # The interest factor 3 against the patterns one item shorter: with
    # 6 * 6 / 19 expected, a support below 5 is inside the band; with
    # 6 * 5 / 19, below 4.
    check interest "100.0000 [1]
100.0000 [2]
100.0000 [3]
83.3333 [4]
83.3333 << [1] >>   << [4] >>
83.3333 << [2] >>   << [4] >>
66.6667 << [3] >>   << [4] >>" -data t.data -seq -supcnt 3 -lit -interest 3
}

case_passes() {
    constraints_fixture
    # Pass 1 alone finds the single items only.
    check maxpasses1 "100.0000 [1]
100.0000 [2]
100.0000 [3]
83.3333 [4]" -data t.data -seq -supcnt 3 -lit -maxpasses 1
    grep -q '^0 sequences:' out.txt || fail "maxpasses1: sequences reported"
    # No large item: both sections empty.
    check none "" -data t.data -seq -supcnt 7 -lit
    grep -q '^0 sequences:' out.txt || fail "none: no empty sequences section"
    # Passes 1 and 2 alone: no sequence of three items.
    check maxpasses2 "$SETS
66.6667 << [1] >>   << [3] >>
83.3333 << [1] >>   << [4] >>
50.0000 << [2] >>   << [1] >>
50.0000 << [2] >>   << [3] >>
83.3333 << [2] >>   << [4] >>
66.6667 << [3] >>   << [4] >>" -data t.data -seq -supcnt 3 -lit -maxpasses 2
    # The pair matrices of the second pass in row blocks: the same result
    # at the smallest budget (in steps of 64 bytes) that holds one row,
    # which leaves room for a few rows only; below it the run ends (8010).
    "$ZYRASSOC" -data t.data -seq -supcnt 3 -lit -maxpasses 2 >full.txt 2>/dev/null
    local bytes small=""
    for ((bytes = 1024; bytes <= 65536; bytes += 64)); do
        small=$(awk -v b=$bytes 'BEGIN { printf "%.9f", b / 1048576 }')
        "$ZYRASSOC" -data t.data -seq -supcnt 3 -lit -maxpasses 2 -mem "$small" >small.txt \
            2>err.txt && break
        grep -q '^8010 ' err.txt || fail "small memory $bytes: $(cat err.txt)"
        small=""
    done
    [[ -n "$small" ]] || fail "small memory: no budget up to 64 KiB holds a row"
    [[ "$(entries <full.txt)" == "$(entries <small.txt)" ]] || fail "small memory: other result"
    "$ZYRASSOC" -data t.data -seq -supcnt 3 -lit -mem 0.00001 >out.txt 2>err.txt
    local rc=$?
    [[ $rc -eq 255 ]] || fail "no room for a row: exit $rc"
    grep -q '^8010 ' err.txt || fail "no room for a row: no 8010"
    # The timing block follows the listings in sequence mode too.
    "$ZYRASSOC" -data t.data -seq -supcnt 3 -lit -time >out.txt 2>err.txt || fail "-time: exit $?"
    sed -n '/-- Sequences --/,$p' out.txt | grep -q '^--------------- Timings ---------------$' ||
        fail "-time: no timings after the sequences"
    # Below the reserve pass 3 cannot be counted: warning 8012, and the
    # patterns of passes 1 and 2 are still reported.
    "$ZYRASSOC" -data t.data -seq -supcnt 3 -lit -slide 1 -mem 0.05 >out.txt 2>err.txt ||
        fail "memory out: exit $?"
    grep -q '^8012 ' err.txt || fail "memory out: no 8012"
    [[ $(grep -c '<<' out.txt) -eq 6 ]] || fail "memory out: not the 2-sequences"
    grep -q '^ .*\[1\] \[2\] \[3\] $' out.txt && fail "memory out: a 3-itemset reported"
}

# A taxonomy: items 1 and 2 under the category 9. Only the category's
# pattern is large; an item and its ancestor never form an itemset. The
# report lines of the prunings come before the listings, interest first.
case_taxonomy() {
    printf '1 1 1\n1 2 3\n2 1 2\n2 2 3\n3 1 1\n3 2 2\n' >x.txt
    printf '1 9\n2 9\n' >xt.txt
    "$FIXTURE" data x.txt x.data && "$FIXTURE" tax xt.txt x.tax || fail "fixture"
    check taxonomy "66.6667 [1]
66.6667 [2]
66.6667 [3]
100.0000 [9]
66.6667 << [9] >>   << [3] >>" -data x.data -tax x.tax -seq -supcnt 2 -lit
    check "no taxonomy" "66.6667 [1]
66.6667 [2]
66.6667 [3]" -data x.data -seq -supcnt 2 -lit
    check "taxonomy prunings" "66.6667 [1]
66.6667 [2]
66.6667 [3]
100.0000 [9]
66.6667 << [9] >>   << [3] >>" -data x.data -tax x.tax -seq -supcnt 2 -lit -interest 2 -pvalue 1 -lift 1
    local reports
    reports=$(sed -n '/^Support:/,/-- Itemsets --/p' out.txt | grep 'pruned')
    [[ "$reports" == "Taxonomy based interest measure pruned 0 sequences.
P-value measure pruned 0 Sequences
Lift measure pruned 0 Sequences" ]] || fail "report lines:"$'\n'"$reports"
}

# Item constraints on the fixture of the time constraints (d = 4): mode 1
# keeps the sequences with d, counted again under the maximum gap; mode 2
# those without d, d itself included; mode 3 those with a and d, whose itemsets only the extra
# pass counts, for the expected supports.
case_items() {
    constraints_fixture
    printf 'NumTerms 1\nor 1 x item 0 "4"\n' >m1.items
    printf 'not NumTerms 1\nor 1 x item 0 "4"\n' >m2.items
    printf 'NumTerms 1\nor 2 x item 0 "1" x item 0 "4"\n' >m3.items
    local SINGLES='100.0000 [1]
100.0000 [2]
100.0000 [3]
83.3333 [4]'
    check mode1 "$SINGLES
83.3333 << [1] >>   << [4] >>
83.3333 << [2] >>   << [4] >>
66.6667 << [3] >>   << [4] >>" -data t.data -seq -supcnt 3 -lit -items m1.items
    check "mode1 maxgap" "$SINGLES
66.6667 << [2] >>   << [4] >>" -data t.data -seq -supcnt 3 -lit -items m1.items -maxgap 3
    check mode2 "100.0000 [1]
100.0000 [2]
100.0000 [3]
50.0000 [1] [2]
66.6667 << [1] >>   << [3] >>
50.0000 << [2] >>   << [1] >>
50.0000 << [2] >>   << [3] >>" -data t.data -seq -supcnt 3 -lit -items m2.items
    check mode3 "83.3333 << [1] >>   << [4] >>" -data t.data -seq -supcnt 3 -lit -items m3.items
    grep -q '   3.00  << \[1\] >>   << \[4\] >>$' out.txt || fail "mode3: lift of <(1)(4)>"
}

# Five customers of two or three transactions: the patterns that a
# generalized-sequential-patterns search finds at support 2 (37 in all).
case_gsp() {
    cat >g.txt <<'DATA'
1 1 1 4
1 2 2 5
1 3 3 4
2 1 1 5
2 2 2 4
2 3 3 6
3 1 2 4
3 2 1 4
3 3 3 5
4 1 1 4
4 2 3 5
4 3 2 6
5 1 2 5
5 2 1 4
DATA
    "$FIXTURE" data g.txt g.data || fail "fixture"
    check gsp "100.0000 [1]
80.0000 [1] [4]
100.0000 [2]
40.0000 [2] [4]
40.0000 [2] [5]
80.0000 [3]
40.0000 [3] [5]
100.0000 [4]
100.0000 [5]
40.0000 [6]
60.0000 << [1] >>   << [2] >>
40.0000 << [2] [4] >>   << [3] >>
40.0000 << [2] [5] >>   << [4] >>
40.0000 << [4] >>   << [2] >>
80.0000 << [4] >>   << [3] >>
60.0000 << [2] >>   << [4] >>
40.0000 << [4] >>   << [3] [5] >>
60.0000 << [4] >>   << [5] >>
40.0000 << [4] >>   << [6] >>
40.0000 << [5] >>   << [2] >>
40.0000 << [5] >>   << [3] >>
40.0000 << [4] >>   << [4] >>
60.0000 << [5] >>   << [4] >>
60.0000 << [2] >>   << [3] >>
40.0000 << [2] >>   << [1] >>
40.0000 << [1] >>   << [2] >>   << [3] >>
80.0000 << [1] >>   << [3] >>
40.0000 << [1] >>   << [3] [5] >>
40.0000 << [1] >>   << [4] >>
40.0000 << [2] >>   << [1] [4] >>
40.0000 << [1] [4] >>   << [2] >>
60.0000 << [1] [4] >>   << [5] >>
40.0000 << [1] [4] >>   << [3] [5] >>
60.0000 << [1] >>   << [5] >>
40.0000 << [1] >>   << [6] >>
60.0000 << [1] [4] >>   << [3] >>
40.0000 << [5] >>   << [6] >>" -data g.data -seq -supcnt 2 -lit
}

run_case "$1"
