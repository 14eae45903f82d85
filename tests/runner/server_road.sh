#!/bin/bash
# The README's demo through the server, step by step, as the test user zyrt1:
# a daemon started as root with its installation directory, listening
# address and program number (and, so that the test keeps to its own
# directories, the server's ZYR_MNB_DIR and ZYR_RES_DIR); then, as zyrt1,
# zyrcsv, zyrmbload with a host, the example client and zyrrunner -s. The
# rules must be those of the same road in local mode, the mining base must
# lie on the server side (the client's ZYR_MNB_DIR has no effect) and belong
# to zyrt1, and no output may show the password.
#
# The test user may not reach the build tree (a checkout in a 0700
# directory): the daemon's installation directory and the client programs
# are copies (scripts/zyrsrvd-test), the fixture is copied too. Needs root,
# a port mapper and the test users of scripts/test-users; exits 77 (skip)
# without them.
BIN="$ZYR_BIN_DIR"
SRC="$ZYR_SOURCE_DIR"
NAME=road
fails=0
fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}
expect() {
    [ "$2" == "$3" ] || fail "$1: want [$2] got [$3]"
}

[ "$(id -u)" -eq 0 ] || { echo "skip: the server road needs root"; exit 77; }
password=$(awk '$1 == "zyrt1" {print $2}' /run/zyr-test-users/passwords 2>/dev/null)
[ -n "$password" ] || { echo "skip: the test users are missing (scripts/test-users create)"; exit 77; }

T=$(mktemp -d)
cleanup() {
    "$SRC/scripts/zyrsrvd-test" stop "$NAME" >/dev/null 2>&1
    rm -rf "$T"
}
trap cleanup EXIT
chmod 755 "$T"
# The server's side, the user's working directory and the client's own
# mining-base directory, all the user's.
mkdir "$T/server" "$T/user" "$T/client-mnb"
chown zyrt1:zyrt1 "$T/server" "$T/user" "$T/client-mnb"
cp "$SRC/examples/assoc/baskets.csv" "$T/user/"
(umask 077 && echo "$password" >"$T/user/pw")
chown zyrt1:zyrt1 "$T/user/baskets.csv" "$T/user/pw"

# The daemon, as root.
out=$("$SRC/scripts/zyrsrvd-test" start "$NAME" ZYR_SERVER_ADDRESS=127.0.0.1 \
    ZYR_MNB_DIR="$T/server" ZYR_RES_DIR="$T/server" 2>&1) || { echo "$out"; exit 1; }
state="$ZYR_BUILD_DIR/rpc-state/$NAME"
if [ -f "$state/skip" ]; then
    echo "skip: $(cat "$state/skip")"
    exit 77
fi
value() { sed -n "s/^$1=//p" "$state/env"; }
program=$(value ZYR_SERVER_PROGRAM)
socket=$(value ZYR_SERVER_SOCKET)
daemon_bin=$(value bin)
exec_dir=$(value exec)
# Its installation directory: the association program and the catalogue.
cp "$BIN/zyrassoc" "$BIN/zyr.cat" "$daemon_bin/"
chmod -R a+rX "$daemon_bin"

# user STEP COMMAND...: one step as zyrt1 in its working directory, with the
# client's environment of the README; output in $T/STEP.out.
user() {
    local step=$1
    shift
    (cd "$T/user" && timeout 120 setpriv --reuid=zyrt1 --regid=zyrt1 --init-groups \
        env -i HOME="$(getent passwd zyrt1 | cut -d: -f6)" USER=zyrt1 LC_ALL=C \
        PATH="$exec_dir:/usr/bin:/bin" LD_LIBRARY_PATH="$exec_dir/lib" ZYR_BIN_DIR="$exec_dir" \
        ZYR_SERVER_PROGRAM="$program" ZYR_SERVER_SOCKET="$socket" ZYR_MNB_DIR="$T/client-mnb" \
        ZYR_RES_DIR="$T/client-mnb" "$@") >"$T/$step.out" 2>&1
    expect "$step exit" 0 "$?"
    grep -qF -- "$password" "$T/$step.out" && fail "$step shows the password"
    [ "$fails" -eq 0 ] || cat "$T/$step.out"
}
user zyrcsv zyrcsv baskets.csv "$T/user/baskets.txt" "$T/user/baskets.desc"
user zyrmbload env ZYR_DESC_FILE=baskets.desc ZYR_MNB_NAME=DEMO ZYR_DATA_TABLE_NAME=Baskets \
    sh -c 'exec zyrmbload 127.0.0.1 zyrt1 - <pw'
user client sh -c 'exec zyrexample-assoc -s 127.0.0.1 -u zyrt1 -p- DEMO Baskets "Demo baskets" \
    item basket 3 60 "Demo rules" <pw'
user zyrrunner sh -c 'exec zyrrunner -s 127.0.0.1 -u zyrt1 -p- -savemnb -result rules.txt DEMO \
    "Demo baskets" <pw'

# The same road in local mode, as scripts/demo takes it.
mkdir "$T/local"
(
    cd "$T/local" || exit 1
    export ZYR_MNB_DIR="$T/local" ZYR_RES_DIR="$T/local" PATH="$BIN:$PATH" LC_ALL=C
    unset ZYR_SERVER ZYR_USERID ZYR_PASSWORD
    "$BIN/zyrcsv" "$T/user/baskets.csv" "$T/local/baskets.txt" "$T/local/baskets.desc" &&
        ZYR_DESC_FILE=baskets.desc ZYR_MNB_NAME=DEMO ZYR_DATA_TABLE_NAME=Baskets "$BIN/zyrmbload" &&
        "$ZYR_BUILD_DIR/examples/zyrexample-assoc" DEMO Baskets "Demo baskets" item basket 3 60 \
            "Demo rules" &&
        timeout 120 "$BIN/zyrrunner" -result rules.txt DEMO "Demo baskets"
) >"$T/local.out" 2>&1 || fail "local road: $(cat "$T/local.out")"

grep -qxF "79 rules:" "$T/user/rules.txt" || fail "remote rules: [$(head -20 "$T/user/rules.txt")]"
cmp -s "$T/user/rules.txt" "$T/local/rules.txt" ||
    fail "remote and local rules differ: $(diff "$T/user/rules.txt" "$T/local/rules.txt" | head)"
# The mining base lies on the server side and is the user's; the client's
# ZYR_MNB_DIR stays empty.
[ -f "$T/server/zyrmnb/mnbases.dat" ] || fail "no mining base on the server side"
for f in "$T/server/zyrmnb"/* "$T/server/zyrres"/*; do
    [ -e "$f" ] || continue
    expect "owner of $f" zyrt1 "$(stat -c %U "$f")"
done
expect "client mining-base directory" "" "$(ls -A "$T/client-mnb")"

[ "$fails" -eq 0 ] || exit 1
echo "ok: the server road"
