#!/bin/bash
# The user's road in local mode, with the association program: a CSV file of
# baskets converted (zyrcsv), loaded as a data object (zyrmbload), given
# association settings by the example client, run by zyrrunner with its
# result exported, and run again without a run to export the saved result.
# Usage: assoc.sh CASE
#   local    the five baskets of baskets.csv, counted by hand;
#   numeric  the same baskets with numeric transaction ids;
#   demo     the demo's 1,000 baskets against the association program run
#            on the shipped parameter file;
#   server   the README's demo through the server, as the test user zyrt1,
#            against the same road in local mode (root, a port mapper and
#            the test users of scripts/test-users; exit 77, a skip, without).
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
server)
    # The test user may not reach the build tree (a checkout in a 0700
    # directory): the daemon's installation directory and the client
    # programs are copies (scripts/zyrsrvd-test), and so is the fixture. The
    # daemon's ZYR_MNB_DIR and ZYR_RES_DIR keep the test to its own
    # directories; the client's, set to another one, have no effect.
    [ "$(id -u)" -eq 0 ] || { echo "skip: the server road needs root"; exit 77; }
    password=$(awk '$1 == "zyrt1" {print $2}' /run/zyr-test-users/passwords 2>/dev/null)
    [ -n "$password" ] || { echo "skip: no test users (scripts/test-users create)"; exit 77; }
    trap '"$ZYR_SOURCE_DIR/scripts/zyrsrvd-test" stop road >/dev/null 2>&1; rm -rf "$T"' EXIT
    chmod 755 "$T"
    mkdir server user client-mnb
    cp "$ZYR_SOURCE_DIR/examples/assoc/baskets.csv" user/
    (umask 077 && echo "$password" >user/pw)
    # The daemon's base directory is root's (it refuses one a user may write).
    chown -R zyrt1:zyrt1 user client-mnb
    # The daemon, as root.
    run 0 "daemon" "$ZYR_SOURCE_DIR/scripts/zyrsrvd-test" start road \
        ZYR_SERVER_ADDRESS=127.0.0.1 ZYR_MNB_DIR="$T/server" ZYR_RES_DIR="$T/server"
    state=$ZYR_BUILD_DIR/rpc-state/road
    [ -f "$state/skip" ] && { echo "skip: $(cat "$state/skip")"; exit 77; }
    [ "$fails" -eq 0 ] || { cat out.txt err.txt; exit 1; }
    value() { sed -n "s/^$1=//p" "$state/env"; }
    copies=$(value exec)
    cp "$BIN/zyrassoc" "$BIN/zyr.cat" "$(value bin)/"
    chmod -R a+rX "$(value bin)"
    # as_user LABEL COMMAND: one step of the README as zyrt1 in its
    # directory, with the client's environment; no output shows the password.
    as_user() {
        run 0 "$1" setpriv --reuid=zyrt1 --regid=zyrt1 --init-groups env -i -C "$T/user" \
            HOME="$(getent passwd zyrt1 | cut -d: -f6)" USER=zyrt1 LC_ALL=C \
            PATH="$copies:/usr/bin:/bin" LD_LIBRARY_PATH="$copies/lib" ZYR_BIN_DIR="$copies" \
            ZYR_SERVER_PROGRAM="$(value ZYR_SERVER_PROGRAM)" \
            ZYR_SERVER_SOCKET="$(value ZYR_SERVER_SOCKET)" ZYR_MNB_DIR="$T/client-mnb" \
            ZYR_RES_DIR="$T/client-mnb" timeout -k 10 120 sh -c "$2"
        grep -qF -- "$password" out.txt err.txt && fail "$1 shows the password"
        [ "$fails" -eq 0 ] || cat out.txt err.txt
    }
    as_user "zyrcsv" 'zyrcsv baskets.csv "$PWD/baskets.txt" baskets.desc'
    as_user "zyrmbload" 'ZYR_DESC_FILE=baskets.desc ZYR_MNB_NAME=DEMO \
        ZYR_DATA_TABLE_NAME=Baskets zyrmbload 127.0.0.1 zyrt1 - <pw'
    as_user "client" 'zyrexample-assoc -s 127.0.0.1 -u zyrt1 -p- DEMO Baskets "Demo baskets" \
        item basket 3 60 "Demo rules" <pw'
    as_user "zyrrunner" 'zyrrunner -s 127.0.0.1 -u zyrt1 -p- -savemnb -result rules.txt DEMO \
        "Demo baskets" <pw'
    # The same road in local mode, as scripts/demo takes it.
    run 0 "local zyrcsv" zyrcsv user/baskets.csv "$T/baskets.txt" "$T/baskets.desc"
    ZYR_DESC_FILE=$T/baskets.desc ZYR_MNB_NAME=DEMO ZYR_DATA_TABLE_NAME=Baskets \
        run 0 "local zyrmbload" zyrmbload
    run 0 "local client" "$CLIENT" DEMO Baskets "Demo baskets" item basket 3 60 "Demo rules"
    run 0 "local zyrrunner" zyrrunner -result "$T/rules.txt" DEMO "Demo baskets"
    has "remote rules" "79 rules:" user/rules.txt
    cmp -s user/rules.txt rules.txt ||
        fail "remote and local rules differ: $(diff user/rules.txt rules.txt | head)"
    # The mining base lies on the server side and is the user's, in the
    # user's own place under the daemon's directories.
    [ -f server/zyrt1/zyrmnb/mnbases.dat ] || fail "no mining base on the server side"
    expect "the place's mode" 700 "$(stat -c %a server/zyrt1)"
    for f in server/zyrt1 server/zyrt1/zyrmnb/* server/zyrt1/zyrres/*; do
        [ -e "$f" ] && expect "owner of $f" zyrt1 "$(stat -c %U "$f")"
    done
    expect "client mining-base directory" "" "$(ls -A client-mnb)"
    ;;
*)
    fail "unknown case $CASE"
    ;;
esac
[ "$fails" -eq 0 ] || exit 1
echo "ok: $CASE"
