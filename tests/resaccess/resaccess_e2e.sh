#!/usr/bin/env bash
# End-to-end cases of the result access library: resaccess_e2e.sh CASE
# The dump program (which reads through the library only) on the committed
# results and on results that zyrassoc writes through a parameter file,
# compared with the committed dumps and with Weka's committed outputs of
# tests/assoc/peer; the library's links and exports; the installed library
# with the example program.
# Needs ZYR_BIN_DIR (zyrassoc), ZYR_BUILD_DIR (zyrt_resdump, the library)
# and ZYR_SOURCE_DIR; ZYR_RESACCESS_CXXFLAGS are the compiler flags of the
# build, given to the example's compilation as well.
set -uo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DATA="$HERE/data"
PEER="$ZYR_SOURCE_DIR/tests/assoc/peer"
DUMP="$ZYR_BUILD_DIR/tests/zyrt_resdump"
ZYRASSOC="$ZYR_BIN_DIR/zyrassoc"
LIBRARY="$ZYR_BUILD_DIR/lib/libzyrassocres.so"
. "$ZYR_SOURCE_DIR/tests/assoc/test_frame.sh"
. "$ZYR_SOURCE_DIR/tests/assoc/assoc_baskets.sh"

# same WHAT EXPECTED-FILE ACTUAL-FILE
same() {
    if ! diff "$2" "$3" >"$WORK/diff.txt"; then
        fail "$1 differs (< expected, > actual):"
        head -20 "$WORK/diff.txt"
    fi
}

# with_result_type PAR TYPE: the line "result-type TYPE" after the
# mining-class line of the parameter file.
with_result_type() {
    sed -i "s/^mining-class-type 1\$/&\nresult-type $2/" "$1"
}

# The five baskets of the committed fixture run through a parameter file:
# writes $WORK/b5.res.
baskets_result() {
    printf '%s\n' '1 1 bread milk' '2 2 bread diapers beer eggs' '3 3 milk diapers beer cola' \
        '4 4 bread milk diapers beer' '5 5 bread milk diapers cola' >b5.txt
    baskets_flat b5
    baskets_par b5 "$WORK/b5.res" "$(printf 'min-support 60\nmin-confidence 70')"
    with_result_type b5.par 1
    "$ZYRASSOC" -par b5.par >b5.out 2>&1 || { fail "zyrassoc on the five baskets"; cat b5.out; }
}

# stat DUMP NAME: the value of a statistics line of a dump.
stat() {
    sed -n "s/^$2 \\([-+0-9.e]*\\)\$/\\1/p" "$1"
}

case_dump_fixtures() {
    "$DUMP" "$DATA/baskets5.res" >a.dump || fail "dump of baskets5.res"
    same "dump of baskets5.res" "$DATA/baskets5.dump" a.dump
    "$DUMP" "$DATA/baskets5.res" seq >b.dump || fail "dump of baskets5.res opened as patterns"
    same "dump of baskets5.res opened as patterns" "$DATA/baskets5.dump" b.dump
    "$DUMP" "$DATA/seq5.res" seq >c.dump || fail "dump of seq5.res"
    same "dump of seq5.res" "$DATA/seq5.dump" c.dump
    "$DUMP" "$DATA/seq5.res" >d.dump || fail "dump of seq5.res opened as association"
    same "dump of seq5.res opened as association" "$DATA/seq5.dump" d.dump
    "$DUMP" "$WORK/missing.res" >e.dump
    [[ $? -eq 2 && "$(cat e.dump)" == "open -2" ]] || fail "a missing file opens"
}

case_linkage() {
    readelf -d "$LIBRARY" | grep NEEDED >needed.txt || fail "readelf"
    if grep -E 'zyrtrace|zyrkern|zyrapi|mpi' needed.txt; then
        fail "the library links a project library or MPI"
    fi
    nm -DC --defined-only "$LIBRARY" >symbols.txt || fail "nm"
    local n
    n=$(grep -c ' T ZYR' symbols.txt)
    [[ $n -eq 54 ]] || fail "$n interface functions exported, not 54"
    grep -q ' T ZYROpenAssocResult(char\*, void\*\*)$' symbols.txt ||
        fail "ZYROpenAssocResult(char*, void**) is not exported"
    if grep ' [TDBRVW] ' symbols.txt | grep -v ' T ZYR' | grep -v ' [BDR] _'; then
        fail "symbols other than the interface are exported"
    fi
}

