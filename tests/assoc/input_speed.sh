#!/usr/bin/env bash
# End-to-end cases of the association program's kernel input: the result of
# a run from a flat file through a parameter file is the result of the
# binary run on the same baskets, whether the transactions stay in memory
# between passes or (with a budget below what they need) are read from the
# source again, and over a pipe, several data files, fixed-length records,
# a record filter and a computed item field:
#   input_speed.sh CASE
# Needs ZYR_BIN_DIR (the program and the catalogue) and ZYR_BUILD_DIR (the
# fixture and generator tools).
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/assoc_baskets.sh"

ZYRASSOC="$ZYR_BIN_DIR/zyrassoc"
TOOLS="$ZYR_BUILD_DIR/tests"
NORMALIZE="$ZYR_SOURCE_DIR/tests/assoc/peer/normalize.awk"
. "$(dirname "${BASH_SOURCE[0]}")/test_frame.sh"

# The normalised itemsets and rules of a result file.
norm() {
    awk -v mode=ours -f "$NORMALIZE" "$1" | grep -v '^L ' | LC_ALL=C sort
}

same() { # LABEL EXPECTED ACTUAL
    if ! cmp -s "$2" "$3"; then
        fail "$1: $(diff "$2" "$3" | head -6 | tr '\n' ' ')"
    fi
}

# 30,000 baskets of 60 items: their transactions need about 1.1 MB, more
# than the budget 0.6 MB, under which the mining itself still completes.
OPTS=(-supcnt 300 -conf 50)

setup() {
    "$TOOLS/zyr_baskets" 17 30000 60 >a.txt && "$TOOLS/zyrassoc_fixture" data a.txt a.data ||
        fail "generating the baskets"
    baskets_flat a
    "$ZYRASSOC" -data a.data "${OPTS[@]}" -lit -out bin.res >bin.out 2>&1 ||
        fail "binary run: $(head -3 bin.out)"
    norm bin.res >bin.n
    [[ -s bin.n ]] || fail "the binary run found nothing"
}

# parrun NAME PARFILE ARGS...: runs the parameter file, whose result file
# is $WORK/a.res, and keeps the result as NAME.res.
parrun() {
    local name=$1 par=$2
    shift 2
    rm -f a.res
    "$ZYRASSOC" -par "$par" "${OPTS[@]}" "$@" >"$name.out" 2>&1 ||
        fail "$name: exit $?: $(head -3 "$name.out")"
    mv a.res "$name.res" 2>/dev/null || fail "$name wrote no result"
}

case_memory_budget() {
    setup
    baskets_par a "$WORK/a.res"
    parrun kept a.par
    parrun reread a.par -mem 0.6
    parrun kept_budget a.par -mem 64
    same "kept in memory against the binary run" bin.n <(norm kept.res)
    same "read again under -mem 0.6" kept.res reread.res
    same "kept under -mem 64" kept.res kept_budget.res
    grep -q '^E8012' a.err && fail "the budget 0.6 MB stopped the mining"
    # The automatic support search, whose sample is taken in a pass.
    parrun auto a.par -sup -1
    parrun auto_reread a.par -sup -1 -mem 0.6
    same "automatic support read again" auto.res auto_reread.res
    "$ZYRASSOC" -data a.data -sup -1 -conf 50 -lit -out bin_auto.res >/dev/null 2>&1 ||
        fail "binary run with -sup -1"
    same "automatic support against the binary run" <(norm bin_auto.res) <(norm auto.res)
}

case_sources() {
    setup
    baskets_par a "$WORK/a.res"
    parrun flat a.par
    same "flat file against the binary run" bin.n <(norm flat.res)
    # The same records from a command, which runs once a pass.
    sed -e 's/^datatype UVXFILE$/datatype PIPE/' -e 's/^datafiles 1$/command/' \
        -e "s|^$WORK/a.flat\$|cat $WORK/a.flat|" a.par >pipe.par
    parrun pipe pipe.par
    same "pipe" flat.res pipe.res
    # Two data files, the second without a line end after its last line.
    head -n 70001 a.flat >a1.flat
    tail -n +70002 a.flat | head -c -1 >a2.flat
    sed -e 's/^datafiles 1$/datafiles 2/' -e "s|^$WORK/a.flat\$|$WORK/a1.flat\n$WORK/a2.flat|" \
        a.par >two.par
    parrun two two.par
    same "two data files" flat.res two.res
    # Fixed-length records of 21 bytes (the line end is the last byte).
    awk '{ printf "%-20s\n", $0 }' a.flat >a.fix
    sed -e 's/^recllen 20$/reclen 21/' -e "s|^$WORK/a.flat\$|$WORK/a.fix|" a.par >fixed.par
    parrun fixed fixed.par
    same "fixed-length records" flat.res fixed.res
}

case_filter_and_computed() {
    setup
    # Items from 40 on are left out by a record filter over a numeric view
    # of the item; the item id is a computed copy of the item text.
    awk '{ printf "%s %s", $1, $2; for (i = 3; i <= NF; i++) if ($i < 40) printf " %s", $i
           printf "\n" }' a.txt | awk 'NF > 2' >f.txt
    "$TOOLS/zyrassoc_fixture" data f.txt f.data || fail "filtered fixture"
    "$ZYRASSOC" -data f.data "${OPTS[@]}" -lit -out binf.res >/dev/null 2>&1 ||
        fail "binary run on the filtered baskets"
    baskets_par a "$WORK/a.res"
    sed -i -e 's/^datafields 2$/datafields 3/' -e '/^cat single 1 12 20$/a N\nnum single 1 12 20' \
        -e 's/^computed-fields 0$/computed-fields 1\nJ\ncat single function subString 3\nFI\nCcont 1\nCcont 9\n/' \
        -e 's/^record-filter-disjunctions 0$/record-filter-disjunctions 1\nconjunctions 1\n+ < 2\nFN\nCnum 40\n/' \
        -e 's/^item-id-field I$/item-id-field J/' a.par
    parrun filtered a.par
    parrun filtered_reread a.par -mem 0.6
    same "filter and computed item against the binary run" <(norm binf.res) <(norm filtered.res)
    same "filter and computed item read again" filtered.res filtered_reread.res
}

run_case "$1"
