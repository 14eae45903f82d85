#!/usr/bin/env bash
# End-to-end cases of zyrassoc on kernel input (-par): assoc_par.sh CASE
# The trace, status and result files, the conversion of kernel input, the
# taxonomy paths and the name mappings of a parameter file.
# Needs ZYR_BIN_DIR (the program and its catalogue).
set -uo pipefail

ZYRASSOC="$ZYR_BIN_DIR/zyrassoc"
. "$(dirname "${BASH_SOURCE[0]}")/test_frame.sh"

# The four records (customer, transaction id, item) of a line-record file.
printf 'c1   t1   a\nc1   t1   b\nc1   t2   a\nc2   t2   c\n' >four.flat

# A parameter file over a flat file of (customer, transaction id, item)
# columns: par NAME FLAT SEQ NAME-MAPPINGS-HEAD NAME-MAPPINGS-PART
# TAXONOMY-PATHS OPTIONS-LINE EXTRA-PART-LINES. The head holds the name
# mapping tables, the part their references with hierarchy levels.
par() {
    local customer=""
    [[ $3 == 1 ]] && customer="customer-id-field C"
    cat >"$1.par" <<PAR
Version   6.0
TB-Version  6.1.0
settings-name
Kernel input $1
algorithm assoc-seqpat
message-file $1.err
last-message-file $1.lst
trace-file $1.trc
trace-level 1
status-file $1.sts
mining-class-type 1
$7
result-type 1
value-mappings 0
discretizations 0
$4
data-source
Records
datatype UVXFILE
datafiles 1
$2
recllen 20
datafields 3
C
cat single 1 1 2
T
cat single 1 6 7
I
cat single 1 11 16
computed-fields 0
record-filter-disjunctions 0
sequential-patterns $3
$5
$6
$customer
transaction-id-field T
item-id-field I
$8
result-file $1.res
PAR
}

# A table of two categorical columns (cols 1-6 and 8-20) in a parameter
# file: table NAME FILE FIRST SECOND
table() {
    cat <<TAB
$1
datatype UVXFILE
datafiles 1
$2
recllen 20
datafields 2
$3
cat single 1 1 6
$4
cat single 1 8 20
computed-fields 0
record-filter-disjunctions 0
TAB
}

# The result text without the kernel reader's echo of the file name.
result_lines() {
    grep -v '\.par$' "$1"
}

case_four_records() {
    par four four.flat 0 "name-mappings 0" "name-mappings 0" "taxonomy-paths 0" "" ""
    "$ZYRASSOC" -par four.par -supcnt 2 >out.txt 2>err.txt
    local rc=$?
    [[ $rc -eq 0 ]] || fail "-par run: exit $rc: $(cat err.txt)"
    for line in "ZYR-RESULT-TYPE 1" "Number of Transactions = 2" "Number of Items = 3 (1 large)" \
        "Items per Transaction : Maximum = 2, Average = 2" \
        "Support:  Minimum = 2 = 100%,  Maximum = 2 = 100%"; do
        grep -qxF "$line" four.res || fail "result line: $line"
    done
    grep -qxF "2099 (T) Kernel: Command Line: ZYRASSOC  -par four.par -supcnt 2" four.trc ||
        fail "command-line trace: $(grep 'Command Line' four.trc)"
    grep -q '^2099 (T) Kernel: Parameter File Options: -lit ' four.trc ||
        fail "options trace: $(grep 'Parameter File Options' four.trc)"
    # Status file of the last report: the call stack (count, entry), the
    # mining class, phase, iteration, progress, quality id and value, message.
    mapfile -t sts <four.sts
    [[ "${sts[3]:-}" == 8101 && "${sts[5]:-}" == 1 && "${sts[8]:-}" == 8108 ]] ||
        fail "status file phase, progress and message: ${sts[*]:0:9}"

    cp four.res file.res
    "$ZYRASSOC" -par four.par -supcnt 2 -stdout >stdout.txt 2>err.txt ||
        fail "-stdout run: $(cat err.txt)"
    diff <(result_lines stdout.txt) file.res >/dev/null || fail "-stdout text differs from the result file"
    cmp -s four.res file.res || fail "-stdout rewrote the result file"
}

