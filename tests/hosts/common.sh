# Shared by the scripts of this folder: parameter files of the descriptive
# statistics program and the comparison of its results.
# desc_params OUT DATAFILE DIR: a parameter file OUT whose input is DATAFILE
# and whose result and message files lie in DIR, named after OUT.
desc_params() {
    local name
    name=$(basename "$1" .par)
    sed -e "s#^tests/descstat/mpi/split/iris.dat#$2#" \
        -e "s#^\(message-file\|last-message-file\|trace-file\|status-file\) .*#\1 $3/$name.\1#" \
        -e "s#^\(result-file\) .*#\1 $3/$name.res#" \
        "$SRC/tests/descstat/mpi_split_num.par" >"$1"
}

# same_result DIR A B: the results DIR/A.res and DIR/B.res agree as the
# statistics tests compare them (counts and extremes equal, sums within
# rounding).
same_result() {
    ZYR_BUILD_DIR=$(dirname "$BIN") python3 -c "
import sys
sys.path.insert(0, '$SRC/tests/descstat')
import desc_check as d
d.OUT = '$1'
d.same_result(d.dump('$2'), d.dump('$3'), '$2')
sys.exit(1 if d.failures else 0)"
}
