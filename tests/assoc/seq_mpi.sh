#!/usr/bin/env bash
# Sequential patterns of the MPI build zyrassocp against the serial zyrassoc,
# on the generalized-sequential-patterns fixture and the time-constraint
# fixture, split by whole customers: binary partitions "<file>.I<k>", or the
# kernel's partitions of the flat file of a parameter file.
#   seq_mpi.sh MPIEXEC NP CASE
# The header, statistics and threshold lines must be equal byte for byte;
# the sections as sorted sets, the Group column left out and the items of
# every itemset sorted.
# Needs ZYR_BIN_DIR, ZYR_BUILD_DIR and ZYR_SOURCE_DIR.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/assoc_baskets.sh"
. "$(dirname "${BASH_SOURCE[0]}")/mpi_parity.sh"
FIXTURES="$ZYR_SOURCE_DIR/tests/assoc"
SECTIONS="$ZYR_SOURCE_DIR/tests/assoc/seq_sections.awk"

# The fixtures with their support counts: gsp (five customers) at 2, time
# (six customers, equal times in c1 and c6) at 3, negative (times below 0)
# at 1.
FIXTURE_NAMES="gsp time"
declare -A SUPPORT=([gsp]=2 [time]=3 [negative]=1)
CONSTRAINTS="-mingap 2 -maxgap 3 -slide 1"

# equal LABEL SERIAL PARALLEL
equal() {
    if ! diff <(head_lines "$2") <(head_lines "$3") >head.diff; then
        fail "$1: head lines: $(head -6 head.diff | tr '\n' ' ')"
    fi
    awk -f "$SECTIONS" "$2" | LC_ALL=C sort >s.n
    awk -f "$SECTIONS" "$3" | LC_ALL=C sort >p.n
    if ! diff s.n p.n >sec.diff; then
        fail "$1: sections: $(head -6 sec.diff | tr '\n' ' ')"
    fi
    grep -q '^S ' s.n || fail "$1: the serial run found no sequence"
}

case_binary() {
    local f opts
    # Times below 0 as well: the single items' supports are summed over
    # the tasks.
    for f in $FIXTURE_NAMES negative; do
        cp "$FIXTURES/seq-$f.txt" "$f.txt"
        "$TOOLS/zyrassoc_fixture" data "$f.txt" "$f.data" || fail "fixture $f"
        split_binary "$f"
        for opts in "" "$CONSTRAINTS"; do
            # shellcheck disable=SC2086
            "$SERIAL" -data "$f.data" -seq -supcnt "${SUPPORT[$f]}" -lit $opts -out s.txt \
                >s.stdout 2>s.err || fail "$f '$opts': serial exit $?: $(head -3 s.err)"
            # shellcheck disable=SC2086
            mpi -paraQuiet -data "$f.data" -seq -supcnt "${SUPPORT[$f]}" -lit $opts -out p.txt \
                >p.stdout 2>p.err || fail "$f '$opts': MPI exit $?: $(head -3 p.err)"
            equal "$f '$opts'" s.txt p.txt
        done
    done
    # The automatic support search needs a single task, also for sequences.
    if ((NP > 1)); then
        mpi -paraQuiet -data time.data -seq -sup -1 -lit -out r.txt >/dev/null 2>f.err
        local rc=$?
        [[ $rc -eq 255 ]] || fail "-seq -sup -1: exit $rc"
        grep -q '^8039 .*-sup -1' f.err || fail "-seq -sup -1: no 8039: $(head -2 f.err)"
    fi
}