# Fields of a binary record file as readable words: customer, time, n, items.
words() {
    od -An -v -t d4 --endian=big "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

case_convert() {
    par seq four.flat 1 "name-mappings 0" "name-mappings 0" "taxonomy-paths 0" "" \
        "time-format none"
    "$ZYRASSOC" -par seq.par -convert b >/dev/null 2>err.txt || fail "-convert: $(cat err.txt)"
    [[ "$(words b.data)" == "1 1 2 1 2 1 2 1 1 2 3 1 3" ]] || fail "b.data: $(words b.data)"
    [[ "$(od -An -v -c b.names | tr -d ' \n')" == '\0\0\0001\0\0\0002a\0\0\0\0002\0\0\0002b\0\0\0\0003\0\0\0002c\0' ]] ||
        fail "b.names: $(od -An -c b.names)"
    [[ ! -e b.tax ]] || fail "b.tax written without taxonomy paths"
    cp b.data b.keep
    "$ZYRASSOC" -par seq.par -convert b >/dev/null 2>err.txt
    local rc=$?
    [[ $rc -eq 254 ]] || fail "second -convert: exit $rc"
    grep -q '^8048 (E) .*b\.data' seq.err || fail "second -convert message: $(cat seq.err)"
    cmp -s b.data b.keep || fail "the second -convert changed b.data"
}

case_password() {
    par pw four.flat 0 "name-mappings 0" "name-mappings 0" "taxonomy-paths 0" \
        "options 0
-vantra u secret" ""
    "$ZYRASSOC" -par pw.par -supcnt 2 -vantra u secret >out.txt 2>err.txt ||
        fail "-vantra run: $(cat err.txt)"
    if grep -l secret pw.trc pw.sts pw.res pw.err pw.lst out.txt err.txt 2>/dev/null; then
        fail "the password was written"
    fi
    grep -q '^2099 (T) Kernel: Command Line: .*-vantra u xxxxxxxx' pw.trc || fail "masked command line"
    grep -q '^2099 (T) Kernel: Parameter File Options: .*-vantra u xxxxxxxx' pw.trc ||
        fail "masked options: $(grep 'Parameter File Options' pw.trc)"
}

# Taxonomy: a and b are fruit, fruit is food (a second path), the data
# category 1. The run numbers the categories after the data's items; the
# conversion writes the same taxonomy, and the binary run over the three
# converted files gives the same result.
taxonomy_files() {
    printf 'a      fruit\nb      fruit\nx      fruit\n       fruit\nc\n' >tax1.flat
    printf 'fruit  food\n' >tax2.flat
    TAXPATHS="taxonomy-paths 2
$(table Groups tax1.flat CHILD PARENT)
taxonomy-path-fields 2
1 CHILD
2 PARENT
$(table Kinds tax2.flat CHILD PARENT)
taxonomy-path-fields 2
2 CHILD
3 PARENT"
}

case_taxonomy() {
    taxonomy_files
    par tx four.flat 0 "name-mappings 0" "name-mappings 0" "$TAXPATHS" "" ""
    "$ZYRASSOC" -par tx.par -supcnt 2 -conf 50 -stdout >tx.out 2>err.txt ||
        fail "taxonomy run: $(cat err.txt)"
    grep -q '^2099 (T) Kernel: Taxonomy Information:$' tx.trc || fail "taxonomy trace"
    grep -q '^2099 (T) Kernel: Number of leaves = 2$' tx.trc || fail "leaves: $(grep leaves tx.trc)"
    grep -q '^2099 (T) Kernel: Maximum depth = 3$' tx.trc || fail "depth: $(grep depth tx.trc)"
    grep -qxF "Number of Items = 5 (3 large)" tx.out || fail "items with categories: $(grep Items tx.out)"
    grep -q 'food' tx.out && grep -q 'fruit' tx.out || fail "no category in the listing"

    "$ZYRASSOC" -par tx.par -convert b >/dev/null 2>err.txt || fail "-convert with taxonomy: $(cat err.txt)"
    [[ "$(words b.tax)" == "1 4 2 4 4 5" ]] || fail "b.tax: $(words b.tax)"
    "$ZYRASSOC" -data b.data -names b.names -tax b.tax -supcnt 2 -conf 50 -lit >bin.out 2>err.txt ||
        fail "binary run: $(cat err.txt)"
    diff <(sed -n '/^Support:/,$p' bin.out) <(sed -n '/^Support:/,$p' tx.out) >tx.diff ||
        fail "-par taxonomy against the converted files: $(head -6 tx.diff)"

    # Categories on a cycle: 1 -> 2 -> 3 -> 2.
    par cy four.flat 0 "name-mappings 0" "name-mappings 0" "$TAXPATHS
$(table Back tax2.flat CHILD PARENT)
taxonomy-path-fields 2
3 CHILD
2 PARENT" "" ""
    sed -i 's/^taxonomy-paths 2$/taxonomy-paths 3/' cy.par
    "$ZYRASSOC" -par cy.par -supcnt 2 >/dev/null 2>err.txt
    local rc=$?
    [[ $rc -eq 255 ]] && grep -q '^8095 (E) ' cy.err || fail "category cycle: exit $rc: $(cat cy.err)"

    # A taxonomy table that cannot be opened is a file error.
    rm tax1.flat
    "$ZYRASSOC" -par tx.par -supcnt 2 >/dev/null 2>err.txt
    rc=$?
    [[ $rc -eq 254 ]] && grep -q 'tax1\.flat' tx.err || fail "missing taxonomy table: exit $rc: $(cat tx.err)"
}

# Name mappings: descriptions of the data's items (level 1 with the
# taxonomy, -1 without) and of a category (level 2).
case_name_mappings() {
    printf 'a      Apple\nb      Banana   \na      Other\nc         \n' >items.flat
    printf 'fruit  Fruit\n' >kinds.flat
    local head="name-mappings 2
$(table 'Item names : cat' items.flat ARG DESC)
argument-field ARG
description-field DESC
$(table 'Kind names : cat' kinds.flat ARG DESC)
argument-field ARG
description-field DESC"
    par nm four.flat 0 "$head" "name-mappings 1
-1 Item names : cat" "taxonomy-paths 0" "" ""
    "$ZYRASSOC" -par nm.par -supcnt 1 -conf 50 -stdout >nm.out 2>err.txt ||
        fail "name mapping run: $(cat err.txt)"
    # The first record of a wins, Banana loses its trailing blanks, and c,
    # whose description is blanks only, keeps its own text.
    grep -qF '   1   50.0000  100.00        0.00     1.00    .   [Banana]   ==>   [Apple]' nm.out ||
        fail "mapped names: $(cat nm.out)"
    grep -qF '[Apple] [c]' nm.out || fail "an item without a description keeps its text"
    ! grep -q 'Other' nm.out || fail "a later record replaced the first description"

    # With the taxonomy the levels give the categories of the keys.
    taxonomy_files
    par nt four.flat 0 "$head" "name-mappings 2
1 Item names : cat
2 Kind names : cat" "$TAXPATHS" "" ""
    "$ZYRASSOC" -par nt.par -supcnt 2 -conf 50 -stdout >nt.out 2>err.txt ||
        fail "mappings with taxonomy: $(cat err.txt)"
    for entry in '[Apple]' '[Fruit]' '[food]'; do
        grep -qF "1.00  $entry " nt.out || fail "itemset $entry with taxonomy: $(cat nt.out)"
    done

    # -itemid puts the key in front; constraints still find the description.
    par ni four.flat 0 "$head" "name-mappings 1
-1 Item names : cat" "taxonomy-paths 0" "" "item-constraints + 1
conjunctions 1
equal Apple"
    "$ZYRASSOC" -par ni.par -supcnt 1 -conf 50 -itemid -stdout >ni.out 2>err.txt ||
        fail "-itemid run: $(cat err.txt)"
    grep -qF '1.00  [-1@a Apple] [-1@b Banana] ' ni.out || fail "-itemid names: $(cat ni.out)"
    grep -q '^2099 (T) Kernel: Constraints cover 1 items$' ni.trc ||
        fail "constraint by description: $(grep Constraints ni.trc)"

    # A mapping table that cannot be opened ends the run as a file error.
    rm items.flat
    "$ZYRASSOC" -par nm.par -supcnt 1 >/dev/null 2>err.txt
    local rc=$?
    [[ $rc -eq 254 ]] && grep -q '^2099 (T) Kernel: Cannot access name mapping$' nm.trc ||
        fail "missing mapping table: exit $rc: $(tail -2 nm.trc)"
}

# The time-constraint fixture of sequential patterns through a parameter
# file, its times as simpleInteger transaction ids, against the binary run:
# the same sections, although the equal-time transactions of c1 (time 4)
# and c6 (time 3) read as one transaction each.
case_seq_time_constraints() {
    local fixture="$ZYR_BUILD_DIR/tests/zyrassoc_fixture"
    local sections="$ZYR_SOURCE_DIR/tests/assoc/seq_sections.awk"
    # Customer, time, items; a = 1, b = 2, c = 3, d = 4.
    cp "$ZYR_SOURCE_DIR/tests/assoc/seq-time.txt" tc.txt
    printf '1 a\n2 b\n3 c\n4 d\n' >tc.names.txt
    "$fixture" data tc.txt tc.data && "$fixture" names tc.names.txt tc.names || fail "fixture"
    # Customer in columns 1-2, time in 6-7, item in 11.
    awk '{ for (i = 3; i <= NF; i++) printf "c%-4d%-5d%c\n", $1, $2, 96 + $i }' tc.txt >tc.flat
    par tc tc.flat 1 "name-mappings 0" "name-mappings 0" "taxonomy-paths 0" "" \
        "time-format simpleInteger"
    local opts n=0
    for opts in "" "-mingap 2" "-maxgap 3" "-slide 1" "-mingap 2 -maxgap 3 -slide 1"; do
        n=$((n + 1))
        # shellcheck disable=SC2086
        "$ZYRASSOC" -data tc.data -names tc.names -seq -supcnt 3 -lit $opts >bin$n.txt 2>err.txt ||
            fail "binary '$opts': $(cat err.txt)"
        # shellcheck disable=SC2086
        "$ZYRASSOC" -par tc.par -supcnt 3 $opts >/dev/null 2>err.txt ||
            fail "-par '$opts': $(cat err.txt tc.err 2>/dev/null)"
        cp tc.res par$n.txt
        diff <(awk -f "$sections" bin$n.txt | LC_ALL=C sort) \
            <(awk -f "$sections" par$n.txt | LC_ALL=C sort) >sec.diff ||
            fail "-par '$opts' sections: $(head -8 sec.diff)"
        diff <(grep '^Support:' bin$n.txt) <(grep '^Support:' par$n.txt) >/dev/null ||
            fail "-par '$opts' support line: $(grep '^Support:' par$n.txt)"
    done
    # The equal-time transactions are one each through -par, and c6's a and
    # b stay one itemset: <(a)(b)> appears in neither.
    grep -qxF 'Number of Transactions = 19' bin1.txt || fail "binary transactions"
    grep -qxF 'Number of Transactions = 17' par1.txt ||
        fail "-par transactions: $(grep 'Number of Transactions' par1.txt)"
    grep -q '<< \[a\] >>   << \[b\] >>' par1.txt && fail "<(a)(b)> reported"
    [[ $(grep -c '<<' par5.txt) -eq 1 ]] && grep -q '<< \[b\] >>   << \[d\] >>' par5.txt ||
        fail "all constraints: not <(b)(d)> alone: $(grep '<<' par5.txt)"
}

run_case "$1"
