#!/bin/bash
# The user's road in local mode, with the association program: a CSV file of
# baskets converted (zyrcsv), loaded as a data object (zyrmbload), given
# association settings by the example client, run by zyrrunner with its
# result exported, and run again without a run to export the saved result.
# Usage: assoc.sh CASE
#   local    the five baskets of baskets.csv, counted by hand;
#   numeric  the same baskets with numeric transaction ids;
#   demo     the demo's 1,000 baskets against the association program run
#            on the shipped parameter file.
CASE=$1
BIN="$ZYR_BIN_DIR"
CLIENT="$ZYR_BUILD_DIR/examples/zyrexample-assoc"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
cd "$T" || exit 1
export ZYR_MNB_DIR=$T ZYR_RES_DIR=$T PATH=$BIN:$PATH LC_ALL=C
unset ZYR_SERVER ZYR_USERID ZYR_PASSWORD ZYR_DESC_FILE ZYR_MNB_NAME ZYR_DATA_TABLE_NAME
fails=0
fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}
expect() {
    [ "$2" == "$3" ] || fail "$1: want [$2] got [$3]"
}
has() {
    grep -qxF -- "$2" "$3" || fail "$1: no line [$2] in [$(cat "$3")]"
}
inorder() {
    local label=$1 file=$2 at=0 line n
    shift 2
    for line in "$@"; do
        n=$(grep -nxF -- "$line" "$file" | cut -d: -f1 | awk -v a="$at" '$1 > a {print; exit}')
        if [ -z "$n" ]; then
            fail "$label: [$line] not after line $at in [$(cat "$file")]"
            return
        fi
        at=$n
    done
}
run() {
    local want=$1 label=$2
    shift 2
    "$@" >out.txt 2>err.txt </dev/null
    expect "$label exit" "$want" "$?"
}
# road BASE CSV RESULT ITEM TID SUPPORT CONFIDENCE: convert, load, define
# and run; the runner's output stays in out.txt.
road() {
    local base=$1 csv=$2 result=$3
    run 0 "$base zyrcsv" zyrcsv "$csv" "$T/$base.txt" "$T/$base.desc"
    ZYR_DESC_FILE=$T/$base.desc ZYR_MNB_NAME=$base ZYR_DATA_TABLE_NAME=Baskets \
        run 0 "$base zyrmbload" zyrmbload
    expect "$base zyrmbload output" "" "$(cat out.txt)"
    run 0 "$base client" "$CLIENT" "$base" Baskets "Basket rules" "$4" "$5" "$6" "$7" \
        "$result"
    expect "$base client errors" "" "$(cat err.txt)"
}
rules() {
    sed -n '/-- Rules --/,$p' "$1"
}

case $CASE in
local)
    run 0 "zyrcsv" zyrcsv "$HERE/baskets.csv" "$T/baskets.txt" "$T/baskets.desc"
    expect "first line" "t1 bread   ." "$(head -1 baskets.txt)"
    expect "record" "13" "$(head -1 baskets.txt | wc -c)"
    expect "description" "1 2 0 tid
4 10 0 item
0 0 13 $T/baskets.txt" "$(cat baskets.desc)"
    ZYR_DESC_FILE=$T/baskets.desc ZYR_MNB_NAME=SHOP ZYR_DATA_TABLE_NAME=Baskets run 0 zyrmbload zyrmbload
    expect "zyrmbload output" "" "$(cat out.txt)"
    run 1 "before the client" zyrrunner -v SHOP x
    expect "before the client" 'mnb: "SHOP"
Listing all settings : 
get settings : x' "$(grep -v '^putenv\|^Warning' out.txt)"
    expect "before the client" "Settings not found" "$(cat err.txt)"
    run 0 "client" "$CLIENT" SHOP Baskets "Basket rules" item tid 60 70 "Basket rules result"
    run 0 "zyrrunner" zyrrunner -v -savemnb -result "$T/rules.txt" SHOP "Basket rules"
    inorder "zyrrunner" out.txt 'mnb: "SHOP"' 'Listing all settings : ' 'ZYRAssocSettings:' \
        '	"Basket rules"' 'get settings : Basket rules' 'run Settings:Basket rules' \
        ' resultName=Basket rules result (overwrite=1)' "export to $T/rules.txt" \
        'saving changes in mining base' 'exit 0'
    for line in "ZYR-RESULT-TYPE 1" "Number of Transactions = 5" "Number of Items = 6 (4 large)" \
        "Support:  Minimum = 3 = 60%,  Maximum = 5 = 100%" "8 itemsets:" "8 rules:"; do
        has "rules.txt" "$line" rules.txt
    done
    rules rules.txt >section.txt
    expect "rules at 75%" "7" "$(grep -cE '^ +[0-9]+ +60\.0000 +75\.00 ' section.txt)"
    expect "beer rule" "1" "$(grep -E '^ +[0-9]+ +60\.0000 +100\.00 .*\[beer\]   ==>   \[diapers\]$' section.txt | wc -l)"
    # Saved with the mining base: exported again without a run.
    run 0 "norun" zyrrunner -norun -result "$T/again.txt" SHOP "Basket rules"
    cmp -s rules.txt again.txt || fail "norun: the exported results differ"
    ;;
numeric)
    sed '2,$s/^t//' "$HERE/baskets.csv" >numeric.csv
    road NUM "$T/numeric.csv" R item tid 60 70
    expect "discrete" "1 1 2 tid" "$(head -1 NUM.desc)"
    # The transaction field must be categorical.
    run 2 "discrete run" zyrrunner NUM "Basket rules"
    grep -q '^ Settings->start() : 1516,' err.txt || fail "discrete run: [$(cat err.txt)]"
    # Typed categorical by hand, in a new base: the eight rules again.
    sed -i '1s/^1 1 2 tid$/1 1 0 tid/' NUM.desc
    ZYR_DESC_FILE=$T/NUM.desc ZYR_MNB_NAME=NUM2 ZYR_DATA_TABLE_NAME=Baskets run 0 reload zyrmbload
    run 0 "client" "$CLIENT" NUM2 Baskets "Basket rules" item tid 60 70 R
    run 0 "categorical run" zyrrunner -result "$T/num.txt" NUM2 "Basket rules"
    has "categorical run" "8 rules:" num.txt
    ;;
demo)
    road DEMO "$ZYR_SOURCE_DIR/examples/assoc/baskets.csv" "Demo rules" item basket 3 60
    expect "description" "1 5 0 basket
7 14 0 item
0 0 17 $T/DEMO.txt" "$(cat DEMO.desc)"
    run 0 "zyrrunner" zyrrunner -v -savemnb -result "$T/rules.txt" DEMO "Basket rules"
    # The shipped parameter file, its files moved here.
    sed -e "s#build/demo/#$T/#" -e "s#^examples/#$ZYR_SOURCE_DIR/examples/#" \
        "$ZYR_SOURCE_DIR/examples/assoc/baskets.par" >baskets.par
    run 0 "zyrassoc" zyrassoc -par "$T/baskets.par"
    # Association rules, as the result access library opens them.
    expect "demo result type" "ZYR-RESULT-TYPE 1" "$(head -1 assoc-rules.txt)"
    rules rules.txt >demo.txt
    rules assoc-rules.txt >direct.txt
    has "demo rules" "79 rules:" demo.txt
    cmp -s demo.txt direct.txt || fail "demo: $(diff demo.txt direct.txt | head)"
    ;;
*)
    fail "unknown case $CASE"
    ;;
esac
[ "$fails" -eq 0 ] || exit 1
echo "ok: $CASE"
