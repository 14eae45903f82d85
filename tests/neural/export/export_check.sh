#!/bin/bash
# The C export of back-propagation models: for numeric, categorical and
# mixed inputs, each as classification (three classes, three outputs) and
# as prediction (one output), the exported program compiles as strict C99
# with every warning an error and answers as the application run does, and
# compiles as C++ to the same answers.
# Usage: export_check.sh ZYRNCLASS ZYRNPRED SMOOTH_DAT APPLY_C
set -u
nclass=$1
npred=$2
smooth=$3
apply_c=$4
src=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Eight columns of 12: x1 x2 x3 (numeric), c (three colours), y (numeric),
# k (the class: y in three bands), b1 (x1 in three bands), b2 (x2 in two).
awk '{ y = substr($0, 49, 12) + 0; x1 = substr($0, 1, 12) + 0; x2 = substr($0, 13, 12) + 0
       k = y < -1.75 ? "low" : y < 1.2 ? "mid" : "high"
       b1 = x1 < 3.3 ? "p" : x1 < 6.6 ? "q" : "r"
       b2 = x2 < 5 ? "no" : "yes"
       printf "%s%-12s%-12s%-12s\n", substr($0, 1, 60), k, b1, b2 }' "$smooth" >mixed.dat

# par TEMPLATE OUT NAME MODE FIELDS TARGET RESULT HIDDEN
par() {
    sed -e "s|@DATA@|$work/mixed.dat|" -e "s|@NAME@|$3|" -e "s|@MODE@|$4|" -e "s|@FIELDS@|$5|" \
        -e "s|@TARGET@|$6|" -e "s|@RESULT@|$7|" -e "s|@HIDDEN@|$8|" "$src/$1" | sed '/^$/d' >"$2"
}

# Strict C99 for the exported file: pedantic errors and every warning.
cflags=(-std=c99 -Wall -Wextra -Werror -pedantic-errors)
# The same file as C++, with string literals of constant type.
cxxflags=(-x c++ -std=c++17 -Wall -Wextra -Wwrite-strings -Werror -pedantic-errors)

# step WHAT COMMAND...: runs the command; on failure reports it and fails.
step() {
    local what=$1
    shift
    "$@" >step.out 2>&1 || {
        fail "$label: $what exit $?: $(head -5 step.out)"
        return 1
    }
}

# check NAME FIELDS APPLY-COLUMNS HIDDEN: one input set, classification and
# prediction.
check() {
    local name=$1 fields=$2 columns=$3 hidden=$4
    local n list
    n=$(wc -w <<<"$fields")
    list="$n\\n$(tr ' ' '\n' <<<"$fields" | sed -z 's/\n$//; s/\n/\\n/g')"
    for kind in classification prediction; do
        label="$name $kind"
        mkdir "$work/$kind-$name" && cd "$work/$kind-$name" || return
        if [ $kind = classification ]; then
            prog=$nclass
            par class-export.par train.par "$name" training "$list" 'class-field\nk' 'result-file m.res' "$hidden"
            par class-export.par apply.par "$name" application "$list" '' 'input-result-file m.res\nresult-file a.res' "$hidden"
            define=-DZYR_CLASSIFY
        else
            prog=$npred
            par pred-export.par train.par "$name" training "$list" 'predicted-field y' 'result-file m.res' "$hidden"
            par pred-export.par apply.par "$name" application "$list" '' 'result-file a.res\ninput-result-file m.res' "$hidden"
            define=-DZYR_PREDICT
        fi
        step training "$prog" train.par &&
            step export "$prog" -exportC m.res "$PWD/model.c" &&
            step "compiling the exported model" gcc "${cflags[@]}" -DZYR_INCLUDE_CODE $define -I"$PWD" "$apply_c" -lm -o apply &&
            step "the exported model" sh -c "./apply ../mixed.dat $columns >c.txt" &&
            step "compiling the exported model as C++" g++ "${cxxflags[@]}" -DZYR_INCLUDE_CODE $define -I"$PWD" "$apply_c" -o apply-cpp &&
            step "the exported model as C++" sh -c "./apply-cpp ../mixed.dat $columns >cpp.txt" &&
            step "the same answers from C and C++" cmp c.txt cpp.txt &&
            step application "$prog" apply.par || continue
        if [ $kind = classification ]; then
            # Behind the 12 columns of x1 the class, blank when unknown, and
            # the strength.
            awk '{ n = split(substr($0, 13), w); print (n == 2 ? w[1] : "?"), w[n] + 0 }' out.dat |
                paste -d' ' - c.txt |
                awk '{ d = $2 - $4; if (d < 0) d = -d; if ($1 != $3 || d > 1e-5) bad++ } END { if (NR != 1000 || bad) exit 1 }' ||
                fail "$label: the exported model classifies apart from the application run"
        else
            # The application rounds its output through single precision.
            paste <(cut -c13-24 out.dat) c.txt |
                awk '{ d = $1 - $2; if (d < 0) d = -d; s = $1 < 0 ? -$1 : $1; if (s < 1) s = 1; if (d > 1e-5 * s) bad++ } END { if (NR != 1000 || bad) exit 1 }' ||
                fail "$label: the exported model answers apart from the application run"
        fi
    done
    cd "$work" || return
}

#     name         input fields            apply columns (x1 x2 x3 c y k b1 b2)  hidden units
check numeric     "x1 x2 x3"              "x1 x2 x3 - - - - -"                  "0 0 0"
check categorical "c b1 b2"               "- - - s:c - - s:b1 s:b2"             "3 0 0"
check mixed       "x1 x2 x3 c b2"         "x1 x2 x3 s:c - - - s:b2"             "4 3 0"

[ $failures -eq 0 ] || exit 1
exit 0
