#!/usr/bin/env bash
# Runs of the MPI programs across hosts made as network namespaces on one
# bridge (addresses of 198.51.100.0/24 on that bridge only), the tasks
# started through tmrun with a host file and a launcher that enters the
# host's namespace and mount namespace, the transport forced to TCP.
#   hosts_check.sh BIN_DIR SOURCE_DIR run    two hosts, 4 tasks, the serial result
#   hosts_check.sh BIN_DIR SOURCE_DIR lost   a host's link goes down for good: the job
#                                            ends with 2224 and nothing of it is left
# Exit 77 (skipped) when namespaces cannot be made here.
set -u
BIN=$1
SRC=$2
CASE=$3
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
[ "$(id -u)" = 0 ] || skip "making network namespaces needs root"
command -v ip >/dev/null || skip "the ip command is missing"
command -v unshare >/dev/null || skip "unshare is missing"

ID=zh$$
BR=${ID}b
T=$(mktemp -d /tmp/zyrhosts.XXXXXX)
chmod 755 "$T"
HOSTS=(${ID}a ${ID}c)
ADDRS=(198.51.100.2 198.51.100.3)
cleanup() {
    for ns in "${HOSTS[@]}"; do
        for pid in $(ip netns pids "$ns" 2>/dev/null); do kill -9 "$pid" 2>/dev/null; done
        ip netns del "$ns" 2>/dev/null
        ip link del "v$ns" 2>/dev/null
    done
    ip link del "$BR" 2>/dev/null
    rm -rf "$T"
}
trap cleanup EXIT
ip link add "$BR" type bridge 2>/dev/null || skip "no bridge can be made here"
ip addr add 198.51.100.1/24 dev "$BR"
ip link set "$BR" up
for i in 0 1; do
    ns=${HOSTS[$i]}
    ip netns add "$ns" || skip "no network namespace can be made here"
    ip link add "v$ns" type veth peer name zyr0 netns "$ns" || skip "no veth pair can be made here"
    ip link set "v$ns" master "$BR" up
    ip -n "$ns" addr add "${ADDRS[$i]}/24" dev zyr0
    ip -n "$ns" link set zyr0 up
    ip -n "$ns" link set lo up
    ip -n "$ns" route add default via 198.51.100.1
    mkdir -p "$T/$ns"
done

# The launcher: "<launcher> [options] host command": the host's namespace,
# and a mount namespace in which the host's own directory is /data.
mkdir -p "$T/data"
cat >"$T/enter" <<EOS
#!/bin/sh
while [ \$# -gt 2 ]; do case "\$1" in -*) shift ;; *) break ;; esac; done
host=\$1; shift
case "\$host" in
${ADDRS[0]}) ns=${HOSTS[0]} ;;
${ADDRS[1]}) ns=${HOSTS[1]} ;;
*) echo "enter: unknown host \$host" >&2; exit 1 ;;
esac
exec ip netns exec "\$ns" unshare -m sh -c "mount --bind $T/\$ns $T/data && exec \$*"
EOS
chmod 755 "$T/enter"
printf '%s:2\n%s:2\n' "${ADDRS[0]}" "${ADDRS[1]}" >"$T/hosts"

# Partitions of uneven size: tasks 0 and 1 on the first host, 2 and 3 on
# the second; the parameter file on task 0's host.
DATA=$SRC/tests/descstat/iris.dat
. "$(dirname "$0")/common.sh"
split_into() {
    awk -v d="$T" -v a="${HOSTS[0]}" -v b="${HOSTS[1]}" '{
        k = (NR % 10 < 1) ? 0 : (NR % 10 < 4) ? 1 : (NR % 10 < 6) ? 2 : 3
        print > (d "/" (k < 2 ? a : b) "/p.dat.I" k) }' "$DATA"
}
split_into
desc_params "$T/${HOSTS[0]}/r.par" "$T/data/p.dat" "$T/data"
desc_params "$T/s.par" "$DATA" "$T"

export UCX_TLS=tcp MPIR_CVAR_NOLOCAL=1 UCX_NET_DEVICES=zyr0
export HYDRA_LAUNCHER=ssh HYDRA_LAUNCHER_EXEC=$T/enter HYDRA_IFACE=$BR
export ZYR_MPI_HOSTS=$T/hosts

case $CASE in
run)
    timeout 120 "$BIN/tmrun" -np 4 "$BIN/zyrdescp" "$T/data/r.par" >"$T/out" 2>&1
    rc=$?
    [ $rc = 0 ] || { cat "$T/out"; fail "the run across hosts exits $rc"; }
    timeout 60 "$BIN/zyrdesc" "$T/s.par" >/dev/null 2>&1 || fail "the serial run failed"
    [ -f "$T/${HOSTS[0]}/r.res" ] || fail "no result on task 0's host"
    [ ! -e "$T/${HOSTS[1]}/r.res" ] || fail "a result on the other host"
    cp "$T/${HOSTS[0]}/r.res" "$T/r.res"
    same_result "$T" r s || fail "the result across hosts differs from the serial one"
    ls "$T/${HOSTS[1]}"/r.*.I2 >/dev/null 2>&1 || fail "no message files of task 2 on its host"
    echo "across two hosts: the serial result"
    ;;
lost)
    # A big partition on the second host keeps the run going.
    for i in $(seq 2000); do cat "$T/${HOSTS[1]}/p.dat.I3"; done >"$T/big"
    mv "$T/big" "$T/${HOSTS[1]}/p.dat.I3"
    export ZYR_MPI_HOST_TIMEOUT=6
    # The first file that a task writes on the second host tells that its
    # tasks run: the job starts once the watch is established, so no event
    # is lost, and the wait for the event is bounded by the watch's own.
    exec {events}< <(inotifywait -t 120 -e create --format %f "$T/${HOSTS[1]}" 2>&1)
    line=
    while [ "$line" != "Watches established." ]; do
        read -r -u "$events" line || fail "the watch on the second host failed"
    done
    # Bounded: the job's own bound and its grace, with room for load.
    timeout -s TERM 120 "$BIN/tmrun" -np 4 "$BIN/zyrdescp" "$T/data/r.par" >"$T/out" 2>&1 &
    job=$!
    read -r -u "$events" first || fail "no task ran on the second host"
    exec {events}<&-
    ip link set "v${HOSTS[1]}" down
    rc=0
    wait $job || rc=$?
    [ $rc != 124 ] || fail "the job still runs 120 s after the link went down"
    [ $rc != 0 ] || fail "the job that lost a host exits 0"
    grep -q "tmrun: 2224 The host ${ADDRS[1]} " "$T/out" || { cat "$T/out"; fail "no message 2224"; }
    for ns in "${HOSTS[@]}"; do
        [ -z "$(ip netns pids "$ns")" ] || fail "processes of the job are left on host $ns"
    done
    echo "a lost host ends the job with 2224, exit $rc, nothing left"
    ;;
*) fail "unknown case $CASE" ;;
esac
