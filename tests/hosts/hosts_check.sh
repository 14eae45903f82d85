#!/usr/bin/env bash
# Runs of the MPI programs across hosts made as network namespaces on one
# bridge (addresses of 198.51.100.0/24 on that bridge only), the tasks
# started through tmrun with a host file and a launcher that enters the
# host's namespace and a mount namespace in which the host's own directory
# is the jobs' directory, the transport forced to TCP. Tasks 0 and 1 run on
# the first host, 2 and 3 on the second; each host holds its tasks'
# partitions and the first one the other inputs.
#   hosts_check.sh BIN_DIR SOURCE_DIR run FAMILY  a program of common.sh across
#                                               the hosts: the serial result
#   hosts_check.sh BIN_DIR SOURCE_DIR lost        a host's link goes down for good:
#                                               the job ends with 2224 and nothing
#                                               of it is left
#   hosts_check.sh BIN_DIR SOURCE_DIR bounce      a host's link goes down and comes
#                                               back: the job ends with the serial
#                                               result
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
# and a mount namespace in which the host's own directory is $T/data.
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

. "$(dirname "$0")/common.sh"
export UCX_TLS=tcp MPIR_CVAR_NOLOCAL=1 UCX_NET_DEVICES=zyr0
export HYDRA_LAUNCHER=ssh HYDRA_LAUNCHER_EXEC=$T/enter HYDRA_IFACE=$BR
export ZYR_MPI_HOSTS=$T/hosts

# stage FAMILY: the family's serial reference in $T/serial and its job of
# four tasks: written in $T/stage, naming $T/data, then each partition
# moved to its task's host, the other files to the first host, and the
# files that every task reads copied to the second.
stage() {
    mkdir -p "$T/serial" "$T/stage"
    "${1}_serial" "$T/serial" >"$T/serial.out" 2>&1 || { tail -5 "$T/serial.out"; fail "the serial run"; }
    EVERYWHERE=
    "${1}_job" "$T/serial" "$T/stage" 4 || fail "the tasks' inputs"
    JOB=("${JOB[@]//$T\/stage/$T/data}")
    local f k
    for f in "$T/stage"/*; do
        case $f in
        *.I[0-3]) k=${f##*.I} ;;
        *) k=0 ;;
        esac
        ! grep -q "$T/stage" "$f" || sed -i "s#$T/stage#$T/data#g" "$f"
        mv "$f" "$T/${HOSTS[$((k / 2))]}/"
    done
    for f in $EVERYWHERE; do
        cp "$T/${HOSTS[0]}/$f" "$T/${HOSTS[1]}/"
    done
}

# job [TIMEOUT-OPTIONS]: the staged job through tmrun, from the jobs'
# directory, bounded; its output in $T/out.
job() {
    (cd "$T/data" && timeout "$@" "$BIN/tmrun" -np 4 "$BIN/${JOB[0]}" "${JOB[@]:1}") >"$T/out" 2>&1
}

# same FAMILY: the files of both hosts together equal the serial result.
same() {
    mkdir -p "$T/gather"
    cp "$T/${HOSTS[0]}"/* "$T/gather/" && cp -n "$T/${HOSTS[1]}"/* "$T/gather/"
    "${1}_same" "$T/serial" "$T/gather" 4 || fail "${JOB[0]} across two hosts differs from the serial result"
}

# The first file that a task writes on the second host tells that its
# tasks run: watch_second opens the watch (the job starts once it is
# established, so no event is lost; bounded by the watch's own timeout),
# first_on_second waits for that file.
watch_second() {
    exec {events}< <(inotifywait -t 120 -e create --format %f "$T/${HOSTS[1]}" 2>&1)
    local line=
    while [ "$line" != "Watches established." ]; do
        read -r -u "$events" line || fail "the watch on the second host failed"
    done
}
first_on_second() {
    read -r -u "$events" first || fail "no task ran on the second host"
    exec {events}<&-
}

# A larger input for the statistics program keeps the run going.
big_statistics() {
    local i
    for i in $(seq 500); do cat "$SRC/tests/descstat/iris.dat"; done >"$T/big.dat"
    DESC_DATA=$T/big.dat
    stage descstat
}

case $CASE in
run)
    FAMILY=$4
    [[ " $FAMILIES " == *" $FAMILY "* ]] || fail "unknown family $FAMILY"
    stage "$FAMILY"
    ls "$T/${HOSTS[1]}" >"$T/staged"
    (cd "$T/data" && bounded 120 "$BIN/tmrun" -np 4 "$BIN/${JOB[0]}" "${JOB[@]:1}") >"$T/out" 2>&1
    rc=$?
    if [ $rc = 125 ]; then
        # Hung in the MPI library's end after every task's work (see
        # bounded); the result must be whole all the same.
        echo "NOTE: ${JOB[0]} across hosts hung in the MPI library's end (see the README)"
        rc=0
    fi
    [ $rc = 0 ] || { cat "$T/out"; fail "${JOB[0]} across hosts exits $rc"; }
    same "$FAMILY"
    # Each task's own files on its host.
    ls "$T/${HOSTS[1]}" | comm -13 "$T/staged" - >"$T/written"
    for k in 2 3; do
        # The association program writes no files of its own with -paraQuiet.
        [ "$FAMILY" = assoc ] || grep -q "\.I$k\$" "$T/written" || fail "no files of task $k on its host"
        ! ls "$T/${HOSTS[0]}"/*.I$k >/dev/null 2>&1 || fail "files of task $k on the first host"
    done
    # The results on task 0's host: the second host gets only its tasks' own files.
    ! grep -v '\.I[23]$' "$T/written" || fail "files of the job on the second host"
    echo "${JOB[0]} across two hosts: the serial result"
    ;;
lost)
    big_statistics
    export ZYR_MPI_HOST_TIMEOUT=6
    watch_second
    # Bounded: the job's own bound and its grace, with room for load.
    job -s TERM 120 &
    job=$!
    first_on_second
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
bounce)
    big_statistics
    watch_second
    job 120 &
    job=$!
    first_on_second
    ip link set "v${HOSTS[1]}" down
    # The link comes back once a frame for the second host has been lost
    # while it was down: a message of the job's tasks on the first host or
    # of the launcher, or tmrun's probe of the host, whichever comes first.
    exec {frames}< <(timeout 120 python3 -c '
import socket, sys
# All protocols: only such a socket sees the frames that this host sends.
s = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(3))
print("ready", flush=True)
want = socket.inet_aton(sys.argv[1])
while True:
    frame, where = s.recvfrom(65535)
    # IPv4, and its destination behind the Ethernet header.
    if frame[12:14] == b"\x08\x00" and frame[30:34] == want:
        print(where[0], flush=True)
        break' "${ADDRS[1]}")
    read -r -u "$frames" line && [ "$line" = ready ] || fail "no capture of the frames"
    read -r -u "$frames" line || fail "no frame for the second host while its link was down"
    exec {frames}<&-
    ip link set "v${HOSTS[1]}" up
    echo "the link was down until a frame for the second host on $line was lost"
    rc=0
    wait $job || rc=$?
    [ $rc = 0 ] || { cat "$T/out"; fail "the job whose link came back exits $rc (124: the bound)"; }
    same descstat
    echo "a link down and back: the job ends with the serial result"
    ;;
*) fail "unknown case $CASE" ;;
esac
