#!/usr/bin/env bash
# End-to-end cases of the mining of zyrassoc on generated baskets, checked
# against an exhaustive enumeration and against its own unconstrained runs:
#   assoc_mining.sh CASE
# Needs ZYR_BIN_DIR (the program and the catalogue) and ZYR_BUILD_DIR (the
# fixture, generator and enumeration tools).
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/assoc_baskets.sh"

ZYRASSOC="$ZYR_BIN_DIR/zyrassoc"
TOOLS="$ZYR_BUILD_DIR/tests"
NORMALIZE="$ZYR_SOURCE_DIR/tests/assoc/peer/normalize.awk"
. "$(dirname "${BASH_SOURCE[0]}")/test_frame.sh"

# Generated baskets: gen NAME SEED BASKETS ITEMS
gen() {
    "$TOOLS/zyr_baskets" "$2" "$3" "$4" >"$1.txt" && "$TOOLS/zyrassoc_fixture" data "$1.txt" "$1.data" ||
        fail "generating $1"
}

# The normalised itemsets (I) and rules (R) of a result file.
norm() {
    awk -v mode=ours -f "$NORMALIZE" "$1" | grep -v '^L ' | LC_ALL=C sort
}

# Only itemsets up to length k.
upto() {
    awk -v k="$1" '$1 != "I" || split($3, a, "|") <= k'
}

# mine NAME OUT ARGS...: runs zyrassoc on NAME.data; the exit code must be 0.
mine() {
    local name=$1 out=$2
    shift 2
    "$ZYRASSOC" -data "$name.data" "$@" -out "$out" >"$out.stdout" 2>"$out.err" ||
        fail "zyrassoc -data $name.data $*: exit $?: $(head -3 "$out.err")"
}

same() { # LABEL EXPECTED ACTUAL
    if ! diff -q "$2" "$3" >/dev/null; then
        fail "$1: $(diff "$2" "$3" | head -6 | tr '\n' ' ')"
    fi
}

case_brute_force() {
    gen g 7 3000 40
    "$TOOLS/zyrassoc_brute" g.txt 90 >brute.n
    for opts in "" "-merge 0" "-hashfilter 1" "-hashfilter 10" "-filter 0"; do
        # shellcheck disable=SC2086
        mine g r.txt -supcnt 90 -conf 100 -lit $opts
        norm r.txt | grep '^I ' >r.n
        same "itemsets with '$opts'" brute.n r.n
    done
    mine g r.txt -supcnt 90 -conf 100 -lit -maxpasses 2
    norm r.txt | grep '^I ' >r.n
    upto 2 <brute.n >brute2.n
    same "itemsets with -maxpasses 2" brute2.n r.n
    mine g r.txt -supcnt 90 -conf 100 -lit -maxpasses 1
    norm r.txt | grep '^I ' >r.n
    upto 1 <brute.n >brute1.n
    same "itemsets with -maxpasses 1" brute1.n r.n
    [[ $(grep -c . r.txt.err) -eq 0 ]] || fail "-maxpasses 1 wrote to the error stream"
    # 0 or less sets no limit, as max-rule-size does in the parameter file.
    for passes in 0 -1; do
        mine g r.txt -supcnt 90 -conf 100 -lit -maxpasses $passes
        norm r.txt | grep '^I ' >r.n
        same "itemsets with -maxpasses $passes" brute.n r.n
    done
}

# Budgets near the smallest that mines everything: candidate generation
# stops for memory and goes on in further batches, or the mining stops with
# warning 8012 and reports the lengths up to the pass it names.
case_memory() {
    gen h 11 4000 120
    "$TOOLS/zyrassoc_brute" h.txt 40 >brute.n
    local complete=0 stopped=0
    for mem in 0.2 0.17 0.15 0.13 0.1 0.08; do
        mine h r.txt -supcnt 40 -conf 100 -lit -mem $mem
        norm r.txt | grep '^I ' >r.n
        if grep -q '^8012 ' r.txt.err; then
            local k
            k=$(sed -n 's/^8012 (W) Kernel: .*after pass \([0-9]*\).*$/\1/p' r.txt.err)
            [[ -n "$k" ]] || fail "-mem $mem: 8012 without its pass: $(cat r.txt.err)"
            grep -qx 'apriori_litemsets: Not enough memory left!!!' r.txt.err ||
                fail "-mem $mem: no memory line on the error stream"
            upto "$k" <brute.n >brutek.n
            same "itemsets with -mem $mem up to length $k" brutek.n r.n
            stopped=$((stopped + 1))
        else
            same "itemsets with -mem $mem" brute.n r.n
            complete=$((complete + 1))
        fi
    done
    [[ $complete -gt 0 && $stopped -gt 0 ]] || fail "the budgets did not cover both outcomes"
    "$ZYRASSOC" -data h.data -supcnt 40 -mem 0.01 -conf 100 -out r.txt >/dev/null 2>err.txt
    [[ $? -eq 255 ]] && grep -q '^8010 ' err.txt || fail "no second-pass row fits: $(cat err.txt)"
}

