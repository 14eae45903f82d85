#!/bin/bash
# End-to-end checks of the sort driver with test kernels in a temporary
# installation directory.
# Usage: sort.sh CASE
CASE=$1
SORTD="$ZYR_BIN_DIR/zyrsort"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$HERE/tools_frame.sh"
T=$WORK

# The test kernels: zyrt_copyargs copies the files it is given into
# $T/seen and exits with its first argument; zyrt_kill ends by SIGKILL;
# zyrt_hup tells $T/ready that it runs and waits for a hang-up, which it
# records in $T/hup.seen.
mkdir -p "$T/bin" "$T/seen"
cat >"$T/bin/zyrt_copyargs" <<KERNEL
#!/bin/sh
code=\$1
shift
for f in "\$@"; do cp "\$f" "$T/seen/"; done
exit \$code
KERNEL
cat >"$T/bin/zyrt_kill" <<KERNEL
#!/bin/sh
kill -KILL \$\$
KERNEL
cat >"$T/bin/zyrt_hup" <<KERNEL
#!/bin/bash
trap 'echo hangup >"$T/hup.seen"; exit 3' HUP
echo ready >"$T/ready"
read -r x <>"$T/never"
KERNEL
chmod +x "$T"/bin/*
mkfifo "$T/ready" "$T/never"
export ZYR_BIN_DIR="$T/bin"

# run EXPECTED-EXIT LABEL ARGS...: zyrsort's output in out.txt.
run() {
    local want=$1 label=$2
    shift 2
    "$SORTD" "$@" >out.txt 2>err.txt
    local rc=$?
    ((rc == want)) || fail "$label: exit $rc, expected $want ($(head -2 err.txt))"
}

inputs() {
    printf '%s\n' 'xxzz10' 'aazz05' 'xxaa07' 'aaaa01' >"$T/a.dat"
    printf '%s\n' 'b1 key9' 'a2 key1' 'a1 key1' >"$T/b.dat"
    printf '2\n%s %s 1 3 8\n%s %s 2\n1 2 3 8\n' "$T/a.dat" "$T/a.dat.SORT" \
        "$T/b.dat" "$T/b.dat.SORT" >ctl
}

case_main_flow() {
    inputs
    run 4 "main" ctl zyrt_copyargs 4 "$T/a.dat.SORT" "$T/b.dat.SORT"
    cat >want.txt <<OUT
/usr/bin/sort -o $T/a.dat.SORT -t \\0 -k 1.3,1.8 $T/a.dat
/usr/bin/sort -o $T/b.dat.SORT -t \\0 -k 1.1,1.2 -k 1.3,1.8 $T/b.dat
zyrt_copyargs 4 $T/a.dat.SORT $T/b.dat.SORT
removing $T/a.dat.SORT
removing $T/b.dat.SORT
OUT
    same out.txt want.txt "main output"
    ls "$T"/*.SORT >/dev/null 2>&1 && fail "sorted copies left"
    holds "$T/seen/a.dat.SORT" 'aaaa01\nxxaa07\naazz05\nxxzz10\n' "a sorted"
    holds "$T/seen/b.dat.SORT" 'a1 key1\na2 key1\nb1 key9\n' "b sorted"

    # Blanks do not separate fields, and bytes compare in the C order
    # whatever the caller's locale.
    printf 'b a\na b\n' >"$T/k.dat"
    printf '1 %s %s 1 3 3\n' "$T/k.dat" "$T/k.SORT" >ctl
    LC_ALL=de_DE.utf8 run 0 "keys" ctl zyrt_copyargs 0 "$T/k.SORT"
    holds "$T/seen/k.SORT" 'b a\na b\n' "key of the whole record"
}

case_exits() {
    inputs
    # No entries: the kernel at once.
    echo 0 >zero
    run 7 "no entries" zero zyrt_copyargs 7
    holds out.txt 'zyrt_copyargs 7\n' "no entries output"
    run 121 "no control file" nosuch zyrt_copyargs 0
    run 1 "one argument" ctl
    # An entry cut after its key count: the names read so far removed.
    printf '1\n%s %s 2\n' "$T/a.dat" "$T/cut.SORT" >cut
    run 120 "cut entry" cut zyrt_copyargs 0
    holds out.txt "removing $T/cut.SORT\n" "cut entry output"
    # A missing second input: the first copy removed, no kernel.
    printf '2\n%s %s 1 1 2\n%s %s 1 1 2\n' "$T/a.dat" "$T/a.dat.SORT" "$T/nosuch" \
        "$T/n.SORT" >missing
    run 122 "missing input" missing zyrt_copyargs 0 "$T/a.dat.SORT"
    grep -qx "removing $T/a.dat.SORT" out.txt || fail "missing input: no removal"
    [ -e "$T/a.dat.SORT" ] && fail "missing input: copy left"
    grep -q '^zyrt_copyargs' out.txt && fail "missing input: the kernel ran"
    # The kernel's own end.
    run 137 "killed kernel" ctl zyrt_kill
    ls "$T"/*.SORT >/dev/null 2>&1 && fail "killed kernel: copies left"
    run 127 "missing kernel" ctl zyrt_nosuch
    grep -qx "removing $T/b.dat.SORT" out.txt || fail "missing kernel: no clean-up"
    # Only plain names of the installation directory run.
    for k in ../x /bin/true . ""; do
        run 1 "kernel '$k'" ctl "$k"
        [ -s out.txt ] && fail "kernel '$k': $(head -1 out.txt)"
        [ -s err.txt ] || fail "kernel '$k': no error line"
    done
    # A sorted copy that is its input is refused; the input stays.
    cp "$T/a.dat" keep.dat
    printf '1\n%s %s 1 1 2\n' "$T/a.dat" "$T/a.dat" >self
    run 120 "sorted onto itself" self zyrt_copyargs 0
    same "$T/a.dat" keep.dat "sorted onto itself"
    grep -q removing out.txt && fail "sorted onto itself: a removal"
}

case_hangup() {
    inputs
    # While the kernel runs: the kernel gets the hang-up, copies go, 15.
    "$SORTD" ctl zyrt_hup "$T/a.dat.SORT" >out.txt 2>err.txt &
    local driver=$!
    read -r _ <"$T/ready"
    kill -HUP "$driver"
    wait "$driver"
    rc=$?
    ((rc == 15)) || fail "hang-up: exit $rc"
    [ -e "$T/hup.seen" ] || fail "hang-up: the kernel did not get it"
    ls "$T"/*.SORT >/dev/null 2>&1 && fail "hang-up: copies left"
    grep -qx "removing $T/b.dat.SORT" out.txt || fail "hang-up: no clean-up"

    # Before any child: the first sort still runs, then 15.
    rm -f "$T/hup.seen"
    mkfifo ctl.fifo
    "$SORTD" ctl.fifo zyrt_copyargs 0 >out.txt 2>err.txt &
    driver=$!
    exec 3>ctl.fifo
    kill -HUP "$driver"
    cat ctl >&3
    exec 3>&-
    wait "$driver"
    rc=$?
    ((rc == 15)) || fail "early hang-up: exit $rc"
    [ "$(grep -c '^/usr/bin/sort' out.txt)" = 1 ] || fail "early hang-up: $(cat out.txt)"
    grep -q '^zyrt_copyargs' out.txt && fail "early hang-up: the kernel ran"
    grep -qx "removing $T/a.dat.SORT" out.txt || fail "early hang-up: no clean-up"
}

case_peer_sort() {
    "$ZYR_BUILD_DIR/tests/zyr_sortrec" 7 5000 >gen.txt || fail "generator"
    printf '1 %s %s 2 3 8 1 2\n' "$WORK/gen.txt" "$WORK/gen.sorted" >ctl
    local loc=C
    locale -a 2>/dev/null | grep -qx 'de_DE.utf8' && loc=de_DE.utf8
    LC_ALL=$loc run 0 "peer" ctl zyrt_copyargs 0 "$WORK/gen.sorted"
    cp "$T/seen/gen.sorted" gen.sorted
    grep -v '^#' "$HERE/peer/sort-keys.sha256" | sha256sum --quiet -c - ||
        fail "sorted copy differs from the system sort's and Python's"
}

run_case "$CASE"
