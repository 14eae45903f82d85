#!/bin/sh
# Reruns make-rpart.R into a fresh folder and compares with the committed
# peer outputs. Without R or rpart it exits 77 (skipped).
set -eu
root=$1
command -v Rscript >/dev/null 2>&1 || { echo "Rscript not installed"; exit 77; }
Rscript -e 'quit(status = if (requireNamespace("rpart", quietly = TRUE)) 0 else 1)' \
    >/dev/null 2>&1 || { echo "rpart not installed"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cd "$root"
Rscript tests/tree/peer/make-rpart.R "$out"
status=0
for f in "$out"/*.txt; do
    diff -u "tests/tree/peer/$(basename "$f")" "$f" || status=1
done
exit $status