case_taxonomy() {
    gen t 5 2500 30
    # Items 1..30 under six categories 101..106, those under 110 and 111.
    for i in $(seq 1 30); do echo "$i $((101 + i % 6))"; done >tax.txt
    for c in 101 102 103; do echo "$c 110"; done >>tax.txt
    for c in 104 105 106; do echo "$c 111"; done >>tax.txt
    "$TOOLS/zyrassoc_fixture" tax tax.txt t.tax || fail "taxonomy fixture"
    "$TOOLS/zyrassoc_brute" t.txt 120 --tax tax.txt >brute.n
    mine t r.txt -tax t.tax -supcnt 120 -conf 100 -lit
    norm r.txt | grep '^I ' >r.n
    same "taxonomy itemsets" brute.n r.n
    grep -q '|10[1-6]$\||10[1-6]|' r.n || fail "no category in the itemsets"
    "$TOOLS/zyrassoc_brute" t.txt 120 --tax tax.txt --noanc >brute.n
    mine t r.txt -tax t.tax -supcnt 120 -conf 100 -lit -noanc
    norm r.txt | grep '^I ' >r.n
    same "taxonomy itemsets with -noanc" brute.n r.n
}

# keep SELECTED MODE: the lines of the normalised run that mode keeps:
# 1 itemsets and rules holding a selected item; 2 what holds no selected
# item; 3 what holds every selected item.
keep() {
    awk -v sel="$1" -v mode="$2" '
        BEGIN { n = split(sel, s, ","); for (i = 1; i <= n; i++) want[s[i]] = 1 }
        { line = $0; sub(/ [0-9.]+$/, "", line); items = ($1 == "I") ? $3 : line
          gsub(/^R [0-9]+ /, "", items); gsub(/ => /, "|", items)
          if ($1 == "I") items = $3
          m = split(items, a, "|"); hit = 0
          for (i = 1; i <= m; i++) if (a[i] in want) hit++
          if (mode == 1 && hit > 0) print
          if (mode == 2 && hit == 0) print
          if (mode == 3 && hit == n) print }'
}

case_constraints() {
    gen c 3 3000 25
    mine c all.txt -supcnt 60 -conf 40 -lit
    norm all.txt >all.n
    printf 'NumTerms 2\nor 1 x item 0 "3"\nor 1 x item 0 "5"\n' >mode1.items
    printf 'not NumTerms 1\nor 1 x item 0 "3"\n' >mode2.items
    printf 'NumTerms 1\nor 2 x item 0 "1" x item 0 "2"\n' >mode3.items
    local sel
    for mode in 1 2 3; do
        case $mode in 1) sel=3,5 ;; 2) sel=3 ;; 3) sel=1,2 ;; esac
        mine c r.txt -supcnt 60 -conf 40 -lit -items mode$mode.items
        norm r.txt >r.n
        keep "$sel" "$mode" <all.n >want.n
        same "item constraints, mode $mode" want.n r.n
        [[ -s r.n ]] || fail "mode $mode found nothing"
    done
    # The hash filter's second pass keeps the excluded item out as well.
    mine c r.txt -supcnt 60 -conf 40 -lit -items mode2.items -hashfilter 10
    norm r.txt >r.n
    keep 3 2 <all.n >want.n
    same "item constraints, mode 2, hash filter" want.n r.n
    local bad
    for bad in 'or 1 x item 0 "3"' 'NumTerms 1 and 1 x item 0 "3"' 'NumTerms -1' \
        'NumTerms 2 or 1 x item 0 "3"' 'NumTerms 1 or 1 x item 0 "3' \
        'NumTerms 1 or 1 xxxx item 0 "3"' 'NumTerms 1 or 1 x ancestor 0 "3"'; do
        printf '%s\n' "$bad" >bad.items
        "$ZYRASSOC" -data c.data -supcnt 60 -conf 40 -items bad.items -out r.txt >/dev/null 2>err.txt
        local rc=$?
        [[ $rc -eq 255 ]] && grep -q '^Malformed item constraint file: ' err.txt &&
            grep -q '^8046 ' err.txt || fail "malformed file '$bad': exit $rc, $(cat err.txt)"
    done
    "$ZYRASSOC" -data c.data -supcnt 60 -items missing.items >/dev/null 2>err.txt
    [[ $? -eq 255 ]] && grep -q '^Error opening item constraint file$' err.txt ||
        fail "missing constraint file"
}

