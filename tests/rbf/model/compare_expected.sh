#!/bin/bash
# Compares the driver's output with expected lines: every expected line must
# appear; numbers within a relative tolerance. Usage: <output> <expected> <tol>
awk -v tol="$3" '
function isnum(s) { return s ~ /^-?[0-9.]+([eE][-+]?[0-9]+)?$/ }
function close_enough(a, b,   d, m) {
    d = a - b; if (d < 0) d = -d
    m = (a < 0 ? -a : a); if ((b < 0 ? -b : b) > m) m = (b < 0 ? -b : b)
    return d <= tol * (m > 1 ? m : 1)
}
function same(x, y,   n, a, b, i, u, v) {
    gsub(/[][]/, " & ", x); gsub(/[][]/, " & ", y)
    n = split(x, a, " "); if (split(y, b, " ") != n) return 0
    for (i = 1; i <= n; i++) {
        u = a[i]; v = b[i]
        if (isnum(u) && isnum(v)) { if (!close_enough(u + 0, v + 0)) return 0 }
        else if (u != v) return 0
    }
    return 1
}
NR == FNR { out[++n] = $0; next }
{
    found = 0
    for (i = 1; i <= n; i++) if (same(out[i], $0)) { found = 1; break }
    if (!found) { print "expected line not found: " $0; bad = 1 }
}
END { exit bad }' "$1" "$2"
