#!/usr/bin/env bash
# End-to-end cases of zyrassoc on binary input: assoc_e2e.sh CASE
# Needs ZYR_BIN_DIR (the program), ZYR_BUILD_DIR (the fixture tool) and
# ZYR_SOURCE_DIR (the committed fixtures).
set -uo pipefail

ZYRASSOC="$ZYR_BIN_DIR/zyrassoc"
FIXTURE="$ZYR_BUILD_DIR/tests/zyrassoc_fixture"
HERE="$ZYR_SOURCE_DIR/tests/assoc"
. "$(dirname "${BASH_SOURCE[0]}")/test_frame.sh"

# Message lines of the error stream reduced to their numbers, so that the
# comparison does not depend on the catalogue's wording.
numbers_only() {
    sed -E 's/^([0-9]{4}) \((I|W|E|S)\) Kernel: .*$/\1/'
}

# run EXIT EXPECTED-STDERR ARGS...: the exit code and the reduced error
# stream must match.
run() {
    local want_rc=$1 want_err=$2
    shift 2
    "$ZYRASSOC" "$@" >out.txt 2>err.txt
    local rc=$?
    local got
    got=$(numbers_only <err.txt | sed "s|$ZYRASSOC|<argv0>|g")
    if [[ $rc -ne $want_rc ]]; then
        fail "zyrassoc $*: exit $rc, expected $want_rc"
    fi
    if [[ "$got" != "$want_err" ]]; then
        fail "zyrassoc $*: error stream"$'\n'"$got"$'\n'"expected"$'\n'"$want_err"
    fi
}

fixture() { # MODE NAME TEXT: writes NAME from TEXT with the fixture tool
    printf '%s\n' "$3" >"$2.txt"
    "$FIXTURE" "$1" "$2.txt" "$2" || fail "fixture $2"
}

case_fixtures_in_sync() {
    for f in s3; do
        "$FIXTURE" data "$HERE/$f.txt" "$f.data" || fail "fixture tool on $f.txt"
        cmp -s "$f.data" "$HERE/$f.data" || fail "$f.data differs from $f.txt"
    done
}

case_options() {
    local s3="$HERE/s3.data"
    "$ZYRASSOC" -help >out.txt 2>err.txt
    [[ $? -eq 255 ]] || fail "-help exit"
    cmp -s err.txt "$HERE/help.golden" || fail "-help text differs from help.golden"
    "$ZYRASSOC" -secret >out.txt 2>err.txt
    [[ $? -eq 255 ]] || fail "-secret exit"
    cmp -s err.txt "$HERE/secret-serial.golden" || fail "-secret text differs"

    run 0 "Version dated March 10, 1999" -version
    run 255 "Program Version: March 10, 1999
Must specify parameter file (use -par option).
Use -help for a list of options.
8032"
    run 255 "8037" -data x -conf -2
    run 255 "8036" -data x -sup -2
    run 255 "8036" -data x -supcnt -2
    run 255 "8021" -data x -lift 0
    run 255 "8020" -data x -pvalue -1
    run 255 "8022" -data x -conf_level 0
    run 255 "8022" -data x -conf_level 101
    run 255 "8033" -data x -maxgap 0
    run 255 "8034" -data x -mingap 0
    run 255 "8035" -data x -slide -1
    run 254 "8094" -data x -dateFormat ddmmyy
    run 255 "Invalid Option : -bogus
Call <argv0> with -help to see options
8030" -bogus
    run 255 "Invalid Option : -out
Call <argv0> with -help to see options
8030" -data x -out
    run 255 "Invalid Option : -paraOut
Call <argv0> with -help to see options
8030" -paraOut x -data x
    run 255 "Invalid Option : -par_alg
Call <argv0> with -help to see options
8030" -data x -par_alg Count
    run 255 "8038" -data x -mem 0
    run 254 "8036" -data "$s3"
    run 0 "" -data "$s3" -supcnt -1 -slide 0
    run 0 "" -data "$s3" -sup 0 -mem 2048
    grep -qx "Support:  Minimum = 3 = 100%,  Maximum = 3 = 100%" out.txt || fail "-sup 0 count"
    run 0 "" -data "$s3" -sup -1
    # A parameter file that cannot be opened: the kernel reader's message.
    "$ZYRASSOC" -par f.par -supcnt 2 >out.txt 2>err.txt
    [[ $? -eq 254 ]] && grep -q '^2217 (E) ' err.txt || fail "-par of a missing file: $(cat err.txt)"
    grep -qx "f.par" out.txt || fail "parameter file name on standard output"
}

