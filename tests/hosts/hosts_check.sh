#!/usr/bin/env bash
# Runs of the MPI programs across hosts made as network namespaces on one
# bridge (addresses of 198.51.100.0/24 on that bridge only). This machine's
# own namespace is the launch host: tmrun runs there with a host file of the
# namespace hosts, and the launcher reaches each host through a remote shell
# whose daemon runs inside that host (as sshd would: what it starts is no
# child of the launch host's processes), in a mount namespace in which the
# host's own directory is the jobs' directory. The transport is TCP alone.
# Each host holds its tasks' partitions and the first one the other inputs.
#   hosts_check.sh BIN_DIR SOURCE_DIR run FAMILY  a program of common.sh on 2, 4
#                                               and 6 tasks (6: ten runs): the
#                                               serial result every time
#   hosts_check.sh BIN_DIR SOURCE_DIR lost        a host's link goes down for good:
#                                               the job ends with a numbered
#                                               message, and nothing of it is
#                                               left on the cut-off host, while
#                                               the link is down and after
#   hosts_check.sh BIN_DIR SOURCE_DIR partition   two hosts other than the launch
#                                               host stop reaching each other
#   hosts_check.sh BIN_DIR SOURCE_DIR port        a host's transport ports are
#                                               blocked while its remote shell
#                                               answers
#   hosts_check.sh BIN_DIR SOURCE_DIR bounce      a host's link goes down and comes
#                                               back: the job ends with the serial
#                                               result
#   hosts_check.sh BIN_DIR SOURCE_DIR startup     a host cut off before the job's
#                                               start: the job ends, nothing left
#   hosts_check.sh BIN_DIR SOURCE_DIR drops       links down for less than the host
#                                               timeout keep the job; longer ends it
#                                               naming the host
#   hosts_check.sh BIN_DIR SOURCE_DIR signals     SIGTERM, SIGHUP, SIGKILL to tmrun
#                                               with a host cut off: nothing left
#   hosts_check.sh BIN_DIR SOURCE_DIR phase S P   the link down for S seconds from
#                                               phase P of the daemon's keepalive
#                                               probes (before, after, between):
#                                               below the host timeout of 10 s the
#                                               serial result, above it a message
#                                               naming the host
#   hosts_check.sh BIN_DIR SOURCE_DIR kill W      SIGKILL to tmrun with every host
#                                               reached (reached) or one cut off
#                                               (cut), or to a host's daemon
#                                               (daemon): nothing left on any host,
#                                               in TMPDIR or /dev/shm
# With ZYR_HOSTS_OWN_NET=1 the whole case runs in a network namespace of its
# own (its bridge and addresses seen by nothing else), so that such cases
# run beside each other.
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
if [ "${ZYR_HOSTS_OWN_NET:-}" = 1 ]; then
    unshare -n true 2>/dev/null || skip "no network namespace of its own can be made here"
    exec env ZYR_HOSTS_OWN_NET=inside unshare -n bash "$0" "$@"
fi
[ "${ZYR_HOSTS_OWN_NET:-}" != inside ] || ip link set lo up

