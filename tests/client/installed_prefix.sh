#!/usr/bin/env bash
# The client kit from an installed prefix: prefixes with a comma, a colon
# or a file pattern's wildcard refused, `cmake --install` into a prefix whose path holds a blank
# (whose programs load nothing from their working directory), a client
# project outside the tree built with find_package(zyr) and one client
# built with pkg-config, each run against the installed programs; the
# runner runs what the clients defined.
set -euo pipefail
: "${ZYR_BUILD_DIR:?}" "${ZYR_SOURCE_DIR:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Prefixes that a run path, the compiler driver's -Wl, options or the kit's
# files cannot carry: refused with 1052 naming the character (its text as
# the catalogue has it), nothing written.
for character in ',' ':' '*' '?' '['; do
    Q="$T/refused/a${character}b"
    if cmake --install "$ZYR_BUILD_DIR" --prefix "$Q" >"$T/refused.log" 2>&1; then
        fail "prefix with $character: installed"
    fi
    # CMake folds the message over indented lines.
    folded=$(tr -s ' \n' '  ' <"$T/refused.log")
    grep -qF "1052 The installation prefix $Q holds the character $character, which" <<<"$folded" &&
        grep -qF "cannot carry; install under a prefix without it." <<<"$folded" ||
        fail "prefix with $character: no 1052 naming it: $(grep -v '^--' "$T/refused.log" | head -3)"
    [[ ! -e $Q ]] || fail "prefix with $character: files were written"
done

P="$T/pre fix"
cmake --install "$ZYR_BUILD_DIR" --prefix "$P" >"$T/install.log" || { cat "$T/install.log"; fail "install"; }
[ -f "$P/include/zyr/api/core/ZYRSettings.h" ] || fail "no object-model header installed"
[ -f "$P/lib/libzyrremote.a" ] || fail "no remote classes installed"
for f in zyrk_params zyrjobclient zyrdclus_dump; do
    [ ! -e "$P/bin/$f" ] || fail "test program $f installed"
done

# Nothing installed loads code from the directory it runs in.
bash "$ZYR_SOURCE_DIR/tests/client/runpaths.sh" "$P/bin" "$P/lib" >"$T/runpaths.log" 2>&1 ||
    { cat "$T/runpaths.log"; fail "run paths of the install"; }
if readelf -d "$P"/bin/* "$P"/lib/*.so* 2>/dev/null | grep -F "$ZYR_BUILD_DIR" | grep -q PATH; then
    fail "an installed program's run path leads into the build tree"
fi

# The project outside the tree.
src="$T/client"
mkdir -p "$src"
cp "$ZYR_SOURCE_DIR/tests/client/fixtures/CMakeLists.txt" "$ZYR_SOURCE_DIR/tests/client/fixtures/zyrclient_tree.cpp" "$src/"
cmake -S "$src" -B "$T/cbuild" -G Ninja -DCMAKE_PREFIX_PATH="$P" \
    -DZYR_EXAMPLES="$ZYR_SOURCE_DIR/examples/client" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" \
    >"$T/configure.log" 2>&1 || { cat "$T/configure.log"; fail "configure of the client project"; }
cmake --build "$T/cbuild" >"$T/cbuild.log" 2>&1 || { cat "$T/cbuild.log"; fail "build of the client project"; }

# pkg-config: the same tree client, in a prefix without a blank (pkg-config
# flags are words for the shell).
Q="$T/plain"
cp -a "$P" "$Q"
PKG_CONFIG_PATH="$Q/lib/pkgconfig" pkg-config --exists zyr || fail "pkg-config finds no zyr"
# shellcheck disable=SC2046
g++ -o "$T/pkgclient" "$src/zyrclient_tree.cpp" $(PKG_CONFIG_PATH="$Q/lib/pkgconfig" pkg-config --cflags --libs zyr) \
    >"$T/pkg.log" 2>&1 || { cat "$T/pkg.log"; fail "build with pkg-config"; }

# Runs against the installed programs and catalogue.
work="$T/work"
mkdir -p "$work"
cd "$work"
export ZYR_BIN_DIR="$P/bin" ZYR_MNB_DIR="$work" ZYR_RES_DIR="$work" PATH="$P/bin:$PATH"
run() { "$@" >"$T/run.log" 2>&1 || { cat "$T/run.log"; fail "$*"; }; }

# The own client, and the runner on what it saved.
for i in $(seq 0 199); do
    a=$((i % 10)); b=$(((i * 7) % 10))
    if [ $a -gt 4 ]; then k=yes; else k="no "; fi
    printf '%d.0 %d.0 %s\n' $a $b "$k"
done >train.dat
run "$T/cbuild/zyrclient-tree" OWN "$work/train.dat" own.exp
grep -q "ZYRSLIQLABEL___  pruned.tree" own.exp || fail "the own client's export holds no tree"
run zyrrunner -result own-again.exp OWN Tree
grep -q "ZYRSLIQLABEL___  pruned.tree" own-again.exp || fail "the runner's second run holds no tree"
run "$T/pkgclient" PKG "$work/train.dat" pkg.exp
grep -q "ZYRSLIQLABEL___  pruned.tree" pkg.exp || fail "the pkg-config client's export holds no tree"

# The example clients on the demo's baskets and on iris, run by the runner.
run zyrcsv "$ZYR_SOURCE_DIR/examples/assoc/baskets.csv" baskets.txt baskets.desc
ZYR_DESC_FILE=baskets.desc ZYR_MNB_NAME=DEMO ZYR_DATA_TABLE_NAME=Baskets run zyrmbload
run "$T/cbuild/zyrexample-assoc" DEMO Baskets "Demo baskets" item basket 3 60 "Demo rules"
run zyrrunner -result rules.txt DEMO "Demo baskets"
grep -q -- "-- Rules --" rules.txt || fail "no rules from the association example"
run zyrcsv "$ZYR_SOURCE_DIR/tests/tree/iris.csv" iris.txt iris.desc
ZYR_DESC_FILE=iris.desc ZYR_MNB_NAME=IRIS ZYR_DATA_TABLE_NAME=Iris run zyrmbload
run "$T/cbuild/zyrexample-tree" IRIS Iris "Iris tree" class "Iris tree result"
run zyrrunner -result tree.txt IRIS "Iris tree"
grep -q "petal" tree.txt || fail "no tree from the tree example"
echo "installed prefix: all clients built and ran"
