#!/usr/bin/env bash
# kernel_db_mpi.sh MPIEXEC DRIVER MPI-DRIVER WORK-DIR
# The database input cursor in runs of several tasks over a table of 1,000
# rows on nodes 0-3: no row is read twice and together the tasks read the
# serial listing; a task without a node reads nothing and ends well; the
# user's selection holds on every task; a serial edition, which cannot split
# a table, ends a run of two tasks on every task with 4799 and a serial run
# without it. Three tasks write a result table; a table that cannot take
# the rows, a table space the server refuses and a failed batch on one task
# end every task non-zero, and only the failed task's rows are lost.
set -uo pipefail
mpiexec=$1
driver=$2
driverp=$3
work=$4
vdb="$ZYR_SOURCE_DIR/scripts/vantra-db"
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 2
# shellcheck disable=SC1090
eval "$("$vdb" env)" || fail "the cluster is not running"
sql() { "$vdb" sql --implicit --dsn ZYRDB "$@"; }
"$vdb" nodes 0 1 2 3 >/dev/null || fail "nodes"
sql --keep-going -e 'DROP TABLE "KDMPI1000"' >/dev/null 2>&1 || true
sql -e 'CREATE TABLE "KDMPI1000" ("ID" INTEGER NOT NULL, "NAME" VARCHAR(10))' \
    -e 'INSERT INTO "KDMPI1000" SELECT i, '"'"'n'"'"' || i FROM generate_series(1, 1000) AS i' \
    >/dev/null || fail "fixture table"