ID=zh$$
BR=${ID}b
T=$(mktemp -d /tmp/zyrhosts.XXXXXX)
chmod 755 "$T"
HOSTS=(${ID}a ${ID}c ${ID}d)
ADDRS=(198.51.100.2 198.51.100.3 198.51.100.4)
DAEMONS=()
cleanup() {
    for ns in "${HOSTS[@]}"; do
        for pid in $(ip netns pids "$ns" 2>/dev/null); do kill -9 "$pid" 2>/dev/null; done
        ip netns del "$ns" 2>/dev/null
        ip link del "v$ns" 2>/dev/null
    done
    ip link del "$BR" 2>/dev/null
    rm -rf "$T"
}
# Hosts of an earlier run that was killed would answer for these addresses.
! ip -br addr | grep -q ' 198\.51\.100\.1/' || fail "the test hosts of another run are still up"
trap cleanup EXIT
trap 'exit 1' TERM INT HUP
ip link add "$BR" type bridge 2>/dev/null || skip "no bridge can be made here"
ip addr add 198.51.100.1/24 dev "$BR"
ip link set "$BR" up
mkdir -p "$T/data"
for i in 0 1 2; do
    ns=${HOSTS[$i]}
    ip netns add "$ns" || skip "no network namespace can be made here"
    ip link add "v$ns" type veth peer name zyr0 netns "$ns" || skip "no veth pair can be made here"
    ip link set "v$ns" master "$BR" up
    ip -n "$ns" addr add "${ADDRS[$i]}/24" dev zyr0
    ip -n "$ns" link set zyr0 up
    ip -n "$ns" link set lo up
    ip -n "$ns" route add default via 198.51.100.1
    mkdir -p "$T/$ns"
    # The host's remote shell daemon, on the port that tmrun probes, with a
    # host name and a temporary directory of the host's own; the hosts'
    # names resolve on every host.
    mkdir -p "$T/$ns.tmp"
    { cat /etc/hosts; echo "${ADDRS[$i]} $ns"; } >"$T/$ns.etchosts"
    exec {ready}< <(exec ip netns exec "$ns" unshare -m -u sh -c \
        "hostname $ns && mount --bind $T/$ns $T/data && mount --bind $T/$ns.etchosts /etc/hosts &&
         exec env TMPDIR=$T/$ns.tmp python3 $SRC/tests/hosts/remote_shell.py serve 22" \
        2>"$T/$ns.log")
    read -r -u "$ready" line && [ "$line" = listening ] || fail "the remote shell of $ns: $line"
    exec {ready}<&-
    DAEMONS+=("$(ip netns pids "$ns")")
done

. "$(dirname "$0")/common.sh"
export OMPI_MCA_plm_rsh_agent=$SRC/tests/hosts/remote_shell.py
export OMPI_MCA_btl=self,tcp
export OMPI_MCA_btl_tcp_if_include=198.51.100.0/24 OMPI_MCA_oob_tcp_if_include=198.51.100.0/24
# The transport's ports, which the port case blocks (below the ephemeral
# ports, which the launcher's own connections use).
export OMPI_MCA_btl_tcp_port_min_v4=20000 OMPI_MCA_btl_tcp_port_range_v4=100
export ZYR_MPI_HOSTS=$T/hosts

# hostfile N: the host file of N tasks: one a host for 2, two for 4 and 6.
hostfile() {
    local per=2 k
    [ "$1" -gt 2 ] || per=1
    : >"$T/hosts"
    for ((k = 0; k < $1 / per; k++)); do
        echo "${ADDRS[$k]} slots=$per" >>"$T/hosts"
    done
    PER=$per
}

# stage FAMILY N: the family's serial reference in $T/serial (made once)
# and its job of N tasks: written in $T/stage, naming $T/data, then each
# partition moved to its task's host, the other files to the first host,
# and the files that every task reads copied to the others.
stage() {
    local family=$1 n=$2 f k h
    if [ ! -d "$T/serial" ]; then
        mkdir -p "$T/serial"
        "${family}_serial" "$T/serial" >"$T/serial.out" 2>&1 ||
            { tail -5 "$T/serial.out"; fail "the serial run"; }
    fi
    for h in "${HOSTS[@]}"; do rm -rf "${T:?}/$h"/*; done
    rm -rf "$T/stage" "$T/gather"
    mkdir -p "$T/stage"
    hostfile "$n"
    EVERYWHERE=
    "${family}_job" "$T/serial" "$T/stage" "$n" || fail "the tasks' inputs"
    JOB=("${JOB[@]//$T\/stage/$T/data}")
    for f in "$T/stage"/*; do
        case $f in
        *.I[0-9]) k=${f##*.I} ;;
        *) k=0 ;;
        esac
        ! grep -q "$T/stage" "$f" || sed -i "s#$T/stage#$T/data#g" "$f"
        mv "$f" "$T/${HOSTS[$((k / PER))]}/"
    done
    for f in $EVERYWHERE; do
        for ((k = 1; k < n / PER; k++)); do
            cp "$T/${HOSTS[0]}/$f" "$T/${HOSTS[$k]}/"
        done
    done
}

# job N BOUND: the staged job of N tasks through tmrun from the jobs'
# directory, bounded; its output in $T/out. The launch host's temporary
# directory is $T/launch.tmp.
mkdir -p "$T/launch.tmp"
job() {
    (cd "$T/data" && TMPDIR=$T/launch.tmp bounded "$2" "$BIN/tmrun" -np "$1" "$BIN/${JOB[0]}" \
        "${JOB[@]:1}") >"$T/out" 2>&1
}

# no_tmp: nothing is left in the temporary directory of any host.
no_tmp() {
    local d
    for d in "$T/launch.tmp" "${HOSTS[@]/#/$T/}"; do
        d=${d%.tmp}.tmp
        [ -z "$(ls -A "$d")" ] || { ls -laR "$d" | head -20; fail "left in $d after the job's end"; }
    done
}

# same FAMILY N: the files of the hosts together equal the serial result.
same() {
    local k
    mkdir -p "$T/gather"
    cp "$T/${HOSTS[0]}"/* "$T/gather/"
    for ((k = 1; k < $2 / PER; k++)); do
        cp -n "$T/${HOSTS[$k]}"/* "$T/gather/"
    done
    "${1}_same" "$T/serial" "$T/gather" "$2" ||
        fail "${JOB[0]} on $2 tasks across hosts differs from the serial result"
}

# left NS: the processes of host NS other than its remote shell daemon.
left() {
    local i pid
    for i in 0 1 2; do [ "${HOSTS[$i]}" = "$1" ] && break; done
    for pid in $(ip netns pids "$1"); do
        [ "$pid" = "${DAEMONS[$i]}" ] || echo "$pid"
    done
}

# gone NS SECONDS: nothing of the job is left on host NS within the bound:
# waits for the end of each process it finds there (pidfd), and again for
# any found after them.
gone() {
    local bound=$((SECONDS + $2)) pids
    while pids=$(left "$1") && [ -n "$pids" ]; do
        [ $SECONDS -lt $bound ] || break
        awaited $((bound - SECONDS)) $pids >/dev/null 2>&1
    done
    [ -n "$(left "$1")" ] || return 0
    ps -o pid,comm,args -p "$(left "$1" | paste -sd,)" 2>/dev/null
    return 1
}

# with_daemon NS: once the job has ended, the launcher daemons of host NS
# and their tasks end within the bound, and what a task left behind to end
# its daemon (tmend, a program of its own: no copy of the task's memory)
# ends as soon as that daemon has ended, before the daemon's starter (tmrun)
# would end it.
with_daemon() {
    local pid exe parent daemons="" tasks="" copies="" enders=0
    for pid in $(left "$1"); do
        exe=$(readlink "/proc/$pid/exe")
        [ "${exe##*/}" != orted ] || daemons+=" $pid"
    done
    for pid in $(left "$1"); do
        exe=$(readlink "/proc/$pid/exe")
        parent=$(awk '$1 == "PPid:" { print $2 }' "/proc/$pid/status" 2>/dev/null)
        if [[ " $daemons " == *" $parent "* ]]; then
            tasks+=" $pid"
        elif [ "${exe##*/}" = tmend ]; then
            enders=$((enders + 1))
        elif [ "${exe%/*}" = "$(readlink -f "$BIN")" ] && [ "${exe##*/}" != tmrun ]; then
            copies+=" $pid"
        fi
    done
    [ -z "$copies" ] || fail "a copy of a task of host $1 waits for its daemon:$copies"
    ended_all $((2 * TIMEOUT + 20)) $daemons $tasks || fail "the daemons of host $1 still run"
    gone "$1" 3 || fail "processes of the job are left on host $1 after its daemons ended"
    [ $enders = 0 ] || echo "host $1: $enders tmend ended with its daemon"
}

