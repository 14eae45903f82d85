#!/usr/bin/env bash
# Fixture: starts the cluster of the db tests. It prints the path of its env
# file; when started as root the server runs as "postgres".
set -euo pipefail
vdb="$ZYR_SOURCE_DIR/scripts/vantra-db"
out=$("$vdb" start)
echo "$out"
[ -f "$out" ] || { echo "start printed no env file: $out"; exit 1; }
# shellcheck disable=SC1090
. "$out"
pid=$(head -n 1 "$ZYR_VANTRA_DIR/data/postmaster.pid")
owner=$(ps -o user= -p "$pid" | tr -d ' ')
if [ "$(id -u)" -eq 0 ] && [ "$owner" != postgres ]; then
    echo "the server runs as $owner, not postgres"
    exit 1
fi
mode=$(stat -c %a "$ZYR_VANTRA_DIR")
[ "$mode" = 711 ] || { echo "cluster directory has mode $mode"; exit 1; }
mode=$(stat -c %a "$ZYR_VANTRA_PWFILE")
[ "$mode" = 600 ] || { echo "password file has mode $mode"; exit 1; }
hba=$(grep -v -e '^[[:space:]]*#' -e '^[[:space:]]*$' "$ZYR_VANTRA_DIR/data/pg_hba.conf")
want=$'local all all peer\nhost all all 127.0.0.1/32 scram-sha-256'
[ "$hba" = "$want" ] || { echo "pg_hba.conf holds: $hba"; exit 1; }
"$vdb" status
