#!/usr/bin/env bash
# Each data source presents its edition and release; ZYRDBPG the driver's own.
set -euo pipefail
vdb="$ZYR_SOURCE_DIR/scripts/vantra-db"
fail=0
expect() {
    local dsn=$1 want=$2 got
    got=$("$vdb" sql --dsn "$dsn" --info | sed -n 's/^product: //p;s/^release: //p' | paste -sd ' ')
    if [ "$got" != "$want" ]; then
        echo "$dsn: '$got', expected '$want'"; fail=1
    fi
}
expect ZYRDB "Vantra/Unix 06.01.0000"
expect ZYRDBF52 "Vantra/Unix 05.02.0000"
expect ZYRDBF5 "Vantra/Unix 05.00.0000"
expect ZYRDBS2 "Vantra/Unix 02.01.0000"
expect ZYRDBS1 "Vantra/Unix 01.02.0000"
expect ZYRDBPX11 "Vantra/Unix PX 01.01.0000"
expect ZYRDBPX12 "Vantra/Unix PX 01.02.0000"
expect ZYRDBORV "Vantra 07.01.0000"
pg=$("$vdb" sql --dsn ZYRDBPG --info)
echo "$pg" | grep -qx 'product: PostgreSQL' || { echo "ZYRDBPG: $pg"; fail=1; }
echo "$pg" | grep -qE '^release: [0-9]+\.[0-9]+\.[0-9]+$' || { echo "ZYRDBPG: $pg"; fail=1; }
[ $fail -eq 0 ] && echo "all data sources present their products"
exit $fail