# The statistics job held at its start: its parameter file is a pipe.
# Task 0 opens it once every task has started its transport and every two
# tasks have met (the task environment's start), so that opened, whose
# writer waits for that open, returns when the whole job runs; release
# then writes the file into the pipe.
# Task 0's directory: the first host's, or HOLD_DIR.
hold() {
    HELD=${HOLD_DIR:-$T/${HOSTS[0]}}
    mv "$HELD/job.par" "$T/job.par"
    mkfifo "$HELD/job.par"
}
opened() {
    coproc WRITER { timeout -k 10 120 sh -c 'exec 3>"$1" && echo opened && read -r go && cat "$2" >&3' \
        sh "$HELD/job.par" "$T/job.par"; }
    local line
    read -r -u "${WRITER[0]}" line && [ "$line" = opened ]
}
release() {
    echo go >&"${WRITER[1]}"
}
unhold() {
    rm -f "$HELD/job.par"
    mv "$T/job.par" "$HELD/job.par"
}

# A larger input for the statistics program keeps the run going.
big_statistics() {
    local i
    for i in $(seq 500); do cat "$SRC/tests/descstat/iris.dat"; done >"$T/big.dat"
    DESC_DATA=$T/big.dat
    stage descstat "$1"
}

# block NS IN OUT: rules that drop what matches IN coming into host NS
# and OUT leaving it.
block() {
    local ns=$1
    shift
    command -v nft >/dev/null || fail "nft is missing (scripts/install-deps installs nftables)"
    ip netns exec "$ns" nft -f - <<EOS || fail "the filter rules of $ns"
table inet zyrcut {
    chain in { type filter hook input priority 0; $1 drop; }
    chain out { type filter hook output priority 0; $2 drop; }
}
EOS
}

