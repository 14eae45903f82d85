#!/bin/bash
# The server's road as its users take it, through a daemon of the test's
# own whose environment sets ZYR_MNB_DIR and ZYR_RES_DIR to a directory that
# no user may write.
# Usage: daemon_road.sh CASE
#   readme    the README's server demo, its commands as written, as the
#             test user zyrt1 from a checkout that zyrt1 cannot write: it
#             ends 0 with the rules; then a run whose export into the
#             checkout fails names the file and keeps its result in the
#             mining base;
#   twousers  zyrt1 and zyrt2 each load a mining base and run it, each in a
#             place of their own under the daemon's directories.
# Needs root, a port mapper and the users of scripts/test-users (exit 77,
# a skip, without).
CASE=$1
BIN="$ZYR_BIN_DIR"
NAME=road-$CASE
[ "$(id -u)" -eq 0 ] || { echo "skip: the server road needs root"; exit 77; }
T=$(mktemp -d)
trap '"$ZYR_SOURCE_DIR/scripts/zyrsrvd-test" stop "$NAME" >/dev/null 2>&1; rm -rf "$T"' EXIT
chmod 755 "$T"
cd "$T" || exit 1
fails=0
fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}
expect() {
    [ "$2" == "$3" ] || fail "$1: want [$2] got [$3]"
}
password_of() {
    awk -v u="$1" '$1 == u {print $2}' /run/zyr-test-users/passwords 2>/dev/null
}
home_of() {
    getent passwd "$1" | cut -d: -f6
}
[ -n "$(password_of zyrt1)" ] || { echo "skip: no test users (scripts/test-users create)"; exit 77; }

# The checkout as root leaves it: programs and the sample, no place of the
# user's. The programs are the copies that a test user may run.
checkout=$T/checkout
mkdir -p "$checkout/build/bin" "$checkout/build/examples" "$checkout/examples/assoc" server
cp "$ZYR_SOURCE_DIR/examples/assoc/baskets.csv" "$checkout/examples/assoc/"
"$ZYR_SOURCE_DIR/scripts/zyrsrvd-test" start "$NAME" ZYR_BIN_DIR="$checkout/build/bin" \
    ZYR_MNB_DIR="$T/server" ZYR_RES_DIR="$T/server" >out.txt 2>&1 ||
    { cat out.txt; exit 1; }
state=$ZYR_BUILD_DIR/rpc-state/$NAME
[ -f "$state/skip" ] && { echo "skip: $(cat "$state/skip")"; exit 77; }
value() { sed -n "s/^$1=//p" "$state/env"; }
copies=$(value exec)
cp "$BIN/zyrassoc" "$BIN/zyr.cat" "$copies/zyrcsv" "$copies/zyrmbload" "$copies/zyrrunner" \
    "$checkout/build/bin/"
cp "$copies/zyrexample-assoc" "$checkout/build/examples/"
chmod -R go-w,a+rX "$T"

# as USER DIRECTORY SCRIPT: the script as the user in the directory, with
# the password in the file $PW; its output in out.txt and err.txt.
as() {
    local pw=$T/pw-$1
    (umask 077 && password_of "$1" >"$pw")
    chown "$1" "$pw"
    setpriv --reuid="$1" --regid="$1" --init-groups env -i -C "$2" HOME="$(home_of "$1")" \
        USER="$1" LC_ALL=C PATH=/usr/bin:/bin LD_LIBRARY_PATH="$copies/lib" PW="$pw" \
        ZYR_SERVER_SOCKET="$(value ZYR_SERVER_SOCKET)" timeout -k 10 120 bash -c "$3" \
        >out.txt 2>err.txt </dev/null
    local status=$?
    grep -qF -- "$(password_of "$1")" out.txt err.txt && fail "$1: the output shows the password"
    return $status
}

