#!/bin/bash
# End-to-end checks of the runner in local mode. The command line runs the
# real zyrrunner; the flow runs zyrt_runner, the same program with a class
# table of test settings (association, sequential-pattern, correlation
# matrices, discard records, random sample; generic settings have no row)
# over mining bases made by zyrt_runner_client. The test settings' kernel
# zyrt_runresult writes the word of "-text" as the result.
# Usage: runner.sh CASE
CASE=$1
BIN="$ZYR_BIN_DIR"
TESTS="$ZYR_BUILD_DIR/tests"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
cd "$T" || exit 1
# An installation directory of the test kernel, the checker and the
# association program (setting the local host looks for it).
mkdir bin tmp
for f in zyr.cat zyrassoc zyrCheckResult; do ln -s "$BIN/$f" "bin/$f"; done
ln -s "$HERE/zyrt_runresult" bin/zyrt_runresult
export ZYR_BIN_DIR=$T/bin ZYR_MNB_DIR=$T ZYR_RES_DIR=$T TMPDIR=$T/tmp PATH=$T/bin:$PATH LC_ALL=C
unset ZYR_SERVER ZYR_USERID ZYR_PASSWORD ZYR_DB_USERID ZYR_DB_PASSWORD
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
    grep -qxF -- "$2" "$3" || fail "$1: no line [$2] in [$(cat "$3")]"
}
hasnt() {
    ! grep -qF -- "$2" "$3" || fail "$1: [$2] in [$(cat "$3")]"
}
# inorder LABEL FILE LINES...: the lines stand in the file in this order.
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
# run WANT LABEL PROGRAM ARGS...: standard output in out.txt, errors in err.txt.
run() {
    local want=$1 label=$2
    shift 2
    "$@" >out.txt 2>err.txt </dev/null
    expect "$label exit" "$want" "$?"
}
client() {
    "$TESTS/zyrt_runner_client" "$@" || fail "client $*"
}
R="$TESTS/zyrt_runner"

case $CASE in
usage)
    # The command line of the real program, one case a line: arguments,
    # exit status, the first line of the error stream, whether the usage
    # text with (v) or without (u) the "-view" lines follows.
    golden=$HERE/runner_usage.txt
    grep -vF -e '   -view' -e 'view result with default' "$golden" >usage_short.txt
    while IFS='|' read -r args want first usage; do
        eval "set -- $args"
        run "$want" "[$args]" "$BIN/zyrrunner" "$@"
        expect "[$args] first line" "$first" "$(head -1 err.txt)"
        tail -n +2 err.txt >usage.txt
        case $usage in
        v) cmp -s usage.txt "$golden" || fail "[$args] usage: $(diff usage.txt "$golden")" ;;
        u) cmp -s usage.txt usage_short.txt || fail "[$args] usage: $(diff usage.txt usage_short.txt)" ;;
        esac
        expect "[$args] output" "" "$(cat out.txt)"
    done <<'CASES'
SHOP|2|MiningBase or SettingsName missing|u
-v SHOP|2|MiningBase or SettingsName missing|v
-bogus SHOP x|2|invalid option:x|u
-v -bogus SHOP x|2|invalid option:x|v
-bogus SHOP x -v|2|invalid option:x|u
SHOP -s|2|MiningBase or SettingsName missing|u
CASES
    # The error log is opened first and ends everything, without a line end.
    run 2 "errorlog" "$BIN/zyrrunner" -errorlog /nonexistent/x -bogus SHOP x y
    expect "errorlog text" "cannot write to error log file /nonexistent/x" "$(cat err.txt)"
    expect "errorlog bytes" "45" "$(wc -c <err.txt)"
    [ -e zyrmnb ] && fail "errorlog: something was done"
    # An empty mining base: listed, no settings, not found.
    client SHOP
    run 1 "empty base" "$BIN/zyrrunner" -v SHOP x
    inorder "empty base" out.txt 'mnb: "SHOP"' 'Listing all settings : ' 'get settings : x'
    expect "listing alone" "Listing all settings : 
get settings : x" "$(sed -n '/^Listing/,/^get settings/p' out.txt)"
    expect "not found" "Settings not found" "$(cat err.txt)"
    # "-s" as the last argument is not given; "-trace" adds the OK lines.
    run 1 "trace" "$BIN/zyrrunner" -trace SHOP x -s
    inorder "trace" out.txt "ZYR_BIN_DIR='$T/bin'" 'setHostName : OK' 'Load Mining Base : OK'
    # An unknown mining base.
    run 2 "no base" "$BIN/zyrrunner" NOSUCH x
    grep -q '^Load Mining Base : [0-9]*,' err.txt || fail "no base: $(cat err.txt)"
    ;;
