#!/usr/bin/env bash
# Fatal ends of the MPI build zyrassocp, run again and again: an end that
# every task reaches (a refused runtime option, -help, a mode that needs one
# task, an argument error) ends each task in order, so that the launcher's
# error stream shows every task's line each time; an end that one task
# meets alone leaves its numbered message in that task's message file.
# Every run must exit non-zero.
#   mpi_hold.sh MPIEXEC NP CASE
# Needs ZYR_BIN_DIR, ZYR_BUILD_DIR and ZYR_SOURCE_DIR.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/assoc_baskets.sh"
. "$(dirname "${BASH_SOURCE[0]}")/mpi_parity.sh"

gen() {
    "$TOOLS/zyr_baskets" "$2" "$3" "$4" >"$1.txt" &&
        "$TOOLS/zyrassoc_fixture" data "$1.txt" "$1.data" || fail "generating $1"
}

# occurrences TEXT FILE: how often the fixed text stands in the file.
occurrences() {
    grep -oF -- "$1" "$2" | wc -l
}

# ends RUNS LABEL WANT-RC TEXT ARGS...: RUNS runs of the MPI build with
# ARGS; each must exit with WANT-RC (any non-zero code when empty) and
# leave TEXT on its error stream once a task. Stops at the first failed run.
ends() {
    local runs=$1 label=$2 want=$3 text=$4
    shift 4
    local i rc n
    for ((i = 1; i <= runs; i++)); do
        mpi "$@" >e.out 2>e.err
        rc=$?
        n=$(occurrences "$text" e.err)
        if [[ $rc -eq 0 || $rc -eq 124 || (-n $want && $rc -ne $want) || $n -ne $NP ]]; then
            fail "$label, run $i: exit $rc, $n of $NP lines '$text': $(head -c 300 e.err)"
            return
        fi
    done
}

case_option_loop() {
    gen g 7 300 10
    split_binary g
    ends 50 "-paraMsgLen 8" 255 "] Invalid runtime option -paraMsgLen" \
        -paraMsgLen 8 -data g.data -supcnt 10 -out r.txt
    # Each task names itself once.
    local k
    for ((k = 0; k < NP; k++)); do
        grep -q "^\[$k\] Invalid runtime option -paraMsgLen$" e.err ||
            fail "no line of task $k: $(head -c 300 e.err)"
    done
    ends 10 "-paraOut without its name" 255 "] Invalid runtime option -paraOut" \
        -data g.data -supcnt 10 -paraOut
    [[ -e r.txt ]] && fail "a refused runtime option left a result file"
}

case_together_ends() {
    gen g 7 300 10
    split_binary g
    ends 10 "-sup -1" 255 "8039 (E) Kernel: The option -sup -1" \
        -paraQuiet -data g.data -supcnt 10 -sup -1 -out r.txt
    ends 10 "-convert" 255 "8039 (E) Kernel: The option -convert" \
        -paraQuiet -data g.data -supcnt 10 -convert b -out r.txt
    ends 10 "-seq -sup -1" 255 "8039 (E) Kernel: The option -sup -1" \
        -paraQuiet -data g.data -seq -supcnt 10 -sup -1 -out r.txt
    ends 10 "unknown option" 255 "8030 (E) Kernel: The option -bogus" \
        -paraQuiet -data g.data -supcnt 10 -bogus
    ends 10 "no support" 254 "8036 (E) Kernel:" -paraQuiet -data g.data -out r.txt
    ends 10 "-help" 255 "Main Parameters:" -paraQuiet -help
}

case_alone_end() {
    # Task 1 cannot read its partition of the flat file: it ends alone,
    # while the others go on to the item numbering and wait there.
    gen k 4 300 20
    baskets_flat k
    split_flat k.flat
    baskets_par k "$WORK/r.txt"
    rm k.flat.I1
    local i rc
    for ((i = 1; i <= 10; i++)); do
        rm -f k.err k.err.I*
        mpi -paraQuiet -par k.par -supcnt 5 >e.out 2>e.err
        rc=$?
        if [[ $rc -eq 0 || $rc -eq 124 ]]; then
            fail "run $i: exit $rc: $(head -c 300 e.err)"
            return
        fi
        if ! grep -q "^2000 (E) .*k\.flat\.I1" k.err.I1 2>/dev/null; then
            fail "run $i: task 1's message file lacks 2000: $(head -c 300 k.err.I1 e.err)"
            return
        fi
    done
    # The other tasks met no error of their own.
    grep -q '(E)' k.err && fail "task 0 reported an error: $(head -2 k.err)"
}

run_case "$CASE"
