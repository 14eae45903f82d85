# Normalises the large itemsets and rules of a run for comparison, one per
# line, items of every part sorted and joined by "|":
#   I <count> <items>
#   R <count> <body> => <head> <confidence in % to 2 decimals>
#   L <body> => <head> <lift to 2 decimals>
# mode=ours reads a result file of zyrassoc (supports as percentages of the
# base count of its Support line); mode=weka reads the output of Weka's
# Apriori with -I (mode=wekalift its rules' lifts).
function sortjoin(s, sep,    n, a, i, j, t, out) {
    n = split(s, a, sep)
    for (i = 2; i <= n; i++) {
        t = a[i]
        for (j = i - 1; j >= 1 && (a[j] "") > (t ""); j--) {
            a[j + 1] = a[j]
        }
        a[j + 1] = t
    }
    out = ""
    for (i = 1; i <= n; i++) {
        out = out (i > 1 ? "|" : "") a[i]
    }
    return out
}
# Item references "[a] AND [b]" or "[a] [b] " to "a\tb".
function refs(s,    out, p) {
    out = ""
    while ((p = index(s, "[")) > 0) {
        s = substr(s, p + 1)
        p = index(s, "]")
        out = out (out == "" ? "" : "\t") substr(s, 1, p - 1)
        s = substr(s, p + 1)
    }
    return out
}
# Weka's item words: a word without "=" belongs to the next one (names with
# blanks).
function wekaItems(s,    n, w, i, out, cur) {
    n = split(s, w, " ")
    out = ""
    cur = ""
    for (i = 1; i <= n; i++) {
        cur = cur (cur == "" ? "" : " ") w[i]
        if (index(w[i], "=") > 0) {
            out = out (out == "" ? "" : "\t") cur
            cur = ""
        }
    }
    return out
}
mode == "ours" && /^Support:  Minimum = / {
    base = $0
    sub(/^.*Maximum = /, "", base)
    sub(/ .*$/, "", base)
}
mode == "ours" && /^-+ Itemsets -+$/ { section = "I"; next }
mode == "ours" && /^-+ Rules -+$/ { section = "R"; next }
mode == "ours" && /^-+$/ { section = ""; next }
mode == "ours" && section == "I" && /\[/ {
    count = int($2 * base / 100 + 0.5)
    print "I " count " " sortjoin(refs($0), "\t")
}
mode == "ours" && section == "R" && /==>/ && /\[/ {
    p = index($0, "   ==>   ")
    left = substr($0, 1, p - 1)
    head = refs(substr($0, p + 9))
    body = refs(left)
    count = int($2 * base / 100 + 0.5)
    print "R " count " " sortjoin(body, "\t") " => " sortjoin(head, "\t") " " sprintf("%.2f", $3)
    print "L " sortjoin(body, "\t") " => " sortjoin(head, "\t") " " sprintf("%.2f", $5)
}
mode == "weka" && /^Large Itemsets L\(/ { inset = 1; next }
mode == "weka" && /^(Size of set|Best rules|$)/ { inset = 0 }
mode == "weka" && inset && NF > 0 {
    line = $0
    count = line
    sub(/^.* /, "", count)
    sub(/ [0-9]+$/, "", line)
    print "I " count " " sortjoin(wekaItems(line), "\t")
}
(mode == "weka" || mode == "wekalift") && /==>/ {
    line = $0
    sub(/^ *[0-9]+\. /, "", line)
    p = index(line, " ==> ")
    left = substr(line, 1, p - 1)
    right = substr(line, p + 5)
    bodyCount = left
    sub(/^.* /, "", bodyCount)
    sub(/ [0-9]+$/, "", left)
    sub(/    conf:.*$/, "", right)
    ruleCount = right
    sub(/^.* /, "", ruleCount)
    sub(/ [0-9]+$/, "", right)
    body = sortjoin(wekaItems(left), "\t")
    head = sortjoin(wekaItems(right), "\t")
    if (mode == "weka") {
        print "R " ruleCount " " body " => " head " " sprintf("%.2f", 100.0 * ruleCount / bodyCount)
    } else {
        lift = $0
        sub(/^.*lift:\(/, "", lift)
        sub(/\).*$/, "", lift)
        print "L " body " => " head " " sprintf("%.2f", lift)
    }
}
