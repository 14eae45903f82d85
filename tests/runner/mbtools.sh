#!/bin/bash
# End-to-end checks of the mining-base tools in local mode: zyrmbload,
# zyrmbclear (host "" runs the wipe on this host), zyrmbwipe and
# zyrCheckResult.
# Usage: mbtools.sh CASE
CASE=$1
BIN="$ZYR_BIN_DIR"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
cd "$T" || exit 1
export ZYR_MNB_DIR=$T ZYR_RES_DIR=$T PATH=$BIN:$PATH LC_ALL=C
unset ZYR_DESC_FILE ZYR_MNB_NAME ZYR_DATA_TABLE_NAME ZYR_SERVER
fails=0
fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}
expect() {
    [ "$2" == "$3" ] || fail "$1: want [$2] got [$3]"
}
# has LABEL TEXT FILE: the file holds the text as a whole line.
has() {
    grep -qxF -- "$2" "$3" || fail "$1: no line [$2] in $(cat "$3")"
}
# load EXPECTED-EXIT LABEL [ARGS...]: standard output in out.txt.
load() {
    local want=$1 label=$2
    shift 2
    "$BIN/zyrmbload" "$@" >out.txt 2>err.txt
    expect "$label exit" "$want" "$?"
}
# mnbfile NAME: the file of a registered mining base.
mnbfile() {
    grep -A1 -xF -- "$1" "$T/zyrmnb/mnbases.dat" | sed -n 2p
}
registered() {
    grep -qxF -- "$1" "$T/zyrmnb/mnbases.dat" 2>/dev/null
}
# desc LINES...: the description file d.desc.
desc() {
    printf '%s\n' "$@" >d.desc
    export ZYR_DESC_FILE=$T/d.desc
}

case $CASE in
load)
    # The converter's description of the baskets, loaded into a new base.
    "$BIN/zyrcsv" "$HERE/baskets.csv" "$T/baskets.txt" "$T/baskets.desc" >/dev/null 2>&1
    expect "zyrcsv" "1 2 0 tid
4 10 0 item
0 0 13 $T/baskets.txt" "$(cat baskets.desc)"
    export ZYR_DESC_FILE=$T/baskets.desc ZYR_MNB_NAME=SHOP ZYR_DATA_TABLE_NAME=Baskets
    load 0 "baskets"
    expect "baskets output" "" "$(cat out.txt)"
    registered SHOP || fail "SHOP not registered"
    mnb=$(mnbfile SHOP)
    has "object" "Baskets" "$mnb"
    has "data file" "$T/baskets.txt" "$mnb"
    has "record length" "13" "$mnb"
    # A second object in the loaded base; the first keeps its fields.
    desc "# fields" "1 2 0 tid" "4 10 0 item" "6 8 0 item" "0 0 13 $T/baskets.txt"
    ZYR_DATA_TABLE_NAME=Again load 0 "reload"
    has "second object" "Again" "$mnb"
    expect "fields of both" "2" "$(grep -cxF item "$mnb")"
    expect "ranges of item" "2" "$(grep -cxF "2 4 10" "$mnb")"
    grep -qxF "2 6 8" "$mnb" && fail "a repeated field name was added"
    # The same name again: the object exists, the loaded base stays.
    load 10 "taken name"
    has "taken message" "Error:" out.txt
    registered SHOP || fail "a loaded base was deleted"
    ;;
usage)
    for args in "a" "a b" "a b c d"; do
        # shellcheck disable=SC2086
        load 99 "[$args]" $args
        expect "[$args] text" "Usage: $BIN/zyrmbload Hostname UserID Password" "$(cat out.txt)"
    done
    load 3 "no description"
    expect "no description text" 'Env Var "ZYR_DESC_FILE" not set. Exiting.' "$(cat out.txt)"
    export ZYR_DESC_FILE=$T/missing.desc
    load 2 "missing description"
    expect "missing text" "Cannot open file \"$T/missing.desc\". Exiting." "$(cat out.txt)"
    desc "1 2 0 a"
    (unset ZYR_MNB_DIR && "$BIN/zyrmbload" >out.txt 2>&1; echo $? >rc.txt)
    expect "no ZYR_MNB_DIR" "4" "$(cat rc.txt)"
    grep -q ZYR_MNB_DIR out.txt || fail "no ZYR_MNB_DIR in $(cat out.txt)"
    (unset ZYR_BIN_DIR && "$BIN/zyrmbload" >out.txt 2>&1; echo $? >rc.txt)
    expect "no ZYR_BIN_DIR" "1" "$(cat rc.txt)"
    ;;
