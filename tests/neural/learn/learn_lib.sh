# Shell helpers of the neural programs' learning checks, sourced by them.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# par TEMPLATE OUT DATA MODE RESULT PASSES [RATE [OPTIONS [MOMENTUM]]]: a
# parameter file from a template; a momentum also sets the learning-rate
# and momentum lines of templates that have no placeholder for them.
par() {
    local set=()
    if [ -n "${9:-}" ]; then
        set=(-e "s|^learn-rate .*|learn-rate $7|" -e "s|^momentum .*|momentum $9|")
    fi
    sed -e "s|@DATA@|$3|" -e "s|@MODE@|$4|" -e "s|@RESULT@|$5|" -e "s|@PASSES@|$6|" \
        -e "s|@RATE@|${7:-0.1}|" -e "s|@OPTIONS@|${8:-}|" "${set[@]}" "$1" >"$2"
}

# split_file FILE NAME LINES...: NAME.I0, NAME.I1, ... of the given line counts.
split_file() {
    local file=$1 name=$2 from=1 k=0
    shift 2
    for n in "$@"; do
        sed -n "${from},$((from + n - 1))p" "$file" >"$name.I$k"
        from=$((from + n))
        k=$((k + 1))
    done
}

# The held-out figures of the scored records: percent correct; R² and RMS
# error of the predictions.
accuracy() {
    awk '{ n++; if ($1 == $2) c++ } END { if (n == 0) exit 1; printf "%.2f\n", 100 * c / n }' class.dat
}
r2() {
    awk '{ y = substr($0, 1, 12) + 0; p = substr($0, 13, 12) + 0; n++; s += y; q += y * y; e += (y - p) ^ 2 }
         END { if (n == 0) exit 1; printf "%.4f\n", 1 - (e / n) / (q / n - (s / n) ^ 2) }' pred.dat
}
rmse() {
    awk '{ y = substr($0, 1, 12) + 0; p = substr($0, 13, 12) + 0; n++; e += (y - p) ^ 2 }
         END { if (n == 0) exit 1; printf "%.4f\n", sqrt(e / n) }' pred.dat
}

# train_run KIND TASKS PAR: trains with the program of KIND (class or pred)
# serially for 0 tasks, else on TASKS MPI tasks, bounded by the caller's
# limit; its output goes to train.out. Takes the programs from the caller's
# nclass, nclassp, npred and npredp.
train_run() {
    local prog=$nclass
    [ "$1" = pred ] && prog=$npred
    if [ "$2" -eq 0 ]; then
        "${limit[@]}" "$prog" "$3" </dev/null >train.out 2>&1
    else
        prog=$nclassp
        [ "$1" = pred ] && prog=$npredp
        "${limit[@]}" mpiexec -n "$2" "$prog" "$3" </dev/null >train.out 2>&1
    fi
}
