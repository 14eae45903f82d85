#!/usr/bin/env bash
# Release-6 DDL on ZYRDB: the created table has PostgreSQL's types and the
# comment, its placement and key are recorded; a rolled-back creation leaves
# no table and no record; an unknown table space creates nothing.
set -euo pipefail
vdb="$ZYR_SOURCE_DIR/scripts/vantra-db"
sql() { "$vdb" sql --dsn ZYRDB "$@"; }
create='CREATE TABLE "ZYRTEST"."T" ("A" INTEGER NOT NULL, "B" VARCHAR(20), "C" DOUBLE, "D" LONG VARCHAR) IN "ZYRTS" PARTITIONING KEY("A" ) NOT LOGGED INITIALLY'
comment="COMMENT ON TABLE \"ZYRTEST\".\"T\" IS 'it''s'"
fail=0
check() {
    if [ "$2" != "$3" ]; then
        echo "$1: got '$2', expected '$3'"; fail=1
    fi
}
sql --keep-going -e 'DROP TABLE "ZYRTEST"."T"' >/dev/null 2>&1 || true
sql -e "$create" -e "$comment"
described=$("$vdb" psql -c '\d+ "ZYRTEST"."T"')
echo "$described"
echo "$described" | grep -qE '^ C +\| double precision' || { echo "C is not double precision"; fail=1; }
echo "$described" | grep -qE '^ D +\| text' || { echo "D is not text"; fail=1; }
check comment "$("$vdb" psql -At -c '\dt+ "ZYRTEST"."T"' | awk -F'|' '{print $NF}')" "it's"
check tbspace "$(sql -e "SELECT TBSPACE FROM SYSCAT.TABLES WHERE TABNAME = 'T' AND TABSCHEMA = 'ZYRTEST'")" ZYRTS
check partkeyseq "$(sql -e "SELECT NAME, PARTKEYSEQ FROM SYSKOV.SYSCOLUMNS WHERE TBNAME = 'T' AND TBCREATOR = 'ZYRTEST' AND NAME IN ('A', 'B') ORDER BY 1" | paste -sd ' ')" "A	1 B	0"
sql -e 'DROP TABLE "ZYRTEST"."T"'

# The same ended by a rollback leaves neither the table nor its records.
sql --rollback -e "$create" -e "$comment"
check "rolled back" "$(sql -e "SELECT COUNT(*) FROM SYSKOV.SYSTABLES WHERE NAME = 'T' AND CREATOR = 'ZYRTEST'")" 0
check "records" "$("$vdb" psql -At -c 'SELECT count(*) FROM zyrvantra.placement p WHERE NOT EXISTS (SELECT 1 FROM pg_class c WHERE c.oid = p.reloid)')" 0

# An unknown table space: 42704, nothing created.
out=$(sql -e 'CREATE TABLE "ZYRTEST"."T" ("A" INTEGER) IN "NOSUCH"' 2>&1 || true)
echo "$out" | grep -q 'SQLSTATE 42704' || { echo "IN NOSUCH: $out"; fail=1; }
check "refused" "$(sql -e "SELECT COUNT(*) FROM SYSKOV.SYSTABLES WHERE NAME = 'T' AND CREATOR = 'ZYRTEST'")" 0
[ $fail -eq 0 ] && echo "release-6 DDL as expected"
exit $fail
