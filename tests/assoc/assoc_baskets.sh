# Sourced by the association test scripts: the generated baskets of NAME.txt
# as (basket, item) records of a flat file, and a kernel parameter file over
# that flat file.

# par_head NAME SETTINGS-NAME SOURCE-NAME: the start of a parameter file
# whose message, trace and status files lie in $WORK under NAME, up to the
# one data file $WORK/NAME.flat.
par_head() {
    cat <<PAR
Version   6.0
TB-Version  6.1.0
settings-name
$2
algorithm assoc-seqpat
message-file $WORK/$1.err
last-message-file $WORK/$1.lst
trace-file $WORK/$1.trc
trace-level 1
status-file $WORK/$1.sts
mining-class-type 1
value-mappings 0
discretizations 0
name-mappings 0
data-source
$3
datatype UVXFILE
datafiles 1
$WORK/$1.flat
PAR
}

# baskets_flat NAME: writes NAME.flat from NAME.txt.
baskets_flat() {
    awk '{ for (i = 3; i <= NF; i++) printf "%-10d %s\n", $2, $i }' "$1.txt" >"$1.flat"
}

# baskets_par NAME RESULT-FILE [EXTRA-LINES [TITLE [WIDTH]]]: writes
# NAME.par, reading $WORK/NAME.flat (the transaction id in the first WIDTH
# columns, 10 by default, the item in the nine after a blank) and writing
# RESULT-FILE; EXTRA-LINES stand before the result file's line.
baskets_par() {
    local w=${5:-10}
    {
        par_head "$1" "${4:-Generated baskets}" Baskets
        cat <<PAR
recllen $((w + 10))
datafields 2
T
cat single 1 1 $w
I
cat single 1 $((w + 2)) $((w + 10))
computed-fields 0
record-filter-disjunctions 0
sequential-patterns 0
name-mappings 0
taxonomy-paths 0
transaction-id-field T
item-id-field I
PAR
        [[ -z "${3:-}" ]] || printf '%s\n' "$3"
        printf 'result-file %s\n' "$2"
    } >"$1.par"
}
