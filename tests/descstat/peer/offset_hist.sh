#!/bin/sh
# Writes offset_hist.expected: the histograms of 1,000 values 1e9 + k/1024
# (k = 0 .. 999) that numpy (10 equal bins from the minimum to the maximum)
# and R's hist (its own breaks, 0.1 apart) give.
cd "$(dirname "$0")" || exit 1
{
    echo "# 1e9 + k/1024, k = 0 .. 999: counts of numpy.histogram(bins=10) and R's hist()"
    /usr/bin/python3 -c 'import numpy as np
x = 1e9 + np.arange(1000) / 1024
print("numpy", " ".join(str(c) for c in np.histogram(x, bins=10)[0]))'
    Rscript -e 'x <- 1e9 + (0:999) / 1024; cat("R", hist(x, plot = FALSE)$counts, "\n")'
} >offset_hist.expected
