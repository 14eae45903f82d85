#!/usr/bin/env bash
# The MPI build zyrassocp over partitioned tables of the database stand-in:
# each task reads the rows of its nodes, placed by the table's partitioning
# key whatever column the node clause names, so that a table partitioned
# on its transaction column gives the serial result with the columns of the
# data source in either order, also with a key of two columns one of which
# the data source does not select; a table partitioned on its item column
# spreads transactions over the tasks and is refused on every task, also
# over TCP. Record selections with a FROM inside an expression leave the
# placement to the key.
#   pdb_key.sh MPIEXEC NP CASE   (the cluster of the fixture vantra_db runs)
# Needs ZYR_BIN_DIR, ZYR_BUILD_DIR and ZYR_SOURCE_DIR.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/assoc_baskets.sh"
. "$(dirname "${BASH_SOURCE[0]}")/mpi_parity.sh"
NORMALIZE="$ZYR_SOURCE_DIR/tests/assoc/peer/normalize.awk"
VDB="$ZYR_SOURCE_DIR/scripts/vantra-db"
# shellcheck disable=SC1090
eval "$("$VDB" env)" || { echo "the cluster is not running"; exit 1; }
sql() { "$VDB" sql --implicit --dsn ZYRDB "$@"; }
DSN=ZYRDBPX12

# The itemsets and rules, normalised and sorted.
norm() {
    awk -v mode=ours -f "$NORMALIZE" "$1" | grep -v '^L ' | LC_ALL=C sort
}

# same_results LABEL: the serial result s.txt and the MPI result p.txt
# have the same head lines and the same itemsets and rules, and the serial
# run found some.
same_results() {
    if ! diff <(head_lines s.txt) <(head_lines p.txt) >head.diff; then
        fail "$1: head lines: $(head -6 head.diff | tr '\n' ' ')"
    fi
    norm s.txt >s.n
    norm p.txt >p.n
    diff -q s.n p.n >/dev/null || fail "$1: sections: $(diff s.n p.n | head -4)"
    [[ -s s.n ]] || fail "$1: the serial run found nothing"
}