case_binary_result() {
    local expect="ZYR-RESULT-TYPE 0
Program Version: March 10, 1999
Output File Version: 2.0

Number of Customers = 2
Number of Transactions = 3
Number of Items = 3 (1 large)
Items per Transaction : Maximum = 2, Average = 1.66667
Transactions per Customer : Maximum = 2, Average = 1.5

Support:  Minimum = 2 = 66.6667%,  Maximum = 3 = 100%
"
    run 0 "" -data "$HERE/s3.data" -supcnt 2 -out r.txt
    [[ "$(cat r.txt; echo x)" == "$expect"$'\n'"x" ]] || fail "r.txt:"$'\n'"$(cat r.txt)"
    [[ ! -s out.txt ]] || fail "result text on standard output with -out"

    run 0 "" -data "$HERE/s3.data" -supcnt 2 -out r.txt -stdout
    [[ "$(cat out.txt; echo x)" == "$expect"$'\n'"x" ]] || fail "-stdout text"

    fixture data late "1 20 1 2
1 21 2
2 35 2 3"
    run 0 "" -data late -supcnt 2 -out late.txt
    grep -A1 '^Transactions per Customer' late.txt | tail -1 |
        grep -qx '/\* Min. Time = 20; Max. Time = 35 \*/' || fail "time range line"

    run 0 "" -data "$HERE/s3.data" -sup 50 -conf 60 -time -out timed.txt
    grep -qx 'Support:  Minimum = 2 = 50%,  Maximum = 3 = 100%' timed.txt || fail "-sup 50 line"
    grep -qx 'Confidence:  Minimum = 60%,  Maximum = 100%' timed.txt || fail "confidence line"
    grep -qx -- '--------------- Timings ---------------' timed.txt || fail "timings block"
    grep -qx '  Timer Name: Total execution time' timed.txt || fail "total timer"

    run 254 "8050
8040" -data "$HERE/s3.data" -supcnt 2 -out no/such/dir/r.txt
}

case_customer_order() {
    fixture data again "1 1 1
2 2 1
1 3 2"
    fixture data back "1 5 1
1 3 2"
    run 255 "8047" -data again -supcnt 1 -cust -out r.txt
    run 255 "8047" -data back -supcnt 1 -seq -out r.txt
    run 0 "" -data again -supcnt 1 -out r.txt
}

case_damaged_files() {
    fixture raw negcount "1 1 -1"
    fixture data negitem "1 1 -1"
    fixture data descending "1 1 3 2"
    fixture raw names_neg "1 -5 z:ab"
    fixture raw names_nozero "1 2 s:ab"
    fixture tax tax_neg "1 -1"
    fixture tax cycle "1 2
2 1"
    fixture raw empty ""
    for f in negcount negitem descending; do
        run 254 "8043" -data "$f" -supcnt 1
    done
    for f in names_neg names_nozero; do
        run 254 "8043" -data "$HERE/s3.data" -names "$f" -supcnt 1
    done
    run 254 "8043" -data "$HERE/s3.data" -tax tax_neg -supcnt 1
    run 255 "8095" -data "$HERE/s3.data" -tax cycle -supcnt 1
    run 254 "8042" -data missing.data -supcnt 1
    run 255 "8049" -data empty -supcnt 1
    run 255 "Unable to open binary names file missing.names
8044" -data "$HERE/s3.data" -names missing.names -supcnt 1
    run 254 "Unable to open binary taxonomy file missing.tax
8045" -data "$HERE/s3.data" -tax missing.tax -supcnt 1
}

case_names_and_taxonomy() {
    fixture names names "1 milk
2 bread
9 beyond"
    fixture tax tax "1 10
2 10"
    run 0 "" -data "$HERE/s3.data" -names names -itemid -tax tax -supcnt 2 -out r.txt
    grep -qx 'Number of Items = 4 (2 large)' r.txt || fail "taxonomy items"
    grep -qx 'Items per Transaction : Maximum = 3, Average = 1.66667' r.txt ||
        fail "raw transaction size"
}

run_case "$1"
