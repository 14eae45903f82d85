#!/bin/bash
# End-to-end checks of the CSV converter on small files.
# Usage: csv.sh CASE
CASE=$1
CSV="$ZYR_BIN_DIR/zyrcsv"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
cd "$T" || exit 1
fails=0
fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}
# expect LABEL WANT GOT
expect() {
    [ "$2" == "$3" ] || fail "$1: want [$2] got [$3]"
}
# conv EXPECTED-EXIT LABEL FILE ARGS...: output in out.txt, description in
# out.desc, error stream in err.txt.
conv() {
    local want=$1 label=$2
    shift 2
    rm -f out.txt out.desc
    "$CSV" "$@" 2>err.txt
    local rc=$?
    [ "$rc" -eq "$want" ] || fail "$label: exit $rc, want $want: $(cat err.txt)"
}

case $CASE in
example)
    printf 'a;b\n1;2.5\n' >a.csv
    conv 0 example a.csv out.txt out.desc
    expect "record" "1 2.5 ." "$(cat out.txt)"
    expect "description" "$(printf '1 1 2 a\n3 5 1 b\n0 0 8 %s' "$(pwd -P)/out.txt")" "$(cat out.desc)"
    # Without a third argument there is no description.
    conv 0 "no description" a.csv out.txt
    [ -e out.desc ] && fail "a description without the third argument"
    # Baskets, one pair a line.
    printf 'tid,item\nt1,bread\nt1,milk\nt2,diapers\n' >b.csv
    conv 0 baskets b.csv out.txt out.desc
    expect "first line" "t1 bread   ." "$(head -1 out.txt)"
    expect "first line bytes" 13 "$(head -1 out.txt | wc -c)"
    expect "baskets description" "$(printf '1 2 0 tid\n4 10 0 item\n0 0 13 %s' "$(pwd -P)/out.txt")" "$(cat out.desc)"
    # The settings of the output.
    ZYR_CSV_SEPCHAR_OUT='|' ZYR_CSV_TERMINATOR_STRING='' ZYR_CSV_NEWLINE_BYTES=2 \
        conv 0 "output settings" a.csv out.txt out.desc
    expect "record with settings" "1|2.5" "$(cat out.txt)"
    expect "record length" "0 0 7 $(pwd -P)/out.txt" "$(tail -1 out.desc)"
    ;;
usage)
    conv 1 "one argument" a.csv
    expect "usage lines" 3 "$(wc -l <err.txt)"
    grep -q "^Usage: .*zyrcsv infile outfile \[loadmnbfile\]$" err.txt || fail "usage text"
    grep -qx $'\teffective separator will be guessed,' err.txt || fail "guess line"
    grep -qx $'\tuse env var "ZYR_CSV_SEPCHAR" to overwrite.' err.txt || fail "variable line"
    ZYR_CSV_SEPCHAR=59 conv 1 "usage with separator" a b c d
    grep -qx $'\teffective separator: >>>;<<<,' err.txt || fail "separator line"
    conv 2 "missing input" nothere.csv out.txt
    expect "missing input text" "Cannot open file nothere.csv for read (abended)" "$(cat err.txt)"
    printf 'a;b\n1;2\n' >a.csv
    mkdir ro && chmod 555 ro
    if [ ! -w ro ]; then
        conv 3 "unwritable output" a.csv ro/out.txt
        expect "write text" "Cannot open file ro/out.txt for write (abended)" "$(cat err.txt)"
    fi
    ;;
errors)
    # One field too many: the message, the line in error, no output left.
    printf 'a,b\n1,2\n3,4,5\n6,7\n' >c.csv
    echo old >out.txt
    ZYR_CSV_SEPCHAR=44 "$CSV" c.csv out.txt out.desc 2>err.txt
    expect "count exit" 1 $?
    expect "count text" "$(printf 'number of columns is 3 but should be 2\nError occurred in line 2 (program abended)')" "$(cat err.txt)"
    expect "old output kept" old "$(cat out.txt)"
    [ -e out.desc ] && fail "a description after a failure"
    expect "no temporary left" "c.csv err.txt out.txt" "$(echo $(ls))"
    rm -f out.txt
    # Table: input, separator, exit, the error stream's first line.
    while IFS='|' read -r input sep want first; do
        printf "$input" >e.csv
        ZYR_CSV_SEPCHAR=$sep conv "$want" "$input" e.csv out.txt
        expect "$input message" "$first" "$(head -1 err.txt)"
        [ "$want" -ne 0 ] && [ -e out.txt ] && fail "$input: output after a failure"
    done <<'TABLE'
a,b\n1,"2"x\n|44|1|separator expected after string delimiter
a,b\n1,2"\n|44|1|unexpected string delimiter
a\n1\n|44|1|number of columns (1) is not plausible
a,b|44|1|Unexpected EOF found
a,b,c\n1,2\n||1|Failed to guess separator (program abended).
TABLE
    # The last line without a line end is a whole line, checked as the others.
    printf 'a,b\n1,2\n3,4' >l.csv
    conv 0 "last line" l.csv out.txt
    expect "last line records" "$(printf '1 2 .\n3 4 .')" "$(cat out.txt)"
    printf 'a,b\n1,2\n3' >l.csv
    ZYR_CSV_SEPCHAR=44 conv 1 "short last line" l.csv out.txt
    grep -q "number of columns is 1 but should be 2" err.txt || fail "short last line text"
    ;;