# A parameter file NAME.par over the flat file NAME.flat of (customer,
# time, item) records: customer "c<n>" in columns 1-4 (or the first WIDTH
# columns), the time as a simpleInteger transaction id in the next four
# after a blank, the item in the ten after another; results to RESULT
# (default NAME.res) in the work folder.
seq_par() {
    local w=${2:-4}
    {
        par_head "$1" "${4:-Sequences $1}" Histories
        cat <<PAR
recllen $((w + 17))
datafields 3
C
cat single 1 1 $w
T
cat single 1 $((w + 2)) $((w + 5))
I
cat single 1 $((w + 7)) $((w + 16))
computed-fields 0
record-filter-disjunctions 0
sequential-patterns 1
name-mappings 0
taxonomy-paths 0
customer-id-field C
transaction-id-field T
item-id-field I
time-format simpleInteger
result-file $WORK/${3:-$1.res}
PAR
    } >"$1.par"
}

case_parameter_file() {
    local f opts
    for f in $FIXTURE_NAMES; do
        # Items 1, 2, ... as the texts a, b, ...
        awk '{ for (i = 3; i <= NF; i++) printf "c%-3d %-4d %c\n", $1, $2, 96 + $i }' \
            "$FIXTURES/seq-$f.txt" >"$f.flat"
        split_flat "$f.flat" 'substr($1, 2)'
        seq_par "$f"
        for opts in "" "$CONSTRAINTS"; do
            # shellcheck disable=SC2086
            "$SERIAL" -par "$f.par" -supcnt "${SUPPORT[$f]}" $opts >s.stdout 2>s.err ||
                fail "$f -par '$opts': serial exit $?: $(head -3 s.err "$f.err")"
            cp "$f.res" s.txt
            # shellcheck disable=SC2086
            mpi -paraQuiet -par "$f.par" -supcnt "${SUPPORT[$f]}" $opts >p.stdout 2>p.err ||
                fail "$f -par '$opts': MPI exit $?: $(head -3 p.err "$f.err")"
            cp "$f.res" p.txt
            equal "$f -par '$opts'" s.txt p.txt
        done
    done
}

# Two customer ids whose 64-bit FNV-1a hashes are equal, one on each task:
# the check of the tasks' customers compares their texts and the run gives
# the serial result; the same customer on both tasks is refused on every
# task.
case_split_customers() {
    local a=c584ee624fe8d278 b=715ece3b3956507f k
    # (task, customer, time, items): two more customers on each task.
    {
        echo "0 $a 1 a b" && echo "0 $a 2 c" && echo "0 $a 3 d"
        echo "1 $b 1 a" && echo "1 $b 2 c d" && echo "1 $b 5 d"
        for ((k = 0; k < 4; k++)); do
            echo "$((k % 2)) $(printf 'e%015d' "$k") 1 a" && echo "$((k % 2)) $(printf 'e%015d' "$k") 4 c d"
        done
    } >cust.txt
    cust_flat() {
        awk -v want="$1" '$1 == want || want == "all" {
            for (i = 4; i <= NF; i++) printf "%-16s %-4d %s\n", $2, $3, $i }' cust.txt
    }
    cust_par() { seq_par cust 16 "$1" "Colliding customers"; }
    # Records in customer and time order, as the data must come.
    cust_flat all | LC_ALL=C sort -s -k1,1 >cust.flat
    cust_par s.txt
    "$SERIAL" -par cust.par -supcnt 2 >s.stdout 2>s.err ||
        fail "colliding customers, serial: exit $?: $(head -3 s.err)"
    for ((k = 0; k < NP; k++)); do cust_flat "$k" >"cust.flat.I$k"; done
    cust_par p.txt
    mpi -paraQuiet -par cust.par -supcnt 2 >p.stdout 2>p.err ||
        fail "colliding customers on two tasks: exit $?: $(head -3 p.err cust.err)"
    equal "colliding customers on two tasks" s.txt p.txt
    # The same customer on both tasks.
    sed -i "s/^1 $b /1 $a /" cust.txt
    for ((k = 0; k < NP; k++)); do cust_flat "$k" >"cust.flat.I$k"; done
    refused_everywhere "one customer on two tasks" 8056 \
        "The customer $a lies in the data of task 0 and of task 1:" \
        -paraQuiet -par cust.par -supcnt 2
}

run_case "$CASE"
