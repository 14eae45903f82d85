#!/bin/bash
# The peers' figures over a test run's output pairs (y, yhat, qlo, qhi one
# a line): scikit-learn's RMS, mean absolute and largest error, and R's
# type-3 quantiles of yhat at 0, 25, 50, 75 and 100 %.
# Usage: peer_predict.sh PAIRS > pred-test.peer
set -eu
pairs=$1
/usr/bin/python3 - "$pairs" <<'PY'
import sys
import numpy as np
from sklearn.metrics import mean_squared_error, mean_absolute_error, max_error
d = np.loadtxt(sys.argv[1])
y, yhat = d[:, 0], d[:, 1]
print("sklearn %.10g %.10g %.10g" % (np.sqrt(mean_squared_error(y, yhat)),
                                     mean_absolute_error(y, yhat), max_error(y, yhat)))
PY
Rscript -e "d <- read.table('$pairs'); cat('R', sprintf('%.10g', quantile(d[[2]], c(0, .25, .5, .75, 1), type = 3, names = FALSE)), '\n')"