header)
    printf 'x,y,x\n1,2,a\n' >d.csv
    conv 0 duplicates d.csv out.txt out.desc
    expect "duplicate text" "duplicate value found in line 1 - header line no longer assumed." "$(cat err.txt)"
    expect "generated names" "$(printf '1 1 0 field 1 (categ)\n3 3 0 field 2 (categ)\n5 5 0 field 3 (categ)\n0 0 8 %s' "$(pwd -P)/out.txt")" "$(cat out.desc)"
    printf 'a,1.5\n1,2\n' >f.csv
    conv 0 "number as name" f.csv out.txt out.desc
    expect "float text" "floating point value found in line 1 - header line no longer assumed." "$(cat err.txt)"
    expect "names 1.5" "$(printf '1 1 0 field 1 (categ)\n3 5 1 field 2 (cont)')" "$(head -2 out.desc)"
    printf 'a,,c\n1,2,3\n' >g.csv
    conv 0 "empty name" g.csv out.txt out.desc
    expect "empty text" "empty value found in line 1 - header line no longer assumed." "$(cat err.txt)"
    printf 'a,b\n1,2\n' >h.csv
    ZYR_CSV_HEADER_LINES=0 conv 0 "no header" h.csv out.txt out.desc
    expect "no header records" "$(printf 'a b .\n1 2 .')" "$(cat out.txt)"
    ZYR_CSV_HEADER_LINES=2 conv 0 "two header lines" h.csv out.txt out.desc
    expect "two header lines" "" "$(cat out.txt)"
    ZYR_CSV_HEADER_LINES=3 conv 1 "missing header lines" h.csv out.txt
    grep -q "Incomplete header line found in file (abended)" err.txt || fail "incomplete header"
    # A column empty in every line.
    printf 'a,b,c\n1,,3\n4,,6\n' >e.csv
    conv 0 "empty column" e.csv out.txt out.desc
    expect "empty column warning" 'Warning: field "b" always empty, ignored' "$(cat err.txt)"
    expect "empty column description" "$(printf '1 1 2 a\n4 4 2 c\n0 0 7 %s' "$(pwd -P)/out.txt")" "$(cat out.desc)"
    printf '1,,3\n4,,6\n' >e.csv
    conv 0 "empty column without names" e.csv out.txt out.desc
    expect "numbered warning" 'Warning: field 2 always empty, ignored' "$(tail -1 err.txt)"
    ;;
types)
    # Alignment shows the type: categorical left, the others right.
    printf 'p;q;r;s;t;u;v\n 12;+3;4 ;1e;12.;1,5;x\n1;1;1;1;1;1;"a;""b"""\n' >t.csv
    ZYR_CSV_SEPCHAR=59 conv 0 types t.csv out.txt out.desc
    expect "types" "2 2 2 0 1 1 0" "$(echo $(head -7 out.desc | cut -d' ' -f3))"
    expect "values" "$(printf ' 12 +3 4  1e 12. 1,5 x     .\n  1  1  1 1    1   1 a;"b" .')" "$(cat out.txt)"
    printf 'a\tb\r\n1\t2\r\n' >tab.csv
    ZYR_CSV_SEPCHAR=tab conv 0 tab tab.csv out.txt
    expect "tab and CR LF" "1 2 ." "$(cat out.txt)"
    ZYR_CSV_SEPCHAR=-1 conv 0 "guess" tab.csv out.txt
    expect "guessed tab" "1 2 ." "$(cat out.txt)"
    # The single quote is tried as delimiter when the double quote fits no separator.
    printf "a,b\n'x\"y,z',1\n" >q.csv
    conv 0 "single quote" q.csv out.txt
    expect "single-quoted value" 'x"y,z 1 .' "$(cat out.txt)"
    # Missing values are written as nothing and do not type the column.
    printf 'a,b\n1,?\nx,2\n' >m.csv
    ZYR_CSV_MISSING_VAL='?' conv 0 missing m.csv out.txt out.desc
    expect "missing records" "$(printf '1   .\nx 2 .')" "$(cat out.txt)"
    expect "missing type" "3 3 2 b" "$(sed -n 2p out.desc)"
    # A value of 5000 characters comes through whole.
    long=$(head -c 5000 /dev/zero | tr '\0' 'w')
    printf 'a,b\n1,%s\n' "$long" >w.csv
    conv 0 "long value" w.csv out.txt out.desc
    expect "long value" "1 $long ." "$(cat out.txt)"
    expect "long position" "3 5002 0 b" "$(sed -n 2p out.desc)"
    ;;
peer)
    python3 "$HERE/gen_csv.py" g.csv || fail "generator"
    conv 0 peer g.csv g.txt g.desc
    got=$(python3 "$HERE/csv_fields.py" flat g.txt g.desc | sha256sum | cut -d' ' -f1)
    expect "fields as the csv module reads them" "$(grep -v '^#' "$HERE/peer/csv_fields.sha256")" "$got"
    ;;
*)
    echo "unknown case $CASE"
    exit 2
    ;;
esac
[ "$fails" -eq 0 ] || exit 1
echo "OK $CASE"
