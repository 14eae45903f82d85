#!/usr/bin/env bash
# The MPI build zyrassocp against the serial zyrassoc: every task reads its
# own partition (binary "<file>.I<k>", or the kernel's partitions of the
# flat file of a parameter file), and the result must be the serial one.
#   assoc_mpi.sh MPIEXEC NP CASE
# Needs ZYR_BIN_DIR, ZYR_BUILD_DIR and ZYR_SOURCE_DIR.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/assoc_baskets.sh"
. "$(dirname "${BASH_SOURCE[0]}")/mpi_parity.sh"
. "$ZYR_SOURCE_DIR/tests/support/task_output.sh"
NORMALIZE="$ZYR_SOURCE_DIR/tests/assoc/peer/normalize.awk"

# gen NAME SEED BASKETS ITEMS: the baskets, one transaction a line
# (customer time items...), and the binary file of all of them.
gen() {
    "$TOOLS/zyr_baskets" "$2" "$3" "$4" >"$1.txt" &&
        "$TOOLS/zyrassoc_fixture" data "$1.txt" "$1.data" || fail "generating $1"
}

# The itemsets and rules, normalised and sorted.
norm() {
    awk -v mode=ours -f "$NORMALIZE" "$1" | grep -v '^L ' | LC_ALL=C sort
}

# equal LABEL SERIAL PARALLEL: same head lines and same sections.
equal() {
    if ! diff <(head_lines "$2") <(head_lines "$3") >head.diff; then
        fail "$1: head lines: $(head -6 head.diff | tr '\n' ' ')"
    fi
    norm "$2" >s.n
    norm "$3" >p.n
    if ! diff s.n p.n >sec.diff; then
        fail "$1: sections: $(head -6 sec.diff | tr '\n' ' ')"
    fi
    [[ -s s.n ]] || fail "$1: the serial run found nothing"
}

# both LABEL ARGS...: the serial run on the whole binary file and the MPI
# run on its partitions.
both() {
    local label=$1
    shift
    "$SERIAL" -data g.data "$@" -out s.txt >s.stdout 2>s.err ||
        fail "$label: serial exit $?: $(head -3 s.err)"
    mpi -paraQuiet -data g.data "$@" -out p.txt >p.stdout 2>p.err ||
        fail "$label: MPI exit $?: $(head -3 p.err)"
    equal "$label" s.txt p.txt
}

case_binary() {
    gen g 7 3000 40
    split_binary g
    both "rules" -supcnt 90 -conf 50 -multi -lit
    both "negative rules" -supcnt 90 -conf 50 -neg -lit
    both "hash filter" -supcnt 90 -conf 50 -hashfilter 10 -lit
    both "exact" -supcnt 3 -exact
    both "customers" -supcnt 90 -conf 50 -cust -lit
    # Budgets at which candidate generation runs in batches, and at which
    # the memory runs out (8012) after the same pass on every task.
    both "small memory" -supcnt 60 -conf 50 -lit -mem 1
    both "smaller memory" -supcnt 60 -conf 50 -lit -mem 0.2
    both "memory out" -supcnt 60 -conf 50 -lit -mem 0.12
    grep -q '^8012 ' p.err || fail "memory out: no 8012 from the MPI run"
    # The whole result file is the serial one: the numbers come with the
    # data.
    cmp -s s.txt p.txt || fail "binary result not byte for byte the serial one"
    # A taxonomy file, shared by the tasks: four parents over the items.
    for ((i = 1; i <= 40; i++)); do echo "$i $((41 + i % 4))"; done >g.taxt
    "$TOOLS/zyrassoc_fixture" tax g.taxt g.tax || fail "taxonomy fixture"
    both "taxonomy" -supcnt 150 -conf 50 -lit -tax g.tax
    grep -q '\[4[1-4]\]' p.txt || fail "taxonomy: no parent in the result"
    # Item constraints, one file per mode.
    printf 'NumTerms 1\nor 1 x item 0 "3"\n' >c1.items
    printf 'NumTerms 1\nor 1 ! item 0 "3"\n' >c2.items
    printf 'NumTerms 2\nor 1 x item 0 "3"\nor 1 x item 0 "5"\n' >c3.items
    local c
    for c in c1 c2 c3; do
        both "constraints $c" -supcnt 90 -conf 50 -lit -items $c.items
    done
}