source_file() { # DSN WHERE-LINES...
    local dsn=$1
    shift
    printf 'data-source\nKD\ndatatype Vantra\ndbname %s\nend-of-database-setting\n' "$dsn"
    printf 'table KDMPI1000\nnumberOfColumns 2\nID\ncont single\nNAME\ncat single\n'
    if [ $# -gt 0 ]; then
        printf 'whereClause %d\n' $#
        printf '%s\n' "$@"
    fi
    printf 'endofVantrasettings\ncomputed-fields 0\nrecord-filter-disjunctions 0\n'
}

source_file ZYRDB > all.src
"$driver" -o serial.lst all.src 2> serial.err || fail "serial run: $(cat serial.err)"
[ "$(wc -l < serial.lst)" = 1000 ] || fail "the serial run lists $(wc -l < serial.lst) rows"
sort serial.lst > serial.sorted

for n in 3 5; do
    rm -f listing.I*
    "$mpiexec" -n $n "$driverp" -o listing all.src 2> mpi$n.err || fail "-n $n: $(cat mpi$n.err)"
    cat listing.I* | sort > joined$n.sorted
    diff -q serial.sorted joined$n.sorted >/dev/null || fail "-n $n: the tasks' listings differ from the serial one"
    [ -z "$(cut -f1 joined$n.sorted | uniq -d)" ] || fail "-n $n: an ID comes twice"
done
[ -s listing.I4 ] && fail "task 4 owns no node and listed rows"

source_file ZYRDB '"ID" = 1 OR "ID" = 2' > two.src
rm -f listing.I*
"$mpiexec" -n 3 "$driverp" -o listing two.src 2> two.err || fail "selection: $(cat two.err)"
[ "$(cat listing.I* | cut -f1 | sort | paste -sd ' ')" = "1 2" ] || fail "selection: $(cat listing.I*)"

# Three tasks write the table into a result table: every row once, and the
# output-parameter file from task 0 only, owner-only.
{
    source_file ZYRDB | sed '$d'
    printf 'record-filter-disjunctions 0\noutput\nOUT\ndatatype Vantra\n'
    printf 'output-parameter-file %s/out.par\n' "$work"
    printf 'dbname ZYRDB\nend-of-database-setting\ntable KDMPIOUT\noutput-append-data 0\n'
    printf 'endofVantrasettings\n'
} > out.src
sql --keep-going -e 'DROP TABLE "KDMPIOUT"' >/dev/null 2>&1 || true
"$mpiexec" -n 3 "$driverp" -o outlisting out.src 2> out.err || fail "output, -n 3: $(cat out.err)"
count=$(sql -e 'SELECT COUNT(DISTINCT "ID"), COUNT(*) FROM "KDMPIOUT"' 2>&1 | tail -1)
[ "$count" = "1000	1000" ] || fail "output, -n 3: the result table holds $count"
[ "$(stat -c %a out.par)" = 600 ] || fail "output-parameter file mode $(stat -c %a out.par)"
[ "$(grep -c '^datatype Vantra$' out.par)" = 1 ] || fail "output-parameter file: $(cat out.par)"
sql -e 'DROP TABLE "KDMPIOUT"' >/dev/null

# The serial edition: one task reads, two tasks end with 4799 on both.
source_file ZYRDBS2 > s2.src
"$driver" -o s2.lst -msg s2.msg -last s2.last s2.src 2> s2.err || fail "serial edition, one task: $(cat s2.err)"
[ "$(wc -l < s2.lst)" = 1000 ] || fail "serial edition, one task lists $(wc -l < s2.lst) rows"
grep -q 4799 s2.msg s2.last 2>/dev/null && fail "a serial run recorded 4799"
rm -f s2p.*
task() { # N: one task of the run, its exit code kept in s2p.rcN
    printf '%s -o s2p -msg s2p.msg%s -last s2p.last%s s2.src; echo $? > s2p.rc%s' "$driverp" "$1" "$1" "$1"
}
"$mpiexec" -n 1 sh -c "$(task 0)" : -n 1 sh -c "$(task 1)" > s2p.out 2>&1
for t in 0 1; do
    [ "$(cat s2p.rc$t 2>/dev/null)" != 0 ] || fail "serial edition, task $t of two ended well"
    grep -q 4799 s2p.last$t || fail "task $t: no 4799 in its last-message file: $(cat s2p.last$t)"
done

# Three tasks, each with its own message files and its exit code in
# NAME.rcN; every task must end non-zero.
three_fail() { # NAME SOURCE
    local name=$1 src=$2 t args=()
    rm -f "$name".rc* "$name".msg* "$name".last* "$name".lst.* "$name".out
    for t in 0 1 2; do
        [ $t -gt 0 ] && args+=(:)
        args+=(-n 1 sh -c "$driverp -o $name.lst -msg $name.msg$t -last $name.last$t $src; echo \$? > $name.rc$t")
    done
    "$mpiexec" "${args[@]}" > "$name.out" 2>&1
    for t in 0 1 2; do
        [ "$(cat "$name.rc$t" 2>/dev/null)" != 0 ] || fail "$name: task $t ended well"
    done
}
output_part() { # TABLE APPEND [TABLESPACE]
    printf 'output\nOUT\ndatatype Vantra\noutput-parameter-file %s/out.par\n' "$work"
    printf 'dbname ZYRDB\nend-of-database-setting\ntable %s\n' "$1"
    [ $# -gt 2 ] && printf 'tablespace %s\n' "$3"
    printf 'output-append-data %s\nendofVantrasettings\n' "$2"
}

# Appending to a table that lacks an output column fails on every task,
# and task 0 names the column.
sql --keep-going -e 'DROP TABLE "KDMPIAPP"' >/dev/null 2>&1 || true
sql -e 'CREATE TABLE "KDMPIAPP" ("ID" INTEGER, "OTHER" VARCHAR(10))' >/dev/null || fail "KDMPIAPP"
{ source_file ZYRDB | sed '$d'; printf 'record-filter-disjunctions 0\n'; output_part KDMPIAPP 1; } > app.src
three_fail app app.src
grep -q 2325 app.msg0 || fail "append: no 2325 in task 0's messages: $(cat app.msg0)"
sql -e 'DROP TABLE "KDMPIAPP"' >/dev/null

# A table space the server refuses ends all three tasks.
{ source_file ZYRDB | sed '$d'; printf 'record-filter-disjunctions 0\n'; output_part KDMPINOTS 0 NOSUCH; } > nots.src
three_fail nots nots.src

# Each task appends its own partition file to an integer column; task 2's
# holds an "x": its rows are rolled back, those of tasks 0 and 1 stay, and
# every task ends non-zero.
seq 1 333 > outi.I0
seq 334 666 > outi.I1
seq 667 1000 | sed 's/^701$/x/' > outi.I2
{
    printf 'data-source\nFLAT\ndatatype UVXFILE\ndatafiles 1\nouti\nrecllen 12\n'
    printf 'datafields 1\nA\ncat single 1 1 4 \n\ncomputed-fields 0\nrecord-filter-disjunctions 0\n'
    output_part KDMPIOUTI 1
} > outi.src
sql --keep-going -e 'DROP TABLE "KDMPIOUTI"' >/dev/null 2>&1 || true
sql -e 'CREATE TABLE "KDMPIOUTI" ("A" INTEGER)' >/dev/null || fail "KDMPIOUTI"
three_fail outi outi.src
kept=$(sql -e 'SELECT COUNT(*), MIN("A"), MAX("A") FROM "KDMPIOUTI"' 2>&1 | tail -1)
[ "$kept" = "666	1	666" ] || fail "the failed task's rows: the table holds $kept"
sql -e 'DROP TABLE "KDMPIOUTI"' >/dev/null

sql -e 'DROP TABLE "KDMPI1000"' >/dev/null
echo PASS
