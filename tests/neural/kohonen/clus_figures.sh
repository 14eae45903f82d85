# Sourced by the clustering checks: the figures of a result (needs
# $clusres, the result reader) and their comparison within a tolerance.

# Two files of numbers equal within a relative tolerance, field by field;
# words that are not numbers must be equal.
numeq() { # numeq A B TOL
    paste -d'\n' "$1" "$2" | awk -v tol="$3" '
        NR % 2 == 1 { n = split($0, a, " "); next }
        {
            m = split($0, b, " ")
            if (m != n) { print "line " NR / 2 ": " m " vs " n " fields"; bad = 1; next }
            for (i = 1; i <= n; ++i) {
                if (a[i] ~ /^-?[0-9.]+(e[-+]?[0-9]+)?$/ && b[i] ~ /^-?[0-9.]+(e[-+]?[0-9]+)?$/) {
                    d = a[i] - b[i]; if (d < 0) d = -d
                    s = b[i] < 0 ? -b[i] : b[i]; if (s < 1) s = 1
                    if (d > tol * s) { print "line " NR / 2 ": " a[i] " vs " b[i]; bad = 1 }
                } else if (a[i] != b[i]) { print "line " NR / 2 ": " a[i] " vs " b[i]; bad = 1 }
            }
        }
        END { exit bad }'
}

# The result's per-cluster figures in the form of the groupby listing:
# record count, mean, minimum and maximum of each measurement, class counts.
figures() { # figures RESULT
    "$clusres" "$1" | awk '
        $1 == "cluster" { print }
        $1 == "stat" { print $1, $2, $3, $4, $5, $6 }
        $1 == "counts" {
            line = $1 " " $2
            for (i = 4; i <= NF; ++i) if ($i !~ /=0$/) line = line " " $i
            print line
        }'
}
