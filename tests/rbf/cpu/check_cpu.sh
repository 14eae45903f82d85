#!/bin/bash
# Trains the RBF program on Weka's cpu data (every third record a test
# record) and checks that its normalised test error is below 25: the model
# predicts the test records better than the training mean. Prints the test
# RMSE of the output table beside those of Weka's RBFNetwork and
# LinearRegression on the same split (weka_peer.expected), which are
# reported, not checked.
# Usage: check_cpu.sh <zyrrbf> <zyrr_showpred>
set -u
prog=$1
show=$2
fix=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
sed "s|@SRC@|$fix|" "$fix/cpu.par" > cpu.par
"$prog" cpu.par > out.txt 2> err.txt
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: exit $rc; $(cat cpu.err)"; exit 1; }
"$show" cpu.res > show.txt || { echo "FAIL: result not readable"; exit 1; }
[ "$(wc -l < cpu.tab)" -eq 209 ] || { echo "FAIL: table holds $(wc -l < cpu.tab) records"; exit 1; }
relative=$(awk '$1 == "figures" { print $5 }' show.txt)
rmse=$(awk 'NR % 3 == 0 { e = $2 - $1; s += e * e; n++ } END { printf "%.4f", sqrt(s / n) }' cpu.tab)
echo "normalised test error $relative (must be below 25)"
echo "test RMSE over the 69 test records:"
printf '  %-18s %s\n' zyrrbf "$rmse"
awk '{ sub(/.*functions\./, "", $4); printf "  %-18s %s (Weka 3.6, committed)\n", $4, $NF }' \
    "$fix/weka_peer.expected"
awk -v r="$relative" 'BEGIN { exit !(r != "" && r >= 0 && r < 25) }' ||
    { echo "FAIL: normalised test error $relative"; exit 1; }
echo "cpu ok"