# cut_job N FAULT: the statistics job of N tasks with the host timeout of
# 6 s, held at its start while FAULT is made, then released: the job must
# end non-zero with a numbered message within its bound, and nothing of it
# may be left on any host.
TIMEOUT=6
cut_job() {
    big_statistics "$1"
    hold
    export ZYR_MPI_HOST_TIMEOUT=$TIMEOUT
    job "$1" 120 &
    local started=$! rc=0 ns
    opened || { cat "$T/out"; fail "the job's tasks did not start"; }
    $2
    release
    wait $started || rc=$?
    [ $rc != 124 ] && [ $rc != 137 ] || { cat "$T/out"; fail "the job still ran at its bound"; }
    [ $rc != 0 ] || { cat "$T/out"; fail "the job exits 0"; }
    grep -Eq "(^|: )222[468] " "$T/out" || { cat "$T/out"; fail "no message 2224, 2226 or 2228"; }
    for ns in "${HOSTS[@]}"; do
        with_daemon "$ns"
        gone "$ns" $((2 * TIMEOUT + 20)) || fail "processes of the job are left on host $ns"
    done
    no_tmp
    echo "exit $rc: $(grep -Eo "222[468] [^:;]*" "$T/out" | head -1)"
}

# down_for SECONDS WHEN: the second host's link goes down while the held
# job (started, its pid in started) is released, and comes back SECONDS
# later. Under the host timeout the job ends with the serial result, past
# it with a numbered message that names the host; then nothing of it is
# left on any host. WHEN tells the phase in the case's lines.
down_for() {
    local down=$1 when=$2 rc=0 ns
    ip link set "v${HOSTS[1]}" down
    release
    sleep "$down"
    ip link set "v${HOSTS[1]}" up
    wait $started || rc=$?
    unhold
    if [ "$down" -lt "$ZYR_MPI_HOST_TIMEOUT" ]; then
        [ $rc = 0 ] || { cat "$T/out"; fail "the job with its link down for $down s$when exits $rc"; }
        same descstat 4
        echo "link down for $down s$when: the job ends with the serial result"
    else
        [ $rc != 124 ] && [ $rc != 137 ] || { cat "$T/out"; fail "the job still ran at its bound"; }
        [ $rc != 0 ] || { cat "$T/out"; fail "the job with its link down for $down s$when exits 0"; }
        grep -Eq "(^|: )22(24|28|30) The host ${ADDRS[1]} " "$T/out" ||
            { cat "$T/out"; fail "no numbered message naming the host ${ADDRS[1]}"; }
        echo "link down for $down s$when: exit $rc, $(grep -Eo "22(24|28|30) The host [^ ]*" "$T/out" | head -1)"
    fi
    for ns in "${HOSTS[@]}"; do
        gone "$ns" 60 || fail "processes of the job are left on host $ns"
    done
    no_tmp
}