case_installed_example() {
    baskets_result
    cmake --install "$ZYR_BUILD_DIR" --prefix "$WORK/inst" --component resaccess >install.log 2>&1 ||
        { fail "install"; cat install.log; return; }
    [[ -f "$WORK/inst/include/ZYRAssocResAccess.h" ]] || fail "the header is not installed"
    # shellcheck disable=SC2086
    g++ -std=c++20 ${ZYR_RESACCESS_CXXFLAGS:-} "$ZYR_SOURCE_DIR/examples/resaccess/listrules.cpp" \
        -I"$WORK/inst/include" -L"$WORK/inst/lib" -lzyrassocres -o listrules >cc.log 2>&1 ||
        { fail "the example does not build"; cat cc.log; return; }
    LD_LIBRARY_PATH="$WORK/inst/lib" ./listrules b5.res >rules.txt 2>&1 || fail "listrules"
    same "the example's rules" "$DATA/baskets5.listrules" rules.txt
    LD_LIBRARY_PATH="$WORK/inst/lib" ldd listrules >ldd.txt 2>&1
    grep -q "$WORK/inst/lib/libzyrassocres.so" ldd.txt ||
        fail "listrules does not run with the installed library"
}

case_program_baskets() {
    baskets_result
    "$DUMP" b5.res >b5.dump || fail "dump of the program's result"
    same "dump of the program's five-basket result" "$DATA/baskets5.dump" b5.dump
}

# Items "[a][b]" of a dump field to "a|b", sorted.
NORMALISE_FUNCTIONS='
function sortjoin(s,    n, a, i, j, t, out) {
    n = 0
    while (match(s, /\[[^]]*\]/)) { a[++n] = substr(s, RSTART + 1, RLENGTH - 2); s = substr(s, RSTART + RLENGTH) }
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    out = ""
    for (i = 1; i <= n; i++) out = out (i > 1 ? sep : "") a[i]
    return out
}'

case_weather_rules() {
    awk -v names=w.names.txt -v data=w.data.txt -v flat=w.flat -f "$PEER/arff2baskets.awk" \
        "$PEER/data/weather.nominal.arff" || fail "preparing the weather data"
    local width
    width=$(awk '{ n = length($0) } n > m { m = n } END { print m + 1 }' w.flat)
    baskets_par w "$WORK/w.res"
    sed -i "s/^recllen 20\$/recllen $width/; s/^cat single 1 12 20\$/cat single 1 12 $width/" w.par
    with_result_type w.par 1
    "$ZYRASSOC" -par w.par -supcnt 3 -conf 50 -multi -mem 1024 >w.out 2>&1 ||
        { fail "zyrassoc on the weather data"; cat w.out; return; }
    "$DUMP" w.res >w.dump || fail "dump of the weather result"
    [[ "$(stat w.dump itemsets)" == 42 ]] || fail "itemsets $(stat w.dump itemsets), not 42"
    [[ "$(stat w.dump rules)" == 54 ]] || fail "rules $(stat w.dump rules), not 54"
    [[ "$(stat w.dump transactions)" == 14 ]] || fail "transactions $(stat w.dump transactions)"
    awk -v s="$(stat w.dump 'minimum support')" \
        'BEGIN { e = 300 / 14; d = (s - e) / e; exit !(d < 1e-6 && d > -1e-6) }' ||
        fail "minimum support $(stat w.dump 'minimum support'), not 300/14"
    [[ "$(grep -c '^itemset ' w.dump)" == 42 && "$(grep -c '^rule ' w.dump)" == 54 ]] ||
        fail "the cursors do not give 42 itemsets and 54 rules"
    # The dump in the form of the committed Weka output.
    LC_ALL=C awk -v sep='|' "$NORMALISE_FUNCTIONS"'
        $1 == "itemset" { print "I " int($2 * 14 / 100 + 0.5) " " sortjoin($0) }
        $1 == "rule" {
            p = index($0, " => ")
            body = sortjoin(substr($0, 1, p)); head = sortjoin(substr($0, p + 4))
            print "R " int($2 * 14 / 100 + 0.5) " " body " => " head " " sprintf("%.2f", $3)
            print "L " body " => " head " " sprintf("%.2f", $5)
        }' w.dump | LC_ALL=C sort >ours.n
    grep -v '^L ' "$PEER/weather-3-50.expected" >peer.ir
    grep -v '^L ' ours.n >ours.ir
    same "itemsets and rules against Weka" peer.ir ours.ir
    grep '^L ' "$PEER/weather-3-50.expected" >peer.l
    grep '^L ' ours.n | awk -v peer=peer.l '
        BEGIN { while ((getline line < peer) > 0) { k = line; sub(/ [^ ]+$/, "", k); v = line; sub(/^.* /, "", v); lift[k] = v } }
        { k = $0; sub(/ [^ ]+$/, "", k); v = $0; sub(/^.* /, "", v)
          if (!(k in lift)) { print "no Weka lift for " k; bad = 1 }
          else if (v - lift[k] > 0.0101 || lift[k] - v > 0.0101) { print "lift " k ": " v ", Weka " lift[k]; bad = 1 } }
        END { exit bad }' || fail "lifts differ from Weka's"
}

