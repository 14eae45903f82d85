#!/usr/bin/env bash
# The installed kit under a prefix whose path holds a blank: `cmake
# --install` prints its file lines and nothing else, a client built by make
# with the flags of pkg-config links and runs without LD_LIBRARY_PATH
# against the kit's libraries, and every shipped example client builds
# against the kit alone.
set -euo pipefail
: "${ZYR_BUILD_DIR:?}" "${ZYR_SOURCE_DIR:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

P="$T/kit prefix"
cmake --install "$ZYR_BUILD_DIR" --prefix "$P" >"$T/install.log" 2>&1 || { cat "$T/install.log"; fail "install"; }
if grep -Ev '^-- (Install configuration: |Installing: |Up-to-date: |Set runtime path of )' "$T/install.log" >"$T/extra.log"; then
    cat "$T/extra.log"
    fail "the install printed more than its file lines"
fi

# The client and the examples, built by make from the flags of pkg-config.
m="$T/make"
mkdir -p "$m"
cp "$ZYR_SOURCE_DIR/tests/client/fixtures/zyrclient_tree.cpp" "$ZYR_SOURCE_DIR"/examples/client/*.cpp "$m/"
cat >"$m/Makefile" <<'MAKEFILE'
CXXFLAGS := -Wall -Wextra -Werror $(shell pkg-config --cflags zyr)
LDLIBS := $(shell pkg-config --libs zyr)
PROGRAMS := $(basename $(wildcard *.cpp))
all: $(PROGRAMS)
%: %.cpp
	$(CXX) $(CXXFLAGS) -o $@ $< $(LDLIBS)
MAKEFILE
export PKG_CONFIG_PATH="$P/lib/pkgconfig"
make -C "$m" -j3 >"$T/make.log" 2>&1 || { cat "$T/make.log"; fail "make with the flags of pkg-config"; }
for example in "$ZYR_SOURCE_DIR"/examples/client/*.cpp; do
    name=$(basename "$example" .cpp)
    [ -x "$m/$name" ] || fail "the example $name was not built"
done

# The client runs against the kit's libraries and the installed programs.
unset LD_LIBRARY_PATH
ldd "$m/zyrclient_tree" >"$T/ldd.log"
grep -qF "$P/lib/pkgconfig/../../lib/libzyrapi.so" "$T/ldd.log" || { cat "$T/ldd.log"; fail "libzyrapi not found in the kit"; }
work="$T/work"
mkdir -p "$work"
cd "$work"
for i in $(seq 0 199); do
    a=$((i % 10)); b=$(((i * 7) % 10))
    if [ $a -gt 4 ]; then k=yes; else k="no "; fi
    printf '%d.0 %d.0 %s\n' $a $b "$k"
done >train.dat
ZYR_BIN_DIR="$P/bin" ZYR_MNB_DIR="$work" ZYR_RES_DIR="$work" "$m/zyrclient_tree" MAKE "$work/train.dat" make.exp \
    >"$T/run.log" 2>&1 || { cat "$T/run.log"; fail "the client built by make"; }
grep -q "ZYRSLIQLABEL___  pruned.tree" make.exp || fail "the client's export holds no tree"
echo "installed kit: installed without warnings, the client and the examples built by make, the client ran"
