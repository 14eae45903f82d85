# Converts the iris data of an ARFF file into the fixed-column flat file of
# the neural tests: the four measurements in columns 1-3, 5-7, 9-11 and
# 13-15, the class in columns 17-31.
# Usage: awk -F, -f arff2flat.awk iris.arff > iris.dat
/^[ \t]*%/ || /^[ \t]*$/ || /^@/ { next }
NF == 5 { printf "%3s %3s %3s %3s %-15s\n", $1, $2, $3, $4, $5 }