errors)
    # Each failure after the base was created removes it again; comment
    # lines count in the line numbers.
    while IFS='|' read -r want label lines message; do
        IFS=';' read -ra content <<<"$lines"
        printf '%s\n' "${content[@]}" >d.desc
        [ "$label" == "eof" ] && printf '5 9 1' >>d.desc
        export ZYR_DESC_FILE=$T/d.desc ZYR_MNB_NAME="NEW_$label"
        load "$want" "$label"
        has "$label message" "$message" out.txt
        tail -n1 out.txt | grep -qxF "   - program abended." || fail "$label: no abended line"
        registered "NEW_$label" && fail "$label: the created base survived"
    done <<'TABLE'
8|type|# c;1 2 0 a;3 4 3 b|   Invalid data field type "3" found reading line 3
8|type6|1 2 6 b|   Invalid data field type "6" found reading line 1
5|syntax|1 2 0 a;abc|   (last valid line found was "... a")
5|syntax2|# first;1 2|   Invalid syntax found in line 2
6|eof|1 2 0 a|   Missing data field name reading line 2
7|blank|1 2 0 a;5 9 1   |   Missing data field name reading line 2
TABLE
    # A field the data fields refuse: its message, exit 9.
    desc "0 4 1 bad"
    ZYR_MNB_NAME=NEW_field load 9 "field"
    has "field error" "Error:" out.txt
    registered NEW_field && fail "field: the created base survived"
    ;;
reclen)
    # No data-file line: the default file and length, object "Data Object".
    desc "1 2 0 a"
    ZYR_MNB_NAME=DEF load 0 "default"
    mnb=$(mnbfile DEF)
    has "default object" "Data Object" "$mnb"
    has "default file" "/opt/Tarnbox/samples/sample.datawk1" "$mnb"
    has "default length" "999999" "$mnb"
    has "missing file warned" "Warning:" out.txt
    # Lines of unequal length: the dummy length, or the line's.
    printf 'ab\nabc\n' >f.dat
    desc "1 2 0 a" "0 0 0 f.dat"
    ZYR_MNB_NAME=R0 load 0 "length 0"
    expect "length 0 lines" "Warning:
   Cannot determine record length
   for file \"f.dat\",
   using dummy record length 999999." "$(head -n4 out.txt)"
    desc "1 2 0 a" "0 0 120 f.dat"
    ZYR_MNB_NAME=R120 load 0 "length 120"
    expect "length 120 lines" "Information:
   Cannot determine record length
   for file \"f.dat\",
   using record length 120." "$(head -n4 out.txt)"
    has "object named after the file" "Data Object describing f.dat" \
        "$(mnbfile R120)"
    # A file of equal lines: its own length wins over the line's.
    printf 'abcd\nefgh\n' >g.dat
    desc "1 2 0 a" "0 0 120 $T/g.dat"
    ZYR_MNB_NAME=R5 load 0 "probed"
    expect "probed output" "" "$(cat out.txt)"
    has "probed length" "5" "$(mnbfile R5)"
    ;;
clear)
    desc "1 2 0 a" "0 0 3 $T/f.dat"
    printf 'ab\n' >f.dat
    ZYR_MNB_NAME=ONE load 0 "one"
    ZYR_MNB_NAME=TWO load 0 "two"
    touch zyrmnb/notes.txt zyrmnb/mnbx.dat zyrmnb/mnb1.dat.bak
    for args in "h" "h u p x"; do
        # shellcheck disable=SC2086
        "$BIN/zyrmbclear" $args >out.txt 2>&1
        expect "[$args] exit" "1" "$?"
        expect "[$args] text" "Usage: $BIN/zyrmbclear Hostname UserID Password" "$(cat out.txt)"
    done
    # Password from standard input, no prompt off a terminal.
    echo secret | "$BIN/zyrmbclear" "" someone >out.txt 2>&1
    expect "clear exit" "0" "$?"
    grep -q "Password:" out.txt && fail "prompted off a terminal"
    expect "left alone" "mnb1.dat.bak mnbx.dat notes.txt" "$(cd zyrmnb && echo *)"
    # A wipe that fails is a failure of the tool.
    mkdir bin3
    ln -s "$BIN/zyrassoc" bin3/zyrassoc
    printf '#!/bin/sh\nexit 3\n' >bin3/zyrmbwipe
    chmod +x bin3/zyrmbwipe
    ZYR_BIN_DIR=$T/bin3 "$BIN/zyrmbclear" "" someone pw >out.txt 2>&1
    expect "failed wipe exit" "1" "$?"
    has "failed wipe text" "zyrmbwipe ended with exit code 3" out.txt
    ;;