# The flat file and parameter file of NAME, as the mining tests write them;
# the MPI run reads the kernel's partitions "<flat>.I<k>".
par() {
    baskets_flat "$1"
    split_flat "$1.flat"
    baskets_par "$1" "$WORK/$2"
}

case_weather() {
    # The weather rules with their names file, shared by the tasks.
    awk -v names=w.names.txt -v data=w.txt -v flat=w.flat \
        -f "$ZYR_SOURCE_DIR/tests/assoc/peer/arff2baskets.awk" \
        "$ZYR_SOURCE_DIR/tests/assoc/peer/data/weather.nominal.arff" || fail "weather baskets"
    "$TOOLS/zyrassoc_fixture" data w.txt g.data || fail "weather data"
    "$TOOLS/zyrassoc_fixture" names w.names.txt w.names || fail "weather names"
    cp w.txt g.txt
    split_binary g
    both "weather" -supcnt 3 -conf 50 -multi -lit -names w.names
    grep -q 'outlook=' p.txt || fail "weather: no names in the result"
    cmp -s s.txt p.txt || fail "weather result not byte for byte the serial one"
}

case_parameter_file() {
    # Item texts: the tasks agree on one numbering, so the result is the
    # serial one up to the numbers.
    gen k 4 1500 20
    par k s.txt
    "$SERIAL" -par k.par -supcnt 45 -conf 40 -multi >s.stdout 2>s.err ||
        fail "serial -par: exit $?: $(head -3 s.err)"
    par k p.txt
    mpi -paraQuiet -par k.par -supcnt 45 -conf 40 -multi >p.stdout 2>p.err ||
        fail "MPI -par: exit $?: $(head -3 p.err k.err)"
    equal "-par" s.txt p.txt
    # An item that only the last task sees still gets a number everywhere.
    local t=$((90000 * NP + NP - 1))
    echo "$t $t only only2" >>k.txt
    par k s.txt
    "$SERIAL" -par k.par -supcnt 1 -conf 40 -exact >s.stdout 2>s.err || fail "serial -supcnt 1"
    par k p.txt
    mpi -paraQuiet -par k.par -supcnt 1 -conf 40 -exact >p.stdout 2>p.err ||
        fail "MPI -supcnt 1: $(head -3 p.err)"
    grep -q '\[only2\]' p.txt || fail "the items of one task are missing"
    equal "-par, items of one task" s.txt p.txt
}

case_paraout() {
    gen g 7 600 12
    split_binary g
    "$SERIAL" -data g.data -supcnt 20 -conf 50 -lit -out s.txt >/dev/null 2>&1 || fail "serial"
    MPI_IO=$WORK/io mpi -data g.data -supcnt 20 -conf 50 -lit -paraOut run.txt -out r.txt \
        >p.stdout 2>p.err || fail "-paraOut: exit $?: $(head -3 p.err)"
    [[ $(head -c 15 r.txt) == "ZYR-RESULT-TYPE" ]] || fail "r.txt does not start with the type"
    cmp -s s.txt r.txt || fail "-paraOut result differs from the serial one"
    ls run.txt.* >/dev/null 2>&1 && fail "per-task files left: $(ls run.txt.*)"
    once_on_each io "$NP" stderr '##  *Node [0-9]' || fail "banners not on the error stream"
    grep -q 'Node' p.stdout && fail "banner on standard output"
    # -time: the parallel statistics, times masked.
    mpi -data g.data -supcnt 20 -conf 50 -lit -time -out t.txt >/dev/null 2>&1 ||
        fail "-time run"
    grep -q '^/\*--------------- Parallel Stats: -------------$' t.txt || fail "no parallel stats"
    grep -q 'Initial Alg: Count$' t.txt || fail "no Initial Alg line"
    grep -q 'ParApriori - exchange data' t.txt || fail "exchange timer not listed"
}