case $CASE in
run)
    FAMILY=$4
    [[ " $FAMILIES " == *" $FAMILY "* ]] || fail "unknown family $FAMILY"
    for n in 2 4 6 6 6 6 6 6 6 6 6 6; do
        stage "$FAMILY" "$n"
        for h in "${HOSTS[@]}"; do ls "$T/$h" >"$T/staged.$h"; done
        job "$n" 60
        rc=$?
        if [ $rc != 0 ]; then
            cat "$T/out"
            for h in "${HOSTS[@]}"; do echo "--- the remote shell of $h:"; tail -5 "$T/$h.log"; done
            fail "${JOB[0]} on $n tasks across hosts exits $rc (124 or 137: past the bound)"
        fi
        same "$FAMILY" "$n"
        # Each task's own files on its host; the results on task 0's host.
        for ((h = 1; h < n / PER; h++)); do
            ls "$T/${HOSTS[$h]}" | comm -13 "$T/staged.${HOSTS[$h]}" - >"$T/written"
            for ((k = h * PER; k < (h + 1) * PER; k++)); do
                # The association program writes no files of its own with -paraQuiet.
                [ "$FAMILY" = assoc ] || [ "$FAMILY" = seq ] || grep -q "\.I$k\$" "$T/written" ||
                    fail "no files of task $k on its host"
                ! ls "$T/${HOSTS[0]}"/*.I$k >/dev/null 2>&1 || fail "files of task $k on the first host"
            done
            ! grep -v '\.I[0-9]$' "$T/written" || fail "files of the job on host $h"
        done
        for h in "${HOSTS[@]}"; do
            gone "$h" 30 || fail "processes of the job are left on host $h after its end"
        done
        echo "${JOB[0]} on $n tasks across hosts: the serial result"
    done
    ;;
lost)
    down() { ip link set "v${HOSTS[1]}" down; }
    cut_job 4 down
    # Still cut off: nothing came back; and nothing once the link is back.
    [ -z "$(left "${HOSTS[1]}")" ] || fail "processes of the job on the cut-off host"
    ip link set "v${HOSTS[1]}" up
    gone "${HOSTS[1]}" 10 || fail "processes of the job on the cut-off host once its link is back"
    echo "a lost host ends the job, and nothing of it is left on the cut-off host"
    ;;
partition)
    apart() { block "${HOSTS[1]}" "ip saddr ${ADDRS[2]}" "ip daddr ${ADDRS[2]}"; }
    cut_job 6 apart
    echo "two hosts that cannot reach each other end the job"
    ;;
port)
    ports() { block "${HOSTS[1]}" "tcp dport 20000-20099" "tcp sport 20000-20099"; }
    cut_job 4 ports
    # The remote shell still answered meanwhile.
    python3 -c "import socket; socket.create_connection(('${ADDRS[1]}', 22), 5)" ||
        fail "the remote shell of the blocked host does not answer"
    echo "a blocked transport port ends the job"
    ;;
startup)
    # The host is cut off before the launcher reaches it: its link down
    # (the remote shell fails at once) or everything to it dropped in
    # silence (the remote shell and the launcher would wait for ever). The
    # job ends with a message naming the host, and nothing of it is left.
    export ZYR_MPI_HOST_TIMEOUT=$TIMEOUT
    for cut in down silent; do
        big_statistics 4
        if [ $cut = down ]; then
            ip link set "v${HOSTS[1]}" down
        else
            block "${HOSTS[1]}" "ip saddr 198.51.100.0/24" "ip daddr 198.51.100.0/24"
        fi
        rc=0
        job 4 120 || rc=$?
        [ $rc != 124 ] && [ $rc != 137 ] || { cat "$T/out"; fail "the job still ran at its bound ($cut)"; }
        [ $rc != 0 ] || { cat "$T/out"; fail "the job exits 0 ($cut)"; }
        grep -Eq "(^|: )22(24|28) The host ${ADDRS[1]} " "$T/out" ||
            { cat "$T/out"; fail "no message 2224 or 2228 naming ${ADDRS[1]} ($cut)"; }
        for ns in "${HOSTS[@]}"; do
            gone "$ns" $((2 * TIMEOUT + 20)) || fail "processes of the job are left on host $ns ($cut)"
        done
        ip link set "v${HOSTS[1]}" up
        ip netns exec "${HOSTS[1]}" nft delete table inet zyrcut 2>/dev/null
        for ns in "${HOSTS[@]}"; do
            gone "$ns" 10 || fail "processes of the job on host $ns once it is reached again ($cut)"
        done
        no_tmp
        echo "a host cut off ($cut) at the start ends the job: exit $rc, $(grep -Eo "22(24|28) The host [^ ]*" "$T/out" | head -1)"
    done
    ;;
drops)
    # The link of the second host goes down for 3, 5 and 7 s, shorter than
    # the host timeout of 10 s: each job ends with the serial result. Down
    # for 15 s, it ends the job with a message that names the host.
    export ZYR_MPI_HOST_TIMEOUT=10
    for down in 3 5 7 15; do
        big_statistics 4
        hold
        job 4 180 &
        started=$!
        opened || { cat "$T/out"; fail "the job's tasks did not start"; }
        # Down before the parameters go out, so that the job waits for the
        # link: task 0 reads them and sends them to the others.
        down_for "$down" ""
    done
    ;;
signals)
    # SIGTERM, SIGHUP and SIGKILL to tmrun while the second host is cut
    # off: nothing of the job is left on any host, nor in any host's
    # temporary directory (for SIGKILL, once the next tmrun has started).
    export ZYR_MPI_HOST_TIMEOUT=$TIMEOUT
    for sig in TERM HUP KILL; do
        big_statistics 4
        hold
        (cd "$T/data" && TMPDIR=$T/launch.tmp exec "$BIN/tmrun" -np 4 "$BIN/${JOB[0]}" \
            "${JOB[@]:1}") >"$T/out" 2>&1 &
        launched=$!
        opened || { cat "$T/out"; fail "the job's tasks did not start"; }
        ip link set "v${HOSTS[1]}" down
        [ -n "$(ls -A "$T/launch.tmp")" ] || fail "no session directory of the job's own"
        kill -s "$sig" "$launched"
        # Bounded: a tmrun that still runs 120 s after the signal fails the case.
        ended_all 120 "$launched" || { kill -9 "$launched"; cat "$T/out"; fail "tmrun still ran 120 s after SIG$sig"; }
        wait "$launched" || rc=$?
        kill "$WRITER_PID" 2>/dev/null
        wait "$WRITER_PID" 2>/dev/null
        unhold
        for ns in "${HOSTS[@]}"; do
            gone "$ns" $((2 * TIMEOUT + 20)) || fail "processes of the job are left on host $ns (SIG$sig)"
        done
        if [ "$sig" = KILL ]; then
            # What the killed tmrun started ends by itself; the next tmrun
            # removes the session directory that it left.
            ended_all 60 $(of_tmp "$T/launch.tmp") || fail "the job of the killed tmrun still runs"
            (cd "$T/data" && ZYR_MPI_HOSTS= TMPDIR=$T/launch.tmp timeout -k 10 60 "$BIN/tmrun" -np 1 \
                /bin/true) >"$T/out" 2>&1 || { cat "$T/out"; fail "the next tmrun after SIGKILL"; }
        fi
        ip link set "v${HOSTS[1]}" up
        no_tmp
        echo "SIG$sig to tmrun with a host cut off: exit $rc, nothing left on any host"
    done
    ;;
phase)
    # The link of the second host goes down at a chosen phase of its
    # daemon's keepalive probes on its lifeline to the launch host: read
    # from the lifeline's timer (the time to its next probe), then just
    # before a probe, just after one or half-way between two. tmrun's probe
    # interval for a host timeout of 10 s is a second.
    DOWN=$4
    WHERE=$5
    case $WHERE in
    before | after) AT="just $WHERE a probe" ;;
    between) AT="half-way between two probes" ;;
    *) fail "unknown phase $WHERE" ;;
    esac
    EVERY=1
    export ZYR_MPI_HOST_TIMEOUT=10
    big_statistics 4
    hold
    job 4 180 &
    started=$!
    opened || { cat "$T/out"; fail "the job's tasks did not start"; }
    # The lifeline shows its keepalive timer whenever no other timer of it
    # (a resend, a delayed answer) is due: read until it does, a bounded
    # number of times.
    timer=
    for ((k = 0; k < 200 && ${#timer} == 0; k++)); do
        timer=$(ip netns exec "${HOSTS[1]}" ss -tnoH state established \
            '( dst 198.51.100.1 and not sport = :22 )' | grep -o 'timer:(keepalive,[^,]*' | head -1)
    done
    [ -n "$timer" ] || fail "no keepalive timer on the lifeline of ${HOSTS[1]}"
    echo "the lifeline's next probe: ${timer#*,} away"
    # The timer reads [Nmin][S.]MMMms, [Nmin]Ssec or MMMms.
    wait_for=$(awk -v t="${timer#*,}" -v where="$WHERE" -v every=$EVERY 'BEGIN {
        left = 0
        if (i = index(t, "min")) { left = 60 * substr(t, 1, i - 1); t = substr(t, i + 3) }
        if (t ~ /sec$/) left += t + 0
        else if (i = index(t, ".")) left += substr(t, 1, i - 1) + substr(t, i + 1) / 1000
        else left += t / 1000
        if (where == "before") w = left > 0.2 ? left - 0.1 : left + every - 0.1
        else if (where == "after") w = left + 0.1
        else w = left + every / 2
        printf "%.3f\n", w }')
    sleep "$wait_for"
    down_for "$DOWN" " from $AT"
    ;;
kill)
    # SIGKILL to tmrun across hosts, with the tasks' shared memory in use
    # (two tasks a host), while every host is reached or while the second
    # is cut off (cut), or SIGKILL to the first host's daemon (daemon): no
    # process of the job is left on any host, and once the next tmrun
    # across the hosts has started nothing of the job is left in any host's
    # temporary directory or in /dev/shm.
    # Tasks 0 and 1 on the launch host (its jobs' directory is $T/data
    # itself), 2 and 3 on the second host.
    WHAT=$4
    export ZYR_MPI_HOST_TIMEOUT=$TIMEOUT
    unset OMPI_MCA_btl
    big_statistics 4
    mv "$T/${HOSTS[0]}"/* "$T/data/"
    printf '198.51.100.1 slots=2\n%s slots=2\n' "${ADDRS[1]}" >"$T/hosts"
    HOLD_DIR=$T/data
    hold
    (cd "$T/data" && TMPDIR=$T/launch.tmp exec "$BIN/tmrun" -np 4 "$BIN/${JOB[0]}" \
        "${JOB[@]:1}") >"$T/out" 2>&1 &
    launched=$!
    opened || { cat "$T/out"; fail "the job's tasks did not start"; }
    session=$(ls "$T/launch.tmp")
    # The shared-memory files that the job's tasks of the launch host have
    # mapped, and those of the second host's tasks (named after the host).
    segments=$(for pid in $(of_tmp "$T/launch.tmp"); do
        grep -o ' /dev/shm/.*' "/proc/$pid/maps" 2>/dev/null
    done | sort -u)
    [ -n "$segments" ] && [ -n "$(find /dev/shm -name "*$ID*" 2>/dev/null)" ] ||
        fail "no shared memory of the job's tasks in /dev/shm: the case proves nothing"
    case $WHAT in
    reached) kill -KILL "$launched" ;;
    cut)
        ip link set "v${HOSTS[1]}" down
        kill -KILL "$launched"
        ;;
    daemon)
        for pid in $(left "${HOSTS[1]}"); do kill -KILL "$pid"; done
        ;;
    *) fail "unknown case kill $WHAT" ;;
    esac
    rc=0
    ended_all 120 "$launched" || { kill -9 "$launched"; cat "$T/out"; fail "tmrun still ran 120 s on"; }
    wait "$launched" || rc=$?
    kill "$WRITER_PID" 2>/dev/null
    wait "$WRITER_PID" 2>/dev/null
    unhold
    ended_all 5 $(of_tmp "$T/launch.tmp") || fail "processes of the job are left on the launch host"
    for ns in "${HOSTS[@]}"; do
        bound=5
        [ "$WHAT" != cut ] || [ "$ns" != "${HOSTS[1]}" ] || bound=$((2 * TIMEOUT + 20))
        gone "$ns" $bound || fail "processes of the job are left on host $ns ($WHAT)"
    done
    ip link set "v${HOSTS[1]}" up
    # The next tmrun across the same hosts.
    (cd "$T/data" && TMPDIR=$T/launch.tmp timeout -k 10 60 "$BIN/tmrun" -np 4 /bin/true) \
        >"$T/next.out" 2>&1 || { cat "$T/next.out"; fail "the next tmrun across the hosts"; }
    for ns in "${HOSTS[@]}"; do
        gone "$ns" 5 || fail "processes of the next job are left on host $ns"
    done
    no_tmp
    left_shm=$(find /dev/shm -name "*$ID*" -o -name "$session" 2>/dev/null)
    for f in $segments; do [ ! -e "$f" ] || left_shm+=" $f"; done
    [ -z "$left_shm" ] || fail "left in /dev/shm: $left_shm"
    echo "SIGKILL ($WHAT) across hosts: tmrun exit $rc; nothing left on any host, in TMPDIR or /dev/shm"
    ;;
bounce)
    big_statistics 4
    hold
    job 4 120 &
    started=$!
    opened || { cat "$T/out"; fail "the job's tasks did not start"; }
    ip link set "v${HOSTS[1]}" down
    release
    # The link comes back once a frame for the second host has been lost
    # while it was down: a message of the job's tasks on the first host or
    # of the launcher, or tmrun's probe of the host, whichever comes first.
    exec {frames}< <(timeout -k 10 120 python3 -c '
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
    wait $started || rc=$?
    [ $rc = 0 ] || { cat "$T/out"; fail "the job whose link came back exits $rc (124: the bound)"; }
    unhold
    same descstat 4
    echo "a link down and back: the job ends with the serial result"
    ;;
*) fail "unknown case $CASE" ;;
esac
