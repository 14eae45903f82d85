#!/usr/bin/env bash
# Fixture cleanup: stops the cluster and checks that nothing of it remains:
# no process, no directory, a free port, "not running" with exit 3; a
# second stop is fine.
set -uo pipefail
vdb="$ZYR_SOURCE_DIR/scripts/vantra-db"
env=$ZYR_BUILD_DIR/vantra/env
dir= port= pid=
if [ -f "$env" ]; then
    # shellcheck disable=SC1090
    . "$env"
    dir=$ZYR_VANTRA_DIR
    port=$ZYR_VANTRA_PORT
    pid=$(head -n 1 "$dir/data/postmaster.pid" 2>/dev/null || true)
fi
"$vdb" stop || { echo "stop failed"; exit 1; }
fail=0
if [ -n "$dir" ]; then
    [ ! -e "$dir" ] || { echo "$dir is still there"; fail=1; }
    if [ -n "$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF "$dir"; then
        echo "postmaster $pid still runs"; fail=1
    fi
    if grep -lsF "$dir" /proc/[0-9]*/cmdline >/dev/null 2>&1; then
        echo "a process of $dir remains"; fail=1
    fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        echo "port $port is still in use"; fail=1
    fi
fi
status=$("$vdb" status)
rc=$?
[ "$status" = "not running" ] && [ $rc -eq 3 ] || { echo "status: $status ($rc)"; fail=1; }
"$vdb" stop >/dev/null || { echo "second stop failed"; fail=1; }
[ $fail -eq 0 ] && echo "cluster stopped and removed"
exit $fail