case_failures() {
    gen g 7 300 10
    split_binary g
    # A missing partition file ends every task. The task that meets it
    # ends alone and tears the job down, which may cut off the launcher's
    # error stream: without a message file of its own only the exit shows.
    rm "g.data.I$((NP - 1))"
    mpi -paraQuiet -data g.data -supcnt 10 -out r.txt >/dev/null 2>f.err
    rc=$?
    [[ $rc -ne 0 && $rc -ne 124 ]] || fail "missing partition: exit $rc"
    # Modes that need one task.
    split_binary g
    local opts
    for opts in "-sup -1" "-convert b"; do
        # shellcheck disable=SC2086
        mpi -paraQuiet -data g.data -supcnt 10 -out r.txt $opts >/dev/null 2>f.err
        rc=$?
        [[ $rc -eq 255 ]] || fail "$opts: exit $rc"
        grep -q "^8039 .*${opts%% *}" f.err || fail "$opts: no 8039: $(head -2 f.err)"
    done
    mpi -paraMsgLen 8 -data g.data -supcnt 10 -out r.txt >/dev/null 2>f.err
    rc=$?
    [[ $rc -ne 0 && $rc -ne 124 ]] || fail "-paraMsgLen 8: exit $rc"
    grep -q '^\[[0-9]\] Invalid runtime option' f.err || fail "-paraMsgLen 8: $(head -2 f.err)"
    # An item text longer than a message can carry ends the run (8031).
    local long
    long=$(printf 'x%.0s' {1..70})
    gen k 4 30 20
    par k r.txt
    sed -i -e 's/^recllen 20$/recllen 100/' -e 's/^cat single 1 12 20$/cat single 1 12 100/' k.par
    printf '%-10d %s\n' 99999 "$long" >>k.flat.I0
    mpi -paraQuiet -paraMsgLen 64 -par k.par -supcnt 1 >/dev/null 2>f.err
    rc=$?
    [[ $rc -ne 0 && $rc -ne 124 ]] || fail "long item text: exit $rc"
    grep -q '^8031 .* 64 bytes' k.err || fail "long item text: no 8031: $(head -2 k.err f.err)"
    # The runtime's options belong to the MPI build only; its help lists
    # the parallel rows.
    "$SERIAL" -paraOut x -data g.data -supcnt 10 >/dev/null 2>f.err
    rc=$?
    [[ $rc -eq 255 ]] || fail "serial -paraOut: exit $rc"
    grep -q '^Invalid Option : -paraOut' f.err || fail "serial -paraOut: $(head -2 f.err)"
    grep -q '^8030 ' f.err || fail "serial -paraOut: no 8030"
    mpi -paraQuiet -secret >f.out 2>&1
    grep -q -- '-cand_pass' f.out || fail "-secret of the MPI build lacks the parallel rows"
}

# Two transaction ids whose 64-bit FNV-1a hashes are equal, one on each
# task: the check of the tasks' ids compares their texts and the run gives
# the serial result; the same id on both tasks is refused on every task.
case_split_ids() {
    local a=c584ee624fe8d278 b=715ece3b3956507f k
    # (task, id, items): four more baskets on each task beside the pair.
    {
        echo "0 $a x y z"
        echo "1 $b x y w"
        for ((k = 0; k < 8; k++)); do
            echo "$((k % 2)) $(printf 'e%015d' "$k") x y $([[ $((k % 3)) -eq 0 ]] && echo z || echo w)"
        done
    } >ids.txt
    ids_flat() {
        awk -v want="$1" '$1 == want || want == "all" {
            for (i = 3; i <= NF; i++) printf "%-16s %s\n", $2, $i }' ids.txt
    }
    ids_par() { baskets_par ids "$WORK/$1" "" "Colliding ids" 16; }
    ids_flat all >ids.flat
    ids_par s.txt
    "$SERIAL" -par ids.par -supcnt 2 -conf 40 >s.stdout 2>s.err ||
        fail "colliding ids, serial: exit $?: $(head -3 s.err)"
    for ((k = 0; k < NP; k++)); do ids_flat "$k" >"ids.flat.I$k"; done
    ids_par p.txt
    mpi -paraQuiet -par ids.par -supcnt 2 -conf 40 >p.stdout 2>p.err ||
        fail "colliding ids on two tasks: exit $?: $(head -3 p.err ids.err)"
    grep -q '^8057 ' p.err ids.err* 2>/dev/null && fail "colliding ids: refused"
    equal "colliding ids on two tasks" s.txt p.txt
    # The same id on both tasks.
    sed -i "s/^1 $b /1 $a /" ids.txt
    for ((k = 0; k < NP; k++)); do ids_flat "$k" >"ids.flat.I$k"; done
    refused_everywhere "one id on two tasks" 8057 \
        "The transaction $a lies in the data of task 0 and of task 1:" \
        -paraQuiet -par ids.par -supcnt 2 -conf 40
}

run_case "$CASE"