lookup)
    client SHOP "9:Both:-text seq:RS" "8:Both:-text assoc:RA" "21:Mixed:-text prep:RP" \
        "35:Mixed:-text stat:RC" "21:Prep:-text prep:RP2" "44:Generic::" "8:b::" "8:a::"
    # Association before sequential patterns, statistics before data
    # preparation; only the classes up to the one that holds the name are
    # asked.
    run 0 "both" "$R" -trace -norun SHOP Both
    has "both" "try ZYRAssocSettings* : OK" out.txt
    hasnt "both" "try ZYRSeqPatternSettings*" out.txt
    run 0 "mixed" "$R" -v -norun SHOP Mixed
    has "mixed" " resultName=RC (overwrite=1)" out.txt
    run 0 "prep" "$R" -v -norun SHOP Prep
    has "prep" " resultName=RP2 (overwrite=1)" out.txt
    # A name held only by generic settings is not found, after every class
    # was asked (the random-sample row has its own context).
    run 1 "generic" "$R" -trace SHOP Generic
    expect "generic" "Settings not found" "$(cat err.txt)"
    inorder "generic" out.txt "try ZYRAssocSettings* : OK" "try ZYRSeqPatternSettings* : OK" \
        "try ZYRStatCorrMatrices* : OK" "try ZYRDiscardRecordsWithMissingValues* : OK" \
        "try ZYRGetRandomSample * : OK"
    # The listing: classes in table order, names sorted, generic ones left out.
    run 0 "listing" "$R" -v -norun SHOP a
    sed -n '/^Listing all settings : $/,/^get settings/p' out.txt >listing.txt
    printf '%s\n' 'Listing all settings : ' 'ZYRAssocSettings:' '	"Both"' '	"a"' '	"b"' \
        'ZYRSeqPatternSettings:' '	"Both"' 'ZYRStatCorrMatrices:' '	"Mixed"' \
        'ZYRDiscardRecordsWithMissingValues:' '	"Mixed"' '	"Prep"' 'get settings : a' >want.txt
    cmp -s listing.txt want.txt || fail "listing: $(diff listing.txt want.txt)"
    ;;
run)
    client SHOP "8:Rules:-text hello:R1" "8:Bad:-exit 3 -text x:R2" "8:NoResult:-text x:"
    run 0 "run" "$R" -v -savemnb -result "$T/r.txt" SHOP Rules
    inorder "run" out.txt 'mnb: "SHOP"' 'Listing all settings : ' 'ZYRAssocSettings:' '	"Rules"' \
        'get settings : Rules' 'run Settings:Rules' ' resultName=R1 (overwrite=1)' \
        "export to $T/r.txt" 'saving changes in mining base' 'exit 0'
    expect "result" "ZYR-RESULT-TYPE 1
hello" "$(cat r.txt)"
    expect "run errors" "" "$(cat err.txt)"
    # A failing run: its error line, exit 2, nothing exported; the error log
    # takes the line instead of the error stream.
    run 2 "bad" "$R" -result "$T/bad.txt" -errorlog "$T/log.txt" SHOP Bad
    grep -q '^ Settings->start() : [0-9]*,' log.txt || fail "bad: log [$(cat log.txt)]"
    expect "bad stderr" "" "$(cat err.txt)"
    [ -e bad.txt ] && fail "bad: exported"
    # The failed run released the mining base: it loads writable again.
    run 0 "after bad" "$R" -savemnb -result "$T/r2.txt" SHOP Rules
    cmp -s r.txt r2.txt || fail "after bad: result differs"
    expect "after bad errors" "" "$(cat err.txt)"
    # No result name: no result, and nothing to export.
    run 0 "no result" "$R" -v -result "$T/none.txt" SHOP NoResult
    has "no result" "no result" out.txt
    [ -e none.txt ] && fail "no result: exported"
    ;;
modes)
    client SHOP "8:Rules:-text hello:R1" "8:Fresh:-text fresh:RF"
    mkdir "cd" "other" "with \$blank dir"
    printf 'ZYR-RESULT-TYPE 1\nhello\n' >"cd/expected.res"
    cp "cd/expected.res" "with \$blank dir/x"
    # A checker in front of the real one records its arguments and the mode
    # of the file it is given.
    mv bin/zyrCheckResult bin/zyrCheckResult.real
    cat >bin/zyrCheckResult <<'CHECKER'