# tables: 1,500 generated baskets as (GRP, TID, ITEM) rows in the tables
# PK_TID (key TID), PK_GRPTID (key GRP, TID; GRP follows from TID) and
# PK_ITEM (key ITEM), on the nodes 0 to 3.
tables() {
    "$VDB" nodes 0 1 2 3 >/dev/null || fail "nodes"
    "$TOOLS/zyr_baskets" 4 1500 20 >b.txt || fail "baskets"
    awk '{ for (i = 3; i <= NF; i++) printf "(%d, %d, '"'"'i%s'"'"')\n", $2 % 7, $2, $i }' b.txt |
        paste -sd, >rows.sql
    local t key
    for t in TID:'"TID"' GRPTID:'"GRP", "TID"' ITEM:'"ITEM"'; do
        key=${t#*:}
        sql --keep-going -e "DROP TABLE \"PK_${t%%:*}\"" >/dev/null 2>&1
        sql -e "CREATE TABLE \"PK_${t%%:*}\" (\"GRP\" INTEGER NOT NULL, \"TID\" INTEGER NOT NULL, \"ITEM\" VARCHAR(10)) IN \"ZYRTS\" PARTITIONING KEY ($key)" \
            -e "INSERT INTO \"PK_${t%%:*}\" VALUES $(cat rows.sql)" >/dev/null ||
            fail "table PK_${t%%:*}"
    done
}

# table_par NAME TABLE FIRST SECOND RESULT [WHERE]: NAME.par over TABLE,
# selecting the columns FIRST and SECOND in this order, with the record
# selection WHERE (one line) when given.
table_par() {
    {
        par_head "$1" "Baskets of a table" Baskets | sed '/^datatype/,$d'
        printf 'datatype Vantra\ndbname %s\nend-of-database-setting\n' "$DSN"
        printf 'table %s\nnumberOfColumns 2\n%s\ncat single\n%s\ncat single\n' "$2" "$3" "$4"
        [[ -z ${6:-} ]] || printf 'whereClause 1\n%s\n' "$6"
        printf 'endofVantrasettings\ncomputed-fields 0\nrecord-filter-disjunctions 0\n'
        printf 'sequential-patterns 0\nname-mappings 0\ntaxonomy-paths 0\n'
        printf 'transaction-id-field TID\nitem-id-field ITEM\nresult-file %s\n' "$5"
    } >"$1.par"
}

case_key_order() {
    tables
    local t order
    for t in PK_TID PK_GRPTID; do
        for order in "TID ITEM" "ITEM TID"; do
            # shellcheck disable=SC2086
            table_par s "$t" $order "$WORK/s.txt"
            "$SERIAL" -par s.par -supcnt 45 -conf 40 >s.stdout 2>s.stderr ||
                { fail "$t $order: serial exit $?: $(head -3 s.stderr)"; continue; }
            grep -q 'Number of Transactions = 1500' s.txt ||
                fail "$t $order: serial: $(grep 'Number of Trans' s.txt)"
            # shellcheck disable=SC2086
            table_par p "$t" $order "$WORK/p.txt"
            mpi -paraQuiet -par p.par -supcnt 45 -conf 40 >p.stdout 2>p.stderr ||
                { fail "$t $order: MPI exit $?: $(head -3 p.stderr)"; continue; }
            same_results "$t $order"
        done
    done
    # No transaction on two nodes, whatever column the node function is
    # given.
    local split
    for t in PK_TID PK_GRPTID; do
        split=$("$VDB" sql --implicit --dsn "$DSN" -e "SELECT COUNT(*) FROM \"$t\" WHERE NODENUMBER(\"ITEM\") <> NODENUMBER(\"TID\") OR NODENUMBER(\"GRP\") <> NODENUMBER(\"TID\")" 2>&1 | tail -1)
        [[ $split == 0 ]] || fail "$t: $split rows placed by another column"
    done
}

# Record selections whose expressions hold a FROM of their own (SUBSTRING,
# TRIM, EXTRACT), a CAST or a string with the word in it: the rows are still
# placed by the table's key, so the item-first columns of PK_TID give the
# serial result.
case_from_in_expression() {
    tables
    local where
    while IFS= read -r where; do
        table_par s PK_TID ITEM TID "$WORK/s.txt" "$where"
        rm -f s.txt p.txt
        "$SERIAL" -par s.par -supcnt 20 -conf 40 >s.stdout 2>s.stderr ||
            { fail "$where: serial exit $?: $(head -3 s.stderr)"; continue; }
        table_par p PK_TID ITEM TID "$WORK/p.txt" "$where"
        mpi -paraQuiet -par p.par -supcnt 20 -conf 40 >p.stdout 2>p.stderr ||
            { fail "$where: MPI exit $?: $(head -3 p.stderr) $(grep -h '^8057' p.err* | head -1)"; continue; }
        same_results "$where"
    done <<'WHERE'
SUBSTRING("ITEM" FROM 2 FOR 1) <> '3'
TRIM(LEADING 'i' FROM "ITEM") <> '7'
EXTRACT(YEAR FROM DATE '2001-02-03') = 2001 AND "TID" > 100
CAST("TID" AS VARCHAR(10)) <> 'FROM "PK_ITEM"' AND "ITEM" <> 'i2'
WHERE
}

case_item_key() {
    tables
    item_key_run
}

item_key_run() {
    table_par p PK_ITEM TID ITEM "$WORK/p.txt"
    mpi -par p.par -supcnt 45 -conf 40 >p.stdout 2>p.stderr
    local rc=$?
    [[ $rc -ne 0 && $rc -ne 124 ]] || fail "item key: exit $rc"
    [[ ! -e p.txt ]] || fail "item key: a result was written"
    # The message file of every task (task 0's without a suffix).
    local files
    files=$(grep -l '^8057 .*The transaction [0-9]* lies in the data of task [0-9] and of task [0-9]:' \
        p.err p.err.I* 2>/dev/null | wc -l)
    [[ $files -eq $NP ]] || fail "item key: the message in $files of $NP tasks: $(cat p.err* | head -4)"
}

# The same refusal with the transport forced to TCP, ten times: every run
# ends within its bound, non-zero, with the message on every task.
case_item_key_tcp() {
    local k
    export OMPI_MCA_btl=self,tcp
    tables
    for k in 1 2 3 4 5 6 7 8 9 10; do
        rm -f p.txt p.err p.err.I*
        item_key_run
    done
}

run_case "$CASE"
