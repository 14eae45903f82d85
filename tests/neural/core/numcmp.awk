# Compares two files token by token: numbers within an absolute tolerance
# (variable tol, 1e-12 unless given), every other token exactly. Prints the
# first differences and exits 1 when there is one.
# Usage: awk -v tol=1e-12 -f numcmp.awk EXPECTED ACTUAL
function isnum(s) { return s ~ /^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/ }
BEGIN { if (tol == "") tol = 1e-12 }
FNR == NR { want[FNR] = $0; nwant = FNR; next }
{
    ngot = FNR
    if (FNR > nwant) { bad++; if (bad <= 5) print "extra line " FNR ": " $0; next }
    n = split(want[FNR], w, " ")
    if (n != NF) { bad++; if (bad <= 5) print "line " FNR ": " NF " tokens, expected " n; next }
    for (k = 1; k <= NF; k++) {
        if (isnum(w[k]) && isnum($k)) {
            d = w[k] - $k
            if (d < 0) d = -d
            if (d > tol) { bad++; if (bad <= 5) print "line " FNR " token " k ": " $k " vs " w[k] }
        } else if (w[k] != $k) {
            bad++; if (bad <= 5) print "line " FNR " token " k ": " $k " vs " w[k]
        }
    }
}
END {
    if (ngot < nwant) { print "missing lines from " ngot + 1; bad++ }
    exit bad > 0 ? 1 : 0
}
