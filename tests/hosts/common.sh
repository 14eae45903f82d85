# Shared by the scripts of this folder: the MPI programs' runs as families,
# each with its fixtures, its serial (or one-task) reference, the tasks'
# partitions and parameter files, and the comparison of an MPI run with the
# reference. Needs BIN (the programs) and SRC (the source tree).
#
# A family F has three functions:
#   F_serial S       the fixtures and the reference in the directory S
#   F_job S D N      the partitions and parameter files of N tasks in the
#                    directory D; sets JOB to the program and its arguments
#                    (absolute paths name D; relative ones are taken in D,
#                    the tasks' working directory)
#   F_same S D N     the MPI run's outputs in D equal the reference in S
# F_job names in EVERYWHERE the job's files that every task reads itself
# (on a host of its own, they must be there too).
FAMILIES="descstat assoc seq tree dclus nclass npred nclus rbf"
TOOLS=$(dirname "$BIN")/tests
clusres=$BIN/zyrr_clusres
. "$SRC/tests/neural/kohonen/clus_figures.sh"

# bounded SECONDS COMMAND...: runs an MPI job (COMMAND: mpiexec or tmrun)
# and returns its status; a job still running at the bound is ended
# (SIGTERM, SIGKILL 10 s later) and the status is 124 or 137: a failure,
# whatever the job had written.
bounded() {
    local bound=$1
    shift
    timeout -k 10 "$bound" "$@"
}

