#!/bin/sh
# input_output.sh DRIVER CASE-DIR WORK-DIR
# Writes the records of output.src through the flat output cursor, compares
# the data file and the output-parameter file with their golden files, and
# reads the output back through the output-parameter file (readback.src):
# the second listing must equal the first.
set -u
driver=$1
dir=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cp "$dir/outdata.dat" "$work/"
cd "$work" || exit 2
"$driver" "$dir/output.src" > first.lst 2> first.err || { cat first.err; exit 1; }
cmp "$dir/output.par.expected" out.par || { echo "out.par differs"; diff "$dir/output.par.expected" out.par; exit 1; }
cmp "$dir/output.dat.expected" out.dat || { echo "out.dat differs"; exit 1; }
"$driver" "$dir/readback.src" > second.lst 2> second.err || { cat second.err; exit 1; }
diff -u first.lst second.lst
