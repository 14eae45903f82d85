#!/bin/sh
# Writes the committed data fixtures of the tree tests once: iris.dat and
# iris130.dat from the iris sample of the weka package (record order kept),
# mtcars.dat from R's built-in data set. Fixed columns, blank-separated:
#   iris:   sepallength sepalwidth petallength petalwidth class
#   mtcars: mpg cyl disp hp drat wt qsec vs am gear carb
# Run from the repository root: sh tests/tree/make-fixtures.sh
set -eu
here=tests/tree
arff=/usr/share/doc/weka/examples/iris.arff
awk -F, '/^@DATA/ { data = 1; next }
         data && NF == 5 { printf "%-4s %-4s %-4s %-4s %-15s\n", $1, $2, $3, $4, $5 }' \
    "$arff" > $here/iris.dat
head -n 130 $here/iris.dat > $here/iris130.dat
Rscript -e 'm <- mtcars; writeLines(sprintf("%5.1f %1d %5.1f %3d %4.2f %5.3f %5.2f %1d %1d %1d %1d", m$mpg, as.integer(m$cyl), m$disp, as.integer(m$hp), m$drat, m$wt, m$qsec, as.integer(m$vs), as.integer(m$am), as.integer(m$gear), as.integer(m$carb)), "tests/tree/mtcars.dat")'
