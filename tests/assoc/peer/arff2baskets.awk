# Turns a nominal ARFF file into the text forms of the association fixture
# tool: every instance is one basket (customer and time are its number),
# every non-missing value one item named attribute=value. Items are numbered
# from 1 in the order the attributes declare their values. With flat=FILE it
# also writes one record a line, the basket's number in columns 1-10 and the
# item from column 12 on, for a run through a parameter file.
#   awk -v names=OUT.names.txt -v data=OUT.data.txt [-v flat=OUT.flat] \
#       -f arff2baskets.awk IN.arff
function trim(s) {
    sub(/^[ \t\r]+/, "", s)
    sub(/[ \t\r]+$/, "", s)
    if (s ~ /^'.*'$/ || s ~ /^".*"$/) {
        s = substr(s, 2, length(s) - 2)
    }
    return s
}
BEGIN { nattr = 0; nitems = 0; indata = 0; ninst = 0 }
/^[ \t]*%/ { next }
/^[ \t]*$/ { next }
!indata && tolower($1) == "@attribute" {
    line = $0
    sub(/^[ \t]*@[aA][tT][tT][rR][iI][bB][uU][tT][eE][ \t]+/, "", line)
    if (line ~ /^'/) {
        name = substr(line, 2)
        name = substr(name, 1, index(name, "'") - 1)
        rest = substr(line, length(name) + 3)
    } else {
        name = line
        sub(/[ \t{].*$/, "", name)
        rest = substr(line, length(name) + 1)
    }
    nattr++
    attr[nattr] = name
    if (rest ~ /\{/) {
        vals = rest
        sub(/^[^{]*\{/, "", vals)
        sub(/\}.*$/, "", vals)
        nv = split(vals, v, ",")
        for (i = 1; i <= nv; i++) {
            val = trim(v[i])
            nitems++
            item[nattr SUBSEP val] = nitems
            itemName[nitems] = name "=" val
            print nitems " " name "=" val > names
        }
    }
    next
}
tolower($1) == "@data" { indata = 1; next }
indata {
    n = split($0, f, ",")
    ninst++
    out = ninst " " ninst
    for (i = 1; i <= n && i <= nattr; i++) {
        val = trim(f[i])
        if (val == "?" || !((i SUBSEP val) in item)) {
            continue
        }
        out = out " " item[i SUBSEP val]
        if (flat != "") {
            printf "%-10d %s\n", ninst, itemName[item[i SUBSEP val]] > flat
        }
    }
    print out > data
}