case_seq5_patterns() {
    # Each instance is a transaction of the customer of its first attribute,
    # at the next time, as tests/assoc/peer/compare-gsp prepares it.
    awk -F, '/^[ \t]*(%|$)/ { next } tolower($1) ~ /^@data/ { d = 1; next } !d { next }
        { for (i = 1; i <= NF; i++) gsub(/^[ \t]+|[ \t]+$/, "", $i)
          if (!($1 in c)) c[$1] = ++n
          t = ++tm[c[$1]]
          for (i = 2; i <= NF; i++) if ($i != "?") printf "%-10d %-10d %s\n", c[$1], t, $i }' \
        "$PEER/seq5.arff" | sort -n -k1,1 -k2,2 >t.flat
    cat >t.par <<PAR
Version   6.0
TB-Version  6.1.0
settings-name
Sequences of seq5
algorithm assoc-seqpat
message-file $WORK/t.err
last-message-file $WORK/t.lst
trace-file $WORK/t.trc
trace-level 0
status-file $WORK/t.sts
mining-class-type 1
value-mappings 0
discretizations 0
name-mappings 0
data-source
Histories
datatype UVXFILE
datafiles 1
$WORK/t.flat
recllen 24
datafields 3
C
cat single 1 1 10
T
cat single 1 12 21
I
cat single 1 23 23
computed-fields 0
record-filter-disjunctions 0
sequential-patterns 1
name-mappings 0
taxonomy-paths 0
customer-id-field C
transaction-id-field T
item-id-field I
time-format simpleInteger
result-file $WORK/t.res
PAR
    with_result_type t.par 2
    "$ZYRASSOC" -par t.par -seq -supcnt 2 >t.out 2>&1 ||
        { fail "zyrassoc on seq5"; cat t.out; return; }
    "$DUMP" t.res seq >t.dump || fail "dump of the sequence result"
    local name want
    for name in "customers 5" "transactions 14" "minimum support 40" "itemsets 10" \
        "sequences 27"; do
        want=${name##* }
        [[ "$(stat t.dump "${name% *}")" == "$want" ]] ||
            fail "${name% *} $(stat t.dump "${name% *}"), not $want"
    done
    [[ "$(grep -c '^itemset ' t.dump) $(grep -c '^pattern ' t.dump)" == "10 27" ]] ||
        fail "the cursors do not give 10 itemsets and 27 patterns"
    # Itemsets are the patterns of one itemset; all as "<{a,d}{c,e}> count".
    LC_ALL=C awk -v sep=',' "$NORMALISE_FUNCTIONS"'
        $1 == "itemset" { print "<{" sortjoin($0) "}> " int($2 * 5 / 100 + 0.5) }
        $1 == "pattern" {
            out = "<"
            for (i = 6; i <= NF; i++) out = out "{" sortjoin($i) "}"
            print out "> " int($2 * 5 / 100 + 0.5)
        }' t.dump | LC_ALL=C sort >ours.norm
    same "patterns against Weka" "$PEER/seq5-2.expected" ours.norm
    grep -Eq '^pattern 40 [^ ]+ [^ ]+ 2 \[a\]\[d\] (\[c\]\[e\]|\[e\]\[c\])$' t.dump ||
        fail "no pattern of the itemsets a d and c e at 40"
}

run_case "$1"
