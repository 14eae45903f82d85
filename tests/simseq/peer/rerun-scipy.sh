#!/bin/sh
# Reruns the SciPy pair search and compares it with the committed outputs;
# exit 77 (skipped) where SciPy is missing.
src="$1"
/usr/bin/python3 -c 'import numpy, scipy.spatial' 2>/dev/null || exit 77
exec /usr/bin/python3 "$src/tests/simseq/peer/scipy_join.py" --check "$src/tests/simseq/peer"
