#!/usr/bin/env bash
# The pkg-config road under unusual installation prefixes: under a prefix
# with a blank a client of the numeric selections builds by make and by a
# shell line with the flags of pkg-config and runs; a prefix holding a
# character that pkg-config cannot carry (a quote, "$", "(") is refused
# with 1052 naming the character, before anything is installed.
set -euo pipefail
: "${ZYR_BUILD_DIR:?}" "${ZYR_SOURCE_DIR:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expected=$' Equal 1 2 blue\n Range 3 -4 0.5 9.5'

# client_writes BY NAME CLIENT PAR: CLIENT (built by BY), run without the
# build's library path, writes the expected selections to PAR.
client_writes() {
    (unset LD_LIBRARY_PATH; "$3" "$4") || fail "blank: the client built by $1 did not run"
    [[ $(cat "$4" 2>/dev/null) == "$expected" ]] ||
        fail "blank: the $2 client wrote: $(cat "$4" 2>/dev/null)"
}

# The blank: installed, the client built by make and by a shell line.
P="$T/pkg prefix"
if cmake --install "$ZYR_BUILD_DIR" --prefix "$P" >"$T/install.log" 2>&1; then
    m="$T/make"
    mkdir -p "$m"
    cp "$ZYR_SOURCE_DIR/tests/client/fixtures/zyrclient_selections.cpp" "$m/"
    cat >"$m/Makefile" <<'MAKEFILE'
CXXFLAGS := -Wall -Wextra -Werror $(shell pkg-config --cflags zyr)
LDLIBS := $(shell pkg-config --libs zyr)
zyrclient_selections: zyrclient_selections.cpp
	$(CXX) $(CXXFLAGS) -o $@ $< $(LDLIBS)
MAKEFILE
    if PKG_CONFIG_PATH="$P/lib/pkgconfig" make -C "$m" >"$T/make.log" 2>&1; then
        client_writes "make" make "$m/zyrclient_selections" "$T/make.par"
    else
        fail "blank: make with the flags of pkg-config: $(tail -5 "$T/make.log")"
    fi
    # A shell line: pkg-config's escaped blank is read again by eval.
    if eval "g++ -Wall -Wextra -Werror -o '$T/shell-client' \
        '$ZYR_SOURCE_DIR/tests/client/fixtures/zyrclient_selections.cpp' \
        $(PKG_CONFIG_PATH="$P/lib/pkgconfig" pkg-config --cflags --libs zyr)" >"$T/shell.log" 2>&1; then
        client_writes "a shell line" shell "$T/shell-client" "$T/shell.par"
    else
        fail "blank: a shell line with the flags of pkg-config: $(tail -5 "$T/shell.log")"
    fi
else
    fail "blank: install: $(tail -5 "$T/install.log")"
fi

# The refused characters: a numbered message naming each, nothing written.
for character in "'" '$' '('; do
    Q="$T/refused/a${character}b"
    mkdir -p "$T/refused"
    if cmake --install "$ZYR_BUILD_DIR" --prefix "$Q" >"$T/refused.log" 2>&1; then
        fail "prefix with $character: installed"
    fi
    # CMake folds the message over indented lines.
    tr -s ' \n' '  ' <"$T/refused.log" |
        grep -qF "1052 The installation prefix $Q holds the character $character," ||
        fail "prefix with $character: no 1052 naming it: $(grep -v '^--' "$T/refused.log" | head -3)"
    [[ ! -e $Q ]] || fail "prefix with $character: files were written"
    rm -rf "$T/refused"
done

if ((failures > 0)); then
    echo "$failures failure(s)"
    exit 1
fi
echo "pkg-config prefixes: the blank builds and runs, a quote, \$ and ( are refused with 1052"