#!/bin/sh
{ for a in "$@"; do printf '[%s]\n' "$a"; done; stat -c %a "$1"; } >>"$ZYR_MNB_DIR/checks.txt"
exec "$(dirname "$0")/zyrCheckResult.real" "$@"
CHECKER
    chmod +x bin/zyrCheckResult
    existed=$([ -e /tmp/systest.res ] && echo yes)
    run 0 "sync" "$R" -v -sync -cd "$T/cd" SHOP Rules
    inorder "sync" out.txt 'Settings:Rules' 'run Settings:Rules' ' resultName=R1 (overwrite=1)' \
        'system returned 0' 'exit 0'
    expect "sync checks" "2" "$(grep -c '^\[' checks.txt)"
    checked=$(sed -n 1p checks.txt | tr -d '[]')
    case $checked in "$T/tmp/"*) ;; *) fail "sync: check file $checked" ;; esac
    expect "sync mode" "600" "$(sed -n 3p checks.txt)"
    expect "sync directory" "[$T/cd]" "$(sed -n 2p checks.txt)"
    expect "private file gone" "" "$(ls tmp)"
    [ -z "$existed" ] && [ -e /tmp/systest.res ] && fail "fixed check file made"
    # A check directory without the result.
    run 2 "mismatch" "$R" -sync -cd "$T/other" SHOP Rules
    has "mismatch" "error in system call" err.txt
    expect "mismatch file gone" "" "$(ls tmp)"
    # Check only, on a result that does not exist yet: nothing checked.
    : >checks.txt
    run 0 "checkonly" "$R" -checkonly -cd "$T/other" SHOP Fresh
    expect "checkonly checks" "" "$(cat checks.txt)"
    # Run, then check; a directory name with blanks and "$" is one argument.
    run 0 "async" "$R" -async -cd "$T/with \$blank dir" SHOP Rules
    expect "async directory" "[$T/with \$blank dir]" "$(sed -n 2p checks.txt)"
    ;;
sequence)
    # A sequence of two test settings; a sequence that has the name of an
    # association object is found first.
    client SHOP "8:Rules:-text hello:R1" "9:Pairs:-text two:R2" "14:Seq A:1:Rules,Pairs" \
        "8:Both:-text both:RB" "14:Both:1:Pairs"
    mkdir cd half
    printf 'ZYR-RESULT-TYPE 1\nhello\n' >cd/r1.res
    printf 'ZYR-RESULT-TYPE 1\ntwo\n' >cd/r2.res
    cp cd/r2.res half/
    mv bin/zyrCheckResult bin/zyrCheckResult.real
    cat >bin/zyrCheckResult <<'CHECKER'
#!/bin/sh
sed -n 2p "$1" >>"$ZYR_MNB_DIR/checks.txt"
exec "$(dirname "$0")/zyrCheckResult.real" "$@"
CHECKER
    chmod +x bin/zyrCheckResult
    run 0 "run" "$R" -v SHOP "Seq A"
    inorder "run" out.txt 'run Settings:Seq A' 'exit 0'
    # Each element in turn: run, export, check.
    : >checks.txt
    run 0 "sync" "$R" -v -sync -cd "$T/cd" SHOP "Seq A"
    inorder "sync" out.txt 'nb elems = 2' 'Settings:Rules' 'run Settings:Rules' 'system returned 0' \
        'Settings:Pairs' 'run Settings:Pairs' 'system returned 0'
    expect "sync checks" "hello two" "$(tr '\n' ' ' <checks.txt | sed 's/ $//')"
    # A failed check of the first ends the program before the second runs.
    : >checks.txt
    run 2 "sync failure" "$R" -v -sync -cd "$T/half" SHOP "Seq A"
    has "sync failure" "error in system call" err.txt
    hasnt "sync failure" "run Settings:Pairs" out.txt
    expect "sync failure checks" "hello" "$(cat checks.txt)"
    # The whole sequence first, then each element's check.
    : >checks.txt
    run 0 "async" "$R" -v -async -cd "$T/cd" SHOP "Seq A"
    inorder "async" out.txt 'run Settings:Seq A' 'nb elems = 2' 'Settings:Rules' \
        'system returned 0' 'Settings:Pairs' 'system returned 0'
    hasnt "async" "run Settings:Rules" out.txt
    expect "async checks" "hello two" "$(tr '\n' ' ' <checks.txt | sed 's/ $//')"
    run 0 "lookup" "$R" -v -checkonly -cd "$T/cd" SHOP Both
    has "lookup" "nb elems = 1" out.txt
    ;;
result)
    client SHOP "8:Rules:-text hello -resultType ZYR_ASS_RESULT:R1"
    run 0 "first" "$R" -savemnb SHOP Rules
    # A browse-format file without an entry for the result's type.
    printf '%s\n' "Browse formats of other types" "RESULT_TYPE=ZYR_SPS_RESULT" "FORMAT_TYPE=text" \
        "MENU_TEXT=Show sequences" "RESULT_BROWSER_NAME=show" >bin/zyrcsctr.dat
    # No run: the saved result is still exported and shown.
    run 0 "norun" "$R" -norun -view -result "$T/again.txt" SHOP Rules
    expect "norun export" "ZYR-RESULT-TYPE 1
