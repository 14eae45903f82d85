#!/usr/bin/env bash
# A second cluster of another build tree, while the fixture's runs: its
# first port is taken, so it takes the next free one; add-role makes a role
# with its upper-case schema; a crashed run (postmaster killed) is cleaned
# up by stop.
set -uo pipefail
vdb="$ZYR_SOURCE_DIR/scripts/vantra-db"
# shellcheck disable=SC1090
. "$ZYR_BUILD_DIR/vantra/env"
busy=$ZYR_VANTRA_PORT
tree=$(mktemp -d)
export ZYR_BUILD_DIR=$tree ZYR_VANTRA_PORT=$busy
fail=0
cleanup() {
    "$vdb" stop >/dev/null 2>&1
    rm -rf "$tree"
}
trap cleanup EXIT
"$vdb" start >/dev/null || { echo "second start failed"; exit 1; }
# shellcheck disable=SC1090
. "$tree/vantra/env"
[ "$ZYR_VANTRA_PORT" != "$busy" ] || { echo "took the busy port $busy"; fail=1; }
"$vdb" add-role zyrprobe
got=$("$vdb" psql -At -c "SELECT n.nspname || ' ' || r.rolname FROM pg_namespace n
    JOIN pg_roles r ON r.oid = n.nspowner WHERE n.nspname = 'ZYRPROBE'")
[ "$got" = "ZYRPROBE zyrprobe" ] || { echo "add-role: '$got'"; fail=1; }
dir=$ZYR_VANTRA_DIR
pid=$(head -n 1 "$dir/data/postmaster.pid")
kill -KILL "$pid"
"$vdb" stop >/dev/null || { echo "stop after a crash failed"; fail=1; }
[ ! -e "$dir" ] || { echo "$dir left behind"; fail=1; }
out=$("$vdb" status)
[ "$out" = "not running" ] || { echo "status: $out"; fail=1; }
[ $fail -eq 0 ] && echo "second cluster started on another port and cleaned up after a crash"
exit $fail
