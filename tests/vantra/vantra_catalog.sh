#!/usr/bin/env bash
# The catalog corpus over its fixture, compared with the expected rows; and
# the column count of each fixture table equals information_schema's.
set -euo pipefail
vdb="$ZYR_SOURCE_DIR/scripts/vantra-db"
here="$ZYR_SOURCE_DIR/tests/vantra"
"$vdb" psql -f - <"$here/catalog_fixture.sql" >/dev/null
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
rc=0
"$1" >"$actual" || rc=$?
if ! diff -u "$here/catalog_expected.txt" "$actual"; then
    echo "catalog rows differ from catalog_expected.txt"
    exit 1
fi
[ $rc -eq 0 ] || { echo "the corpus reported errors"; exit 1; }
counts=$("$vdb" psql -At -c "SELECT s.table_schema, s.table_name, s.n, k.n FROM
    (SELECT table_schema, table_name, count(*) AS n FROM information_schema.columns
     WHERE table_schema IN ('ZYRCAT', 'O''B') GROUP BY 1, 2) s
    JOIN (SELECT \"TBCREATOR\", \"TBNAME\", count(*) AS n FROM \"SYSKOV\".\"SYSCOLUMNS\"
          GROUP BY 1, 2) k
      ON k.\"TBCREATOR\" = s.table_schema AND k.\"TBNAME\" = s.table_name WHERE s.n <> k.n")
[ -z "$counts" ] || { echo "column counts differ: $counts"; exit 1; }
echo "catalog rows as expected"