wipe)
    mkdir -p a/zyrmnb/sub b/zyrmnb home/zyrmnb
    for d in a b home; do
        touch $d/zyrmnb/{mnbases.dat,mnbases.lck,fileids.dat,fileids.lck,mnb1.dat,mnb12.lck}
        touch $d/zyrmnb/{mnb.dat,mnbx1.dat,mnb1.dat.old,mnb1.txt,other}
    done
    touch a/zyrmnb/sub/mnb2.dat outside.dat
    ln -s "$T/outside.dat" a/zyrmnb/mnb7.dat
    mkdir a/zyrmnb/mnb8.dat
    kept="mnb.dat mnb1.dat.old mnb1.txt mnbx1.dat other"
    "$BIN/zyrmbwipe" "$T/a"
    expect "argument exit" "0" "$?"
    expect "argument kept" "mnb.dat mnb1.dat.old mnb1.txt mnb8.dat mnbx1.dat other sub" "$(cd a/zyrmnb && ls | sort | xargs)"
    [ -e outside.dat ] && [ -e a/zyrmnb/sub/mnb2.dat ] || fail "followed a link or recursed"
    ZYR_MNB_DIR=$T/b "$BIN/zyrmbwipe"
    expect "ZYR_MNB_DIR kept" "$kept" "$(cd b/zyrmnb && ls | sort | xargs)"
    (unset ZYR_MNB_DIR && HOME=$T/home "$BIN/zyrmbwipe")
    expect "HOME kept" "$kept" "$(cd home/zyrmnb && ls | sort | xargs)"
    "$BIN/zyrmbwipe" "$T/nothing"
    expect "nothing there" "0" "$?"
    printf 'x' >file
    "$BIN/zyrmbwipe" "$T/file" 2>err.txt
    expect "not a directory" "1" "$?"
    expect "one error line" "1" "$(wc -l <err.txt)"
    ;;
check)
    mkdir -p 'cd $x y/sub' empty
    printf 'result\n' >r.txt
    printf 'other\n' >'cd $x y/a'
    printf 'result\n' >'cd $x y/sub/deeper'
    "$BIN/zyrCheckResult" r.txt 'cd $x y' 2>err.txt
    expect "no match exit" "1" "$?"
    expect "no match line" "zyrCheckResult: no file of cd \$x y holds the same bytes as r.txt" \
        "$(cat err.txt)"
    printf 'result\n' >'cd $x y/b'
    "$BIN/zyrCheckResult" r.txt 'cd $x y'
    expect "match exit" "0" "$?"
    printf 'result\n!' >'cd $x y/b'
    "$BIN/zyrCheckResult" r.txt 'cd $x y' 2>/dev/null
    expect "longer file" "1" "$?"
    # The result inside the directory is not its own expectation.
    cp r.txt empty/r.txt
    "$BIN/zyrCheckResult" empty/r.txt empty 2>/dev/null
    expect "itself" "1" "$?"
    "$BIN/zyrCheckResult" missing.txt empty 2>err.txt
    expect "unreadable result" "2" "$?"
    expect "unreadable line" "1" "$(wc -l <err.txt)"
    "$BIN/zyrCheckResult" r.txt missing 2>/dev/null
    expect "unreadable directory" "2" "$?"
    ;;
secret)
    # A terminal gets the prompt and no echo; a password on the command
    # line is gone from the process list once the tool talks to a server.
    desc "1 2 0 a"
    /usr/bin/python3 "$HERE/mbtools_secret.py" "$BIN" || fail "secret checks"
    ;;
*)
    echo "unknown case $CASE"
    exit 2
    ;;
esac
[ $fails -eq 0 ] || exit 1
echo "ok $CASE"