# part FILE N BASE [KEY]: the records of FILE as the partitions
# BASE.I0 ... BASE.I<N-1> of uneven size, task k taking k+1 shares of
# N(N+1)/2: in the file's order, or dealt by the awk expression KEY (a
# number: records of one key stay together).
part() {
    local w="int((NR - 1) * t / total)"
    [ $# -lt 4 ] || w="($4) % t"
    awk -v n="$2" -v base="$3" -v total="$(wc -l <"$1")" '
        BEGIN { t = n * (n + 1) / 2 }
        {
            w = '"$w"'; k = 0; s = 1
            while (w >= s && k < n - 1) { w -= s; k++; s++ }
            print > (base ".I" k)
        }
        END { for (k = 0; k < n; k++) { f = base ".I" k; printf "" >> f; close(f) } }' "$1"
}

# joined BASE N: the tasks' files BASE.I0 ... BASE.I<N-1> in rank order.
joined() {
    local k
    for ((k = 0; k < $2; k++)); do cat "$1.I$k"; done
}

# committed FROM TO DATA: a committed parameter file with its @SRC@ folder
# filled in and its data file replaced by DATA.
committed() {
    sed -e "s|^@SRC@/.*\.dat$|$3|" -e "s|@SRC@|$(dirname "$1")|" "$1" >"$2"
}

# Descriptive statistics: iris (or DESC_DATA), the parameter file of the
# statistics tests.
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

DESC_DATA=$SRC/tests/descstat/iris.dat
descstat_serial() {
    desc_params "$1/serial.par" "$DESC_DATA" "$1"
    "$BIN/zyrdesc" "$1/serial.par"
}
descstat_job() {
    part "$DESC_DATA" "$3" "$2/p.dat"
    desc_params "$2/job.par" "$2/p.dat" "$2"
    JOB=(zyrdescp "$2/job.par")
}
descstat_same() {
    cp "$1/serial.res" "$2/serial.res" && same_result "$2" job serial
}

# Association: generated baskets, whole customers dealt to the tasks; the
# result file is the serial one byte for byte.
ASSOC_OPTIONS=(-supcnt 90 -conf 50 -multi -lit)
# baskets S [AWK]: the generated baskets in S/g.txt (through the awk
# program) and as the binary file S/g.data.
baskets() {
    "$TOOLS/zyr_baskets" 7 3000 40 | awk "${2:-1}" >"$1/g.txt" &&
        "$TOOLS/zyrassoc_fixture" data "$1/g.txt" "$1/g.data"
}
# basket_parts S D N: the customers of S/g.txt dealt to N binary partitions
# D/g.data.I<k>.
basket_parts() {
    local k
    part "$1/g.txt" "$3" "$2/g.txt" '$1'
    for ((k = 0; k < $3; k++)); do
        "$TOOLS/zyrassoc_fixture" data "$2/g.txt.I$k" "$2/g.data.I$k" || return 1
        rm "$2/g.txt.I$k"
    done
}
assoc_serial() {
    baskets "$1" && "$BIN/zyrassoc" -data "$1/g.data" "${ASSOC_OPTIONS[@]}" -out "$1/s.txt"
}
assoc_job() {
    basket_parts "$@" &&
        JOB=(zyrassocp -paraQuiet -data "$2/g.data" "${ASSOC_OPTIONS[@]}" -out "$2/p.txt")
}
assoc_same() {
    cmp "$1/s.txt" "$2/p.txt"
}

# Sequential patterns: the baskets of the association family, six in a row
# a customer's transactions at their times; the result's head lines are
# the serial ones byte for byte, its sections as sorted sets (the Group
# column left out, the items of each itemset sorted).
SEQ_OPTIONS=(-seq -supcnt 150 -lit)
seq_serial() {
    baskets "$1" '{ $1 = int(($1 - 1) / 6) + 1; print }' &&
        "$BIN/zyrassoc" -data "$1/g.data" "${SEQ_OPTIONS[@]}" -out "$1/s.txt"
}
seq_job() {
    basket_parts "$@" &&
        JOB=(zyrassocp -paraQuiet -data "$2/g.data" "${SEQ_OPTIONS[@]}" -out "$2/p.txt")
}
seq_same() {
    local sections=$SRC/tests/assoc/seq_sections.awk
    [ -n "$(awk -f "$sections" "$1/s.txt" | grep '^S ')" ] &&
        cmp -s <(awk '/^-------/ { exit } { print }' "$1/s.txt") \
            <(awk '/^-------/ { exit } { print }' "$2/p.txt") &&
        cmp -s <(awk -f "$sections" "$1/s.txt" | LC_ALL=C sort) \
            <(awk -f "$sections" "$2/p.txt" | LC_ALL=C sort)
}

# Tree: training on diabetes, with the parameter files of the tree tests;
# the result is the serial one apart from its command line.
# tree_par DIR DATA: DIR/t.par, training on DATA.
tree_par() {
    python3 -c "
import sys
path = '$SRC/tests/tree/tree_growth_check.py'
g = {'__file__': path}
exec(compile(open(path).read().rsplit('\nmain()', 1)[0], path, 'exec'), g)
g['par']('$1', 't', 'diabetes', data='$2')" >/dev/null
}
tree_serial() {
    tree_par "$1" "$SRC/tests/tree/diabetes.dat" && "$BIN/zyrtree" -par "$1/t.par"
}
tree_job() {
    part "$SRC/tests/tree/diabetes.dat" "$3" "$2/diabetes.dat"
    tree_par "$2" "$2/diabetes.dat"
    JOB=(zyrtreep -par "$2/t.par" -paraQuiet)
}
tree_same() {
    [ -s "$1/t.res" ] && diff <(grep -v '^Command Line:' "$1/t.res") \
        <(grep -v '^Command Line:' "$2/t.res") >/dev/null
}

# Clustering (demographic): application of a serial training result to the
# vote data; the tasks' outputs in rank order are the serial output.
# dclus_par NAME DIR DATA: the committed NAME.par with its files in DIR.
dclus_par() {
    sed -e "s#build/tests/democlus/mpi/#$2/#g" -e "s#^tests/democlus/vote.dat#$3#" \
        "$SRC/tests/democlus/$1.par" >"$2/$1.par"
}
dclus_serial() {
    local p
    for p in vote_serial_train vote_serial_apply; do
        dclus_par $p "$1" "$SRC/tests/democlus/vote.dat" && "$BIN/zyrdclus" "$1/$p.par" || return 1
    done
}
dclus_job() {
    part "$SRC/tests/democlus/vote.dat" "$3" "$2/vote.dat"
    cp "$1/vote_serial_train.res" "$2/"
    dclus_par vote_apply_mpi "$2" "$2/vote.dat"
    JOB=(zyrdclusp "$2/vote_apply_mpi.par")
}
dclus_same() {
    [ -s "$1/vote_serial_apply.out" ] &&
        joined "$2/vote_apply_mpi.out" "$3" | cmp -s - "$1/vote_serial_apply.out"
}

# The programs that apply a trained model: trained S PROGRAM DATA TRAIN
# APPLY trains and applies it serially in S with the committed parameter
# files TRAIN and APPLY on DATA; applied S D N PROGRAM DATA APPLY MODEL
# is the job of N tasks applying S/MODEL, which every task reads itself.
trained() {
    committed "$4" "$1/$(basename "$4")" "$3"
    committed "$5" "$1/$(basename "$5")" "$3"
    (cd "$1" && "$BIN/$2" "$(basename "$4")" && "$BIN/$2" "$(basename "$5")")
}
applied() {
    part "$5" "$3" "$2/part.dat"
    committed "$6" "$2/$(basename "$6")" part.dat
    cp "$1/$7" "$2/"
    JOB=("$4" "$(basename "$6")")
    EVERYWHERE=$7
}

# Neural classification: a test run of a serial training result on iris;
# the class counts are the serial ones.
NCLASS=$SRC/tests/neural/predict
IRIS=$SRC/tests/neural/core/iris.dat
nclass_serial() {
    trained "$1" zyrnclass "$IRIS" "$NCLASS/class-train.par" "$NCLASS/class-test.par" &&
        "$BIN/zyrr_predres" -class "$1/class-test.res" | grep '^row' >"$1/rows"
}
nclass_job() {
    applied "$1" "$2" "$3" zyrnclassp "$IRIS" "$NCLASS/class-test.par" class.res
}
nclass_same() {
    [ -s "$1/rows" ] && "$BIN/zyrr_predres" -class "$2/class-test.res" | grep '^row' |
        cmp -s - "$1/rows"
}

# Neural prediction: application of a serial training result to the smooth
# data; the tasks' outputs in rank order are the serial output.
npred_serial() {
    trained "$1" zyrnpred "$NCLASS/smooth.dat" "$NCLASS/pred-train.par" \
        "$NCLASS/pred-apply.par" && mv "$1/apply.dat" "$1/serial.dat"
}
npred_job() {
    applied "$1" "$2" "$3" zyrnpredp "$NCLASS/smooth.dat" "$NCLASS/pred-apply.par" pred.res
}
npred_same() {
    [ -s "$1/serial.dat" ] && joined "$2/apply.dat" "$3" | cmp -s - "$1/serial.dat"
}

# Neural clustering: training on iris; the clusters' counts and figures
# are the serial ones.
NCLUS=$SRC/tests/neural/kohonen
nclus_serial() {
    committed "$NCLUS/clus-train.par" "$1/clus-train.par" "$IRIS"
    (cd "$1" && "$BIN/zyrnclus" clus-train.par) && figures "$1/clus.res" >"$1/figures"
}
nclus_job() {
    part "$IRIS" "$3" "$2/part.dat"
    committed "$NCLUS/clus-train.par" "$2/clus-train.par" part.dat
    JOB=(zyrnclusp clus-train.par)
}
nclus_same() {
    [ -s "$1/figures" ] && figures "$2/clus.res" >"$2/figures" &&
        numeq "$2/figures" "$1/figures" 1e-9 >/dev/null
}

# RBF: application of a serial training result to the synthetic data; the
# tasks' tables in rank order are the serial table.
RBF=$SRC/tests/rbf/fit
rbf_serial() {
    trained "$1" zyrrbf "$RBF/synth.dat" "$RBF/train.par" "$RBF/app.par" &&
        mv "$1/app.dat" "$1/serial.dat"
}
rbf_job() {
    applied "$1" "$2" "$3" zyrrbfp "$RBF/synth.dat" "$RBF/app.par" train.res
}
rbf_same() {
    [ -s "$1/serial.dat" ] && joined "$2/app.dat" "$3" | cmp -s - "$1/serial.dat"
}

# awaited SECONDS PID...: waits until each of the processes has ended (a
# pidfd is readable once its process has ended, a zombie too) or the bound
# has passed; the processes that have not ended are printed.
awaited() {
    python3 -c '
import os, select, sys, time
end = time.monotonic() + float(sys.argv[1])
poll = select.poll()
fds = {}
for pid in sys.argv[2:]:
    try:
        fd = os.pidfd_open(int(pid))
    except ProcessLookupError:
        continue
    fds[fd] = pid
    poll.register(fd, select.POLLIN)
while fds:
    rest = end - time.monotonic()
    ready = poll.poll(max(0, rest) * 1000) if rest > 0 else []
    if not ready:
        break
    for fd, _ in ready:
        poll.unregister(fd)
        del fds[fd]
print(" ".join(fds.values()))' "$@"
}

# ended_all SECONDS PID...: true once none of the processes runs, false if
# one still runs at the bound (it is shown).
ended_all() {
    local running
    running=$(awaited "$@")
    [ -n "$running" ] || return 0
    ps -o pid,stat,args -p "${running// /,}" 2>/dev/null
    return 1
}

# of_tmp DIR: the processes of this host whose TMPDIR is DIR or lies in it:
# a job's own, started by a tmrun given DIR (the launcher and the tasks of
# this host get tmrun's session directory in DIR), whatever else of the
# same programs runs beside it.
of_tmp() {
    local d pid
    for d in /proc/[0-9]*; do
        pid=${d#/proc/}
        [ "$pid" != $$ ] && [ "$pid" != "$BASHPID" ] || continue
        { tr '\0' '\n' <"$d/environ"; } 2>/dev/null | awk -v want="TMPDIR=$1" '
            index($0, want) == 1 && (length($0) == length(want) ||
                substr($0, length(want) + 1, 1) == "/") { found = 1 }
            END { exit !found }' && echo "$pid"
    done
}
