#!/bin/sh
# Reruns make-sklearn.py into a fresh folder and compares with the committed
# peer outputs. Without scikit-learn it exits 77 (skipped).
set -eu
root=$1
/usr/bin/python3 -c 'import sklearn' >/dev/null 2>&1 || { echo "scikit-learn not installed"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$root"
/usr/bin/python3 tests/tree/peer/make-sklearn.py "$out"
status=0
for f in "$out"/sklearn_*.txt; do
    diff -u "tests/tree/peer/$(basename "$f")" "$f" || status=1
done
exit $status