hello" "$(cat again.txt)"
    has "no browse format" "no browse format available for this result" out.txt
    # Two browse formats: the one whose menu text begins with "*" is chosen,
    # although it comes second in key order.
    rm bin/zyrcsctr.dat
    cp "$HERE/view/zyrcsctr.dat" "$HERE/view/zyrcsstr.dat" "$HERE/view/show" bin/
    export SHOW_RECORD=$T/shown.txt
    run 0 "view" "$R" -v -norun -view SHOP Rules
    has "view" "launching '* Show twice'..." out.txt
    expect "shown" "hello" "$(sed -n 3p shown.txt)"
    expect "shown as" "[twice]" "$(sed -n 1p shown.txt)"
    ;;
save)
    client SHOP "8:Rules:-text hello:R1"
    # Without -savemnb the run's changes stay unsaved.
    run 0 "unsaved" "$R" -v SHOP Rules
    has "unsaved" "changes in mining base not saved" out.txt
    run 0 "unsaved norun" "$R" -norun -result "$T/none.txt" SHOP Rules
    [ -e none.txt ] && fail "unsaved: a result was saved"
    # A base whose lock another process holds is read-only: no save, and
    # the exit status stays 0.
    coproc HOLD { "$TESTS/zyrt_runner_client" -hold SHOP; }
    read -r held <&"${HOLD[0]}"
    expect "held" "held" "$held"
    run 0 "read-only" "$R" -savemnb SHOP Rules
    # The lock is a warning of the load: its line, and the run goes on.
    grep -q '^Load Mining Base : [0-9]*,.*locked' err.txt || fail "read-only: $(cat err.txt)"
    expect "read-only" "cannot save changes, mining base is read-only" "$(sed -n 2p err.txt)"
    exec {HOLD[1]}>&-
    wait "$HOLD_PID"
    run 0 "saved" "$R" -savemnb SHOP Rules
    run 0 "saved norun" "$R" -norun -result "$T/saved.txt" SHOP Rules
    expect "saved" "ZYR-RESULT-TYPE 1
hello" "$(cat saved.txt)"
    ;;
outputs)
    # The exported result as every kind of path: a FIFO's reader gets it
    # whole, a device stays a device, a link keeps its link and its target
    # takes the result, a socket and a directory are refused and stay.
    client SHOP "8:Rules:-text hello:R1"
    run 0 "plain" "$R" -savemnb -result "$T/plain.txt" SHOP Rules
    mkfifo fifo
    cat fifo >got.txt &
    reader=$!
    # Bounded: a run that waits for a reader that is gone fails.
    run 0 "FIFO" timeout 60 "$R" -result "$T/fifo" SHOP Rules
    # A reader still waiting for a writer is freed (a run that never opened
    # the FIFO); the bound covers one that ends meanwhile.
    if kill -0 "$reader" 2>/dev/null; then timeout 30 sh -c ': >fifo'; fi
    wait "$reader"
    cmp -s plain.txt got.txt || fail "FIFO: the reader got [$(cat got.txt)]"
    [ -p fifo ] || fail "FIFO: no longer a FIFO"
    mknod null c 1 3
    run 0 "device" "$R" -result "$T/null" SHOP Rules
    [ -c null ] || fail "device: no longer a device"
    for kind in link dangling; do
        rm -f aside "$kind"
        [ "$kind" = link ] && echo earlier >aside
        ln -s aside "$kind"
        run 0 "$kind" "$R" -result "$T/$kind" SHOP Rules
        [ -L "$kind" ] || fail "$kind: the link was replaced"
        cmp -s plain.txt aside || fail "$kind: the target holds [$(cat aside)]"
    done
    python3 -c "import socket; socket.socket(socket.AF_UNIX).bind('sock')"
    mkdir dir
    for kind in sock dir; do
        "$R" -result "$T/$kind" SHOP Rules >out.txt 2>err.txt </dev/null
        [ $? -ne 0 ] || fail "$kind: exit 0"
        grep -qF "$T/$kind" out.txt err.txt || fail "$kind: no message names it [$(cat out.txt err.txt)]"
    done
    [ -S sock ] || fail "socket: no longer a socket"
    [ -d dir ] && [ -z "$(ls -A dir)" ] || fail "directory: changed"
    [ -z "$(ls -A tmp)" ] || fail "temporaries left: $(ls -A tmp)"
    ;;
*)
    fail "unknown case $CASE"
    ;;
esac
[ "$fails" -eq 0 ] || exit 1
echo "ok: $CASE"