case_exact() {
    {
        for i in $(seq 1 5); do echo "$i $i 1 2 3"; done
        for i in $(seq 6 8); do echo "$i $i 1 2"; done
        for i in $(seq 9 10); do echo "$i $i 2 3"; done
        echo "11 11 4"
    } >x.txt
    "$TOOLS/zyrassoc_fixture" data x.txt x.data
    mine x r.txt -supcnt 3 -exact -conf 50 -time
    norm r.txt >r.n
    printf 'I 3 1|2\nI 5 1|2|3\n' >want.n
    same "exact itemsets" want.n r.n
    grep -q -- '-- Rules --\|Timings' r.txt && fail "-exact wrote rules or timings"
}

case_negative() {
    gen n 9 2000 20
    mine n pos.txt -supcnt 40 -conf 30 -lit
    mine n neg.txt -supcnt 40 -conf 30 -lit -neg
    norm pos.txt | grep '^I ' >pos.n
    norm neg.txt | grep '^I ' >neg.n
    same "-neg itemsets are the large ones" pos.n neg.n
    norm neg.txt | grep '^R ' | awk '{ print $2 }' >/dev/null
}

case_pvalue() {
    gen p 13 2000 20
    mine p all.txt -supcnt 40 -conf 20 -lit
    mine p r.txt -supcnt 40 -conf 20 -lit -pvalue 5
    # Entry lines: the p-value column of itemsets (4th field with the
    # support percentage) and of rules (4th field after the confidence).
    awk '/-- Itemsets --/ { s = "I" } /-- Rules --/ { s = "R" } /^-+$/ { s = "" }
         s == "I" && /\[/ && gsub(/\]/, "]") >= 2 && $3 < 5 { print "itemset " $0 }
         s == "R" && /\[/ && $4 < 5 { print "rule " $0 }' r.txt >low.txt
    [[ ! -s low.txt ]] || fail "-pvalue 5 kept: $(head -2 low.txt)"
    awk '/-- Rules --/ { s = "R" } /^-+$/ { s = "" } s == "R" && /\[/ && $4 < 5' all.txt >alllow.txt
    [[ -s alllow.txt ]] || fail "the run without -pvalue has no rule below 5"
}

case_auto_support() {
    gen a 17 30000 60
    mine a r.txt -sup -1 -conf 50 -lit
    grep -q '^Support:  Minimum = ' r.txt || fail "-sup -1 support line"
    mine a r.txt -supcnt 300 -conf -1
    local n
    n=$(sed -n 's/^\([0-9]*\) rules:$/\1/p' r.txt)
    [[ -n "$n" ]] || fail "-conf -1 wrote no rules section"
}

# Sequential patterns with the automatic support: customers of four
# transactions through a parameter file (customer in columns 22-31, the
# basket number as a simpleInteger time), so that the search's trace lines
# reach the trace file.
case_seq_auto_support() {
    "$TOOLS/zyr_baskets" 5 6000 40 1500 >q.txt || fail "generating q"
    awk '{ for (i = 3; i <= NF; i++) printf "%-10d %-9s %-10d\n", $2, $i, $1 }' q.txt >q.flat
    baskets_par q "$WORK/q.res"
    sed -i -e 's/^recllen 20$/recllen 32/' -e 's/^datafields 2$/datafields 3/' \
        -e '/^cat single 1 12 20$/a C\ncat single 1 22 31' \
        -e 's/^sequential-patterns 0$/sequential-patterns 1/' \
        -e '/^taxonomy-paths 0$/a customer-id-field C' \
        -e '/^item-id-field I$/a time-format simpleInteger' q.par
    "$ZYRASSOC" -par q.par -sup -1 -lift 0.01 >q.out 2>q.stderr ||
        fail "-seq -sup -1: exit $?: $(cat q.stderr q.err 2>/dev/null | head -3)"
    grep -qxF 'sequential-patterns 1' q.par || fail "parameter file not in sequence mode"
    local trc
    trc=$(sed -n 's/^2099 (T) Kernel: //p' q.trc)
    grep -qxF '/*---------------------------- Find Support ---------------------------------' <<<"$trc" ||
        fail "no search opening line"
    grep -q '^Number of Itemsets' <<<"$trc" && fail "the search counted itemsets"
    local last count pct
    last=$(sed -n 's/^Number of Sequences = //p' <<<"$trc" | tail -1)
    [[ -n "$last" && $last -ge 500 && $last -le 1500 ]] ||
        fail "last sample count not in 500..1500: '$last'"
    # Percentages of the customers; the sample is the whole data here, so the
    # run keeps the search's last count.
    read -r count pct < <(sed -n 's/^Minimum Support = \([0-9]*\), (\([0-9.]*\)%)$/\1 \2/p' <<<"$trc" | tail -1)
    [[ -n "$count" ]] || fail "no Minimum Support trace"
    [[ "$pct" == "$(awk -v c="$count" 'BEGIN { printf "%f", 100 * c / 1500 }')" ]] ||
        fail "support percentage $pct is not of the 1500 customers"
    grep -q "^Support:  Minimum = $count = [0-9.]*%,  Maximum = 1500 = 100%$" q.res ||
        fail "support line: $(grep '^Support:' q.res)"
    grep -q '^[0-9]* sequences:$' q.res || fail "no sequences section"
    # The report line of the lift pruning once, after the thresholds: the
    # search's sample runs write none.
    [[ $(grep -c '^Lift measure pruned ' q.res) -eq 1 ]] || fail "lift report lines: $(grep -c 'Lift measure' q.res)"
    awk '/^Support:/ { s = NR } /^Lift measure pruned / { l = NR } END { exit !(s && l > s) }' q.res ||
        fail "the lift report line is not after the thresholds"
    [[ $(grep -c '^Number of Customers = 1500$' q.res) -eq 1 ]] || fail "statistics lines"
}

# The generated baskets as (basket, item) records of a flat file and a
# parameter file over it: par NAME EXTRA-LINES
par() {
    baskets_flat "$1"
    baskets_par "$1" "$WORK/$1.res" "$2"
}

case_parameter_file() {
    gen k 4 1500 20
    par k ""
    "$ZYRASSOC" -par k.par -supcnt 45 -conf 40 -multi -prgrp >k.out 2>k.stderr ||
        fail "-par run: exit $?: $(cat k.stderr k.err 2>/dev/null | head -3)"
    mine k bin.txt -supcnt 45 -conf 40 -multi -lit
    norm bin.txt >bin.n
    norm k.res >k.n
    same "-par against the binary run" bin.n k.n
    [[ -s k.n ]] || fail "the -par run found nothing"
    grep -q '^2099 (T) Kernel: Number of Large Itemsets = [1-9]' k.trc || fail "itemset count trace"
    grep -q '^2099 (T) Kernel: Number of Rules = [1-9]' k.trc || fail "rule count trace"
    grep -q '^2099 (T) Kernel: Parameter File Options: -lit -out ' k.trc || fail "options trace"
    grep -q '^2099 (T) Kernel: Number of multi-item groups is [0-9]* with average size of ' k.trc ||
        fail "group lines"
    grep -q '^2099 (T) Kernel: >>> ACTUAL MULTI-ITEM PARTITIONS <<<$' k.trc || fail "-prgrp lines"
    # The pass table with the time columns masked.
    sed -n 's/^2099 (T) Kernel: //p' k.trc |
        awk '/^Pass  CPU/ { on = 1; print; next } on && /^Num\./ { print; next }
             on && /^( \.|[ 0-9][0-9])  / { print substr($0, 1, 4) "xxxxxx xxxxxx" substr($0, 18); next }
             on { on = 0 }' >passes.txt
    if ! diff "$ZYR_SOURCE_DIR/tests/assoc/passes-k.golden" passes.txt >passes.diff; then
        fail "pass table: $(head -8 passes.diff)"
    fi

    # Item constraints of the parameter file: each names an item or its
    # descendants; one item is mode 1, as the file form with one term.
    par k "item-constraints + 2
conjunctions 1
equal 3
conjunctions 1
equal 5"
    "$ZYRASSOC" -par k.par -supcnt 45 -conf 40 -multi >/dev/null 2>k.stderr ||
        fail "-par run with constraints: $(cat k.stderr)"
    printf 'NumTerms 2\nor 1 x item 0 "3"\nor 1 x item 0 "5"\n' >k.items
    mine k binc.txt -supcnt 45 -conf 40 -multi -lit -items k.items
    norm binc.txt >binc.n
    norm k.res >kc.n
    same "-par constraints against -items" binc.n kc.n
    grep -q '^2099 (T) Kernel: Constraints cover 2 items$' k.trc || fail "constraint cover trace"
}

# The demo's run of the shipped baskets, with its files moved here: the
# result text on standard output ends with the rules section.
case_demo_sample() {
    mkdir -p build/demo
    sed "s|^examples/|$ZYR_SOURCE_DIR/examples/|" "$ZYR_SOURCE_DIR/examples/assoc/baskets.par" >demo.par
    "$ZYRASSOC" -par demo.par -stdout >demo.out 2>demo.err || fail "demo run: exit $?: $(cat demo.err)"
    [[ "$(tail -1 demo.out)" == "---------------------------------------------------------------------------" ]] ||
        fail "the demo does not end with the rules section"
    grep -q '^[0-9][0-9]* rules:$' demo.out || fail "no rule count line"
    grep -q '   ==>   \[' demo.out || fail "no rule"
    [[ ! -s demo.err ]] || fail "demo error stream: $(cat demo.err)"
}

run_case "$1"
