#!/bin/sh
# input_userfunc.sh DRIVER CASE-DIR WORK-DIR
# User functions come from "UserFunc.exe" in ZYR_BIN_DIR: a function it
# registers is used by a computed field, one under a built-in name is
# refused with 2166 (the built-in stays). Without the object the built-ins
# work and the declarations answer 1. Linking user objects runs no shell.
set -u
driver=$1
dir=$2
work=$3
fail() { echo "FAIL: $*"; exit 1; }
catalogue="$ZYR_BIN_DIR/zyr.cat"
rm -rf "$work"
mkdir -p "$work/bin" "$work/empty"
cd "$work" || exit 2
ln -s "$catalogue" bin/zyr.cat
ln -s "$catalogue" empty/zyr.cat
cp "$dir/lines.dat" .
c++ -std=c++20 -shared -fPIC -I"$ZYR_SOURCE_DIR" "$dir/userfunc.cpp" -o bin/UserFunc.exe ||
    fail "the user-function object cannot be built"

ZYR_BIN_DIR="$work/bin" "$driver" -o user.lst -last user.last "$dir/userfunc.src" > user.out 2> user.err
grep -qx 'zyrAddRealFunction(... twice ...)' user.out || fail "no registration line: $(cat user.out)"
printf '1\t2\t5\n2\t4\t5\n3\t6\t5\n' | cmp - user.lst || fail "listing: $(cat user.lst)"
[ "$(head -n 2 user.last | tr '\n' ' ')" = "2166 -2 0 abs " ] || fail "last message: $(cat user.last)"

ZYR_BIN_DIR="$work/empty" "$driver" -userfuncs -o builtin.lst "$dir/builtin.src" 2> builtin.err ||
    fail "built-ins without user functions: $(cat builtin.err)"
grep -q 'zyrUserDefinedFunctionDeclarations: 1' builtin.err || fail "$(cat builtin.err)"
printf '1\t5\n2\t5\n3\t5\n' | cmp - builtin.lst || fail "built-in listing: $(cat builtin.lst)"

ZYR_BIN_DIR="$work/empty" "$driver" -link 'a.o;touch HACKED' -last link.last "$dir/builtin.src" \
    > link.out 2> link.err
[ -e HACKED ] && fail "the object list reached a shell"
[ "$(head -n 1 link.last)" = "2210 -2 0" ] || fail "link failure: $(cat link.last)"
grep -q 'zyrUserDefinedFunctionDeclarationsObj: -2' link.err || fail "$(cat link.err)"

# A plain ld link has no C++ start files: static destructors are registered
# with atexit instead.
c++ -std=c++20 -c -fPIC -fno-use-cxa-atexit -I"$ZYR_SOURCE_DIR" "$dir/userfunc.cpp" -o user.o ||
    fail "user.o"
ZYR_BIN_DIR="$work/empty" "$driver" -link user.o -o linked.lst "$dir/userfunc.src" \
    > linked.out 2> linked.err
grep -qx 'zyrAddRealFunction(... twice ...)' linked.out || fail "linked object: $(cat linked.err)"
printf '1\t2\t5\n2\t4\t5\n3\t6\t5\n' | cmp - linked.lst || fail "linked listing: $(cat linked.lst)"
echo ok
