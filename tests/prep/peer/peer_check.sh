#!/usr/bin/env bash
# Runs the pandas peer again into a temporary directory and compares its
# output with the committed expectations that the database tests read.
# Exit 77 (skipped) when pandas is not installed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
python=/usr/bin/python3
if ! "$python" -c 'import pandas' 2>/dev/null; then
    echo "pandas is not installed: skipped"
    exit 77
fi
out=$(mktemp -d)
trap 'rm -rf -- "$out"' EXIT
"$python" "$here/sets_peer.py" "$out"
diff -r "$here/expected" "$out"
echo "the peer's output equals the committed expectations"