case $CASE in
readme)
    # The user's commands of the README's server demo (the daemon's runs
    # above): continued lines joined, the test's program number, each
    # command's standard input the password.
    commands=$(awk '/^The demo through the server/ {f = 1} f && /^```/ {n++; next}
        f && n == 1 {print} n == 2 {exit}' "$ZYR_SOURCE_DIR/README.md" |
        sed -e ':a' -e '/\\$/N; s/\\\n//; ta' | awk 'NF && seen; !NF {seen = 1}')
    [ -n "$commands" ] || fail "no server demo in the README"
    script="set -e"$'\n'
    while IFS= read -r line; do
        line=${line//300361/$(value ZYR_SERVER_PROGRAM)}
        case $line in
            export*) script+="$line"$'\n' ;;
            *) script+="$line <\"\$PW\""$'\n' ;;
        esac
    done <<<"$commands"
    home=$(home_of zyrt1)
    rm -f "$home/baskets.txt" "$home/baskets.desc" "$home/rules.txt" "$home/again.txt"
    as zyrt1 "$checkout" "$script" || fail "the README's demo: $(cat out.txt err.txt)"
    grep -qxF "79 rules:" "$home/rules.txt" || fail "the README's demo wrote no rules"
    [ -z "$(find "$checkout" -newer "$T/pw-zyrt1" -type f)" ] || fail "written into the checkout"

    # A second base whose run cannot export into the checkout: the message
    # names the file, and the run's result stays in the mining base.
    export_into_checkout='export ZYR_BIN_DIR="$PWD/build/bin" PATH="$PWD/build/bin:$PATH" ZYR_SERVER_PROGRAM='"$(value ZYR_SERVER_PROGRAM)"'
        ZYR_DESC_FILE=~/baskets.desc ZYR_MNB_NAME=SECOND ZYR_DATA_TABLE_NAME=Baskets \
            zyrmbload 127.0.0.1 "$USER" - <"$PW"
        build/examples/zyrexample-assoc -s 127.0.0.1 -u "$USER" -p- SECOND Baskets "Rules" \
            item basket 3 60 "Second rules" <"$PW"
        zyrrunner -s 127.0.0.1 -u "$USER" -p- -savemnb -result rules.txt SECOND "Rules" <"$PW"'
    as zyrt1 "$checkout" "$export_into_checkout"
    expect "the failed export's exit" 2 "$?"
    grep -q "214,The local file rules.txt for [^ ].* cannot be opened\.$" err.txt ||
        fail "the failed export does not name its files: $(cat err.txt)"
    as zyrt1 "$checkout" 'export ZYR_BIN_DIR="$PWD/build/bin" PATH="$PWD/build/bin:$PATH" ZYR_SERVER_PROGRAM='"$(value ZYR_SERVER_PROGRAM)"'
        zyrrunner -s 127.0.0.1 -u "$USER" -p- -norun -result ~/again.txt SECOND "Rules" <"$PW"' ||
        fail "the failed export's result is not in the mining base: $(cat out.txt err.txt)"
    cmp -s "$home/rules.txt" "$home/again.txt" || fail "the kept result differs from the demo's"
    rm -f "$home/baskets.txt" "$home/baskets.desc" "$home/rules.txt" "$home/again.txt"
    ;;
twousers)
    for user in zyrt1 zyrt2; do
        mkdir "$user"
        cp "$checkout/examples/assoc/baskets.csv" "$user/"
        chown -R "$user:$user" "$user"
        as "$user" "$T/$user" 'export PATH="'"$checkout"'/build/bin:$PATH" ZYR_SERVER_PROGRAM='"$(value ZYR_SERVER_PROGRAM)"'
            zyrcsv baskets.csv "$PWD/baskets.txt" baskets.desc
            ZYR_DESC_FILE=baskets.desc ZYR_MNB_NAME=DEMO ZYR_DATA_TABLE_NAME=Baskets \
                zyrmbload 127.0.0.1 "$USER" - <"$PW"
            '"$checkout"'/build/examples/zyrexample-assoc -s 127.0.0.1 -u "$USER" -p- DEMO \
                Baskets "Demo baskets" item basket 3 60 "Demo rules" <"$PW"
            zyrrunner -s 127.0.0.1 -u "$USER" -p- -savemnb -result rules.txt DEMO \
                "Demo baskets" <"$PW"' ||
            fail "$user's road: $(cat out.txt err.txt)"
        grep -qxF "79 rules:" "$user/rules.txt" || fail "$user: no rules"
        place=server/$user
        [ -f "$place/zyrmnb/mnbases.dat" ] || fail "$user: no mining base in $place"
        expect "$user's place" "$user 700" "$(stat -c '%U %a' "$place")"
        for f in "$place"/zyrmnb/* "$place"/zyrres/*; do
            [ -e "$f" ] && expect "owner of $f" "$user" "$(stat -c %U "$f")"
        done
    done
    expect "the daemon's directory" "zyrt1 zyrt2" "$(ls server | tr '\n' ' ' | sed 's/ $//')"
    ;;
*)
    fail "unknown case $CASE"
    ;;
esac
[ "$fails" -eq 0 ] || exit 1
echo "ok: $CASE"
