# The itemsets and sequences sections of a zyrassoc -seq result file, one
# entry a line, for comparison as sorted sets:
#   I <statistics columns> | [x] [y]
#   S <statistics columns> | << [x] [y] >> << [z] >>
# The Group column is left out and the items of every itemset are sorted by
# their text, so that runs which number or group the items differently
# compare equal.
#   awk -f seq_sections.awk RESULT | LC_ALL=C sort
function sorted_refs(s,    n, a, i, j, t, out, p) {
    n = 0
    while ((p = index(s, "[")) > 0) {
        s = substr(s, p + 1)
        p = index(s, "]")
        a[++n] = "[" substr(s, 1, p - 1) "]"
        s = substr(s, p + 1)
    }
    for (i = 2; i <= n; i++) {
        t = a[i]
        for (j = i - 1; j >= 1 && a[j] > t; j--) {
            a[j + 1] = a[j]
        }
        a[j + 1] = t
    }
    out = ""
    for (i = 1; i <= n; i++) {
        out = out (i > 1 ? " " : "") a[i]
    }
    return out
}
/^-+ Itemsets -+$/ { section = "I"; next }
/^-+ Sequences -+$/ { section = "S"; next }
/^-+$/ { section = ""; next }
section != "" && /^ +[0-9]+ +[0-9.]+ / {
    line = $0
    cut = index(line, (section == "S" ? "<<" : "["))
    stats = substr(line, 1, cut - 1)
    body = substr(line, cut)
    sub(/^ *[0-9]+ +/, "", stats)
    gsub(/ +/, " ", stats)
    sub(/ $/, "", stats)
    if (section == "I") {
        print "I " stats " | " sorted_refs(body)
        next
    }
    out = ""
    while (match(body, /<<[^<]*>>/)) {
        out = out (out == "" ? "" : " ") "<< " sorted_refs(substr(body, RSTART + 2, RLENGTH - 4)) " >>"
        body = substr(body, RSTART + RLENGTH)
    }
    print "S " stats " | " out
}
