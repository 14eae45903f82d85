#!/bin/bash
# End-to-end checks of the partition count on the database stand-in:
# node counts of the partitioned editions, the answer 1 of the others, and
# the failures with their messages in the parameter file.
# Usage: dbparts.sh CASE   (the cluster of the fixture vantra_db runs)
CASE=$1
PARTS="$ZYR_BIN_DIR/zyrdbparts"
VDB="$ZYR_SOURCE_DIR/scripts/vantra-db"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$HERE/tools_frame.sh"
T=$WORK
# shellcheck disable=SC1090
. "$("$VDB" env >"$T/env" && echo "$T/env")"

# par DSN TABLE [FILE]: the parameter file as the caller writes it.
par() {
    local file=${3:-$T/p.par}
    printf '%s\n%s\nZYRTEST\n%s\n\n\n' "$T/p.lst" "$1" "$2" >"$file"
    chmod 600 "$file"
}

# count LABEL DSN TABLE EXIT ANSWER: one run and its answer.
count() {
    par "$2" "$3"
    "$PARTS" "$T/p.par" >out.txt 2>err.txt
    local rc=$?
    ((rc == $4)) || fail "$1: exit $rc, expected $4 ($(head -2 "$T/p.par"))"
    [ -z "$5" ] || holds "$T/p.par" "$5\n" "$1"
}

make_table() {
    "$VDB" sql --dsn ZYRDB -e 'DROP TABLE "T"' >/dev/null 2>&1
    "$VDB" sql --dsn ZYRDB -e 'CREATE TABLE "T" ("A" INTEGER) IN "ZYRTS"' >/dev/null ||
        fail "table T cannot be made"
}

case_counts() {
    trap '"$VDB" nodes 0 1 2 3 >/dev/null; rm -rf "$WORK"' EXIT
    "$VDB" nodes 0 1 2 3 >/dev/null || fail "nodes"
    make_table
    local dsn
    for dsn in ZYRDBF5 ZYRDBPX11 ZYRDBPX12; do
        count "$dsn" "$dsn" T 0 4
        [ "$(stat -c %a "$T/p.par")" = 600 ] || fail "$dsn: answer of mode $(stat -c %a "$T/p.par")"
    done
    "$VDB" nodes 3 7 9 >/dev/null || fail "nodes 3 7 9"
    for dsn in ZYRDBF5 ZYRDBPX12; do
        count "$dsn 3 7 9" "$dsn" T 0 3
    done
    [ "$(ls -A "$T" | grep -c zyrdbparts)" = 0 ] || fail "temporaries left: $(ls -A "$T")"
}

case_one() {
    local row
    for row in "ZYRDB T" "ZYRDB NOSUCH" "ZYRDBORV T" "ZYRDBPG T"; do
        # shellcheck disable=SC2086
        count "$row" $row 0 1
    done
}

case_failures() {
    make_table
    count "no table" ZYRDBF5 NOSUCH 1 ""
    [ -s "$T/p.par" ] || fail "no table: no message in the parameter file"
    grep -q '^4796 (E) ' "$T/p.par" || fail "no table: $(head -2 "$T/p.par")"
    grep -q '^4792 (E) .*Table ZYRTEST\.NOSUCH does not exist' "$T/p.par" ||
        fail "no table: not named: $(cat "$T/p.par")"
    read -r number severity _ <"$T/p.lst"
    [ "$number $severity" = "4792 -2" ] || fail "no table: last message '$number $severity'"

    count "no DSN" NOSUCH T 1 ""
    grep -q '^2303 (E) .*IM002: .*Data source name not found' "$T/p.par" ||
        fail "no DSN: $(head -2 "$T/p.par")"
    read -r number severity _ <"$T/p.lst"
    [ "$number $severity" = "2303 -2" ] || fail "no DSN: last message '$number $severity'"

    # A long path.
    local dir=$T/$(printf 'd%.0s' {1..120})/$(printf 'e%.0s' {1..120})
    mkdir -p "$dir"
    local long=$dir/$(printf 'p%.0s' {1..40}).par
    ((${#long} >= 300)) || fail "path of ${#long} characters"
    par ZYRDB T "$long"
    "$PARTS" "$long" >out.txt 2>err.txt || fail "long path: exit $?"
    holds "$long" '1\n' "long path"

    # An unreadable parameter file: six empty lines, no connection.
    "$PARTS" "$T/nosuch/p.par" >out.txt 2>err.txt
    rc=$?
    ((rc == 1)) || fail "unreadable file: exit $rc"

    "$PARTS" >out.txt 2>err.txt
    rc=$?
    ((rc == 1)) || fail "usage: exit $rc"
    holds out.txt 'Usage: zyrdbparts full_path_parfilename \n' "usage"
}

case_kinds() {
    # The parameter file is read before it is written, so a FIFO is no
    # caller's; the other kinds cannot be read: nothing to connect to. (It is
    # also the run's message file, so a failed run leaves its messages.)
    local kind rc
    for kind in link dangling device socket directory; do
        par ZYRDB T "$T/keep.par"
        kind_of "$T/p.par" "$kind" "$T/keep.par"
        [ "$kind" = link ] && chmod 640 "$T/aside"
        "$PARTS" "$T/p.par" >out.txt 2>err.txt
        rc=$?
        case $kind in
        link)
            ((rc == 0)) || fail "link: exit $rc"
            [ -L "$T/p.par" ] || fail "link: replaced by a file"
            holds "$T/aside" '1\n' "link: its target"
            [ "$(stat -c %a "$T/aside")" = 640 ] || fail "link: target of mode $(stat -c %a "$T/aside")"
            ;;
        dangling) ((rc != 0)) && [ -L "$T/p.par" ] || fail "dangling link: exit $rc, or replaced" ;;
        device) ((rc != 0)) && [ -c "$T/p.par" ] || fail "device: exit $rc, or replaced" ;;
        socket) ((rc != 0)) && [ -S "$T/p.par" ] || fail "socket: exit $rc, or replaced" ;;
        directory) ((rc != 0)) && [ -d "$T/p.par" ] && [ -z "$(ls -A "$T/p.par")" ] ||
            fail "directory: exit $rc, or written into" ;;
        esac
        for f in "$T"/p.par.* "$T"/aside.*; do
            [ -e "$f" ] && fail "$kind: left beside it: $f"
        done
    done
    rm -rf "$T/p.par" "$T/aside"
}

run_case "$CASE"
