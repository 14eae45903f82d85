#!/bin/sh
# zyr_gencat.sh OUT WORKFILE SOURCE...
# Joins gencat sources into one catalogue. Each source holds "$set N" lines
# and "NUMBER text" lines, one line per message (set 1 until a "$set" line).
# A number defined twice in one set stops the build: gencat would silently
# keep the last one.
set -eu
out=$1
merged=$2
shift 2
awk '
    FNR == 1 { set = 1 }
    /^\$set[ \t]/ { set = $2 + 0; next }
    /^\$/ || /^[ \t]*$/ { next }
    {
        if ($1 !~ /^[0-9]+$/) {
            printf "%s:%d: not a message line: %s\n", FILENAME, FNR, $0 > "/dev/stderr"
            bad = 1; next
        }
        key = set " " ($1 + 0)
        if (key in where) {
            printf "%s:%d: message %d of set %d already defined at %s\n", FILENAME, FNR, $1, set, where[key] > "/dev/stderr"
            bad = 1; next
        }
        where[key] = FILENAME ":" FNR
        text = $0
        sub(/^[0-9]+[ \t]?/, "", text)
        print set " " ($1 + 0) " " text
    }
    END { if (bad) exit 1 }
' "$@" > "$merged.lines"
sort -n -k1,1 -k2,2 "$merged.lines" | awk '
    {
        s = $1
        if (s != cur) { print "$set " s; cur = s }
        line = $0
        sub(/^[0-9]+ /, "", line)
        print line
    }
' > "$merged"
rm -f "$merged.lines" "$out.tmp"
gencat "$out.tmp" "$merged"
mv "$out.tmp" "$out"
