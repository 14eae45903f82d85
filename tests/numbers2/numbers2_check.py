#!/usr/bin/python3
"""Numbers at the edges: whole numbers past 32 bits and texts after the
digits, values just past single precision, windows that cannot be scaled, a
refused header and a similarity threshold that falls back.

    numbers2_check.py GROUP BIN_DIR

GROUP is one of
    integers   2^32 + k and text after the digits in the 32-bit keywords and
               options of the association and the tree programs: refused
               with 2240 or 2241, or run with the exact value
    float      +-3.4028236e38 and 3.402824e38 in a continuous field of a
               tree: invalid values, no infinite figure in the result, which
               the C export loads
    simseq     a series with a window of 1.7e308 beside -1.7e308: the other
               windows match as before in each index mode, with warning 8233
    header     trace-level nan and a last-message file that cannot be
               written: the numbered error in the run's files, a non-zero exit
    threshold  similarity-threshold 1.5 and -0.2: warning 3142 and the run
               of 0.5

The committed runs of tests/badnumbers are the fixtures. Prints the failures
and "N passed, N failed"."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "badnumbers"))
import bad_numbers_check as bn  # noqa: E402

PROGRAMS = {p.name: p for p in bn.PROGRAMS}


def message_numbers(r):
    """The numbers of the messages in the run's message files."""
    text = r.text((".err", ".msg"))
    return re.findall(r"^(\d{4}) \(", text, re.M)


def one_run(bin_dir, prog, edit=None, extra=(), edit_data=None):
    """A run in a directory of its own, which the caller removes."""
    work = tempfile.mkdtemp(prefix="zyrnum2-")
    bn.prepare(prog, work, edit_par=edit, edit_data=edit_data)
    return bn.run(bin_dir, prog, work, extra=extra)


def keyword(name, value):
    return lambda t: bn.replace_number(t, name, 0, value)


def refused(c, what, r, number):
    c(what + ": refused", r.rc not in (0, None) and r.rc > 0, "%s %s" % (r.rc, r.stderr))
    c(what + ": message %d" % number, str(number) in message_numbers(r),
      " ".join(message_numbers(r)) + r.stderr)
    shutil.rmtree(r.work, ignore_errors=True)


def result_text(work):
    path = bn.result_file(work)
    if path is None:
        return None
    with open(path, errors="replace") as f:
        # The command line and the time of the run differ between runs.
        return "\n".join(l for l in f.read().split("\n")
                         if not re.search(r"Command Line|[Tt]ime|Date|\d\d:\d\d:\d\d", l))


# (what, parameter edit, command-line words, message or None for a run)
ASSOC = [
    ("max-rule-size 2^32+1", keyword("max-rule-size", "4294967297"), [], 2241),
    ("max-rule-size 12abc", keyword("max-rule-size", "12abc"), [], 2240),
    ("max-rule-size 2^64", keyword("max-rule-size", "18446744073709551616"), [], 2241),
    ("-maxgap 2^32+1", None, ["-maxgap", "4294967297"], 2241),
    ("-mingap 12abc", None, ["-mingap", "12abc"], 2240),
    ("-mingap 2^32+1", None, ["-mingap", "4294967297"], 2241),
    ("-slide 2^31", None, ["-slide", "2147483648"], 2241),
    ("-maxpasses 2^32+1", None, ["-maxpasses", "4294967297"], 2241),
    ("-merge 3x", None, ["-merge", "3x"], 2240),
    ("-sup 50%", None, ["-sup", "50%"], 2240),
]

TREE = [
    ("max-tree-depths 2^32+3", keyword("max-tree-depths", "4294967299"), [], 2241),
    ("max-tree-depths 3abc", keyword("max-tree-depths", "3abc"), [], 2240),
    ("min-nb-records-per-node 2^31", keyword("min-nb-records-per-node", "2147483648"), [], 2241),
    ("-growthDepth 2^32+3", None, ["-growthDepth", "4294967299"], 2241),
    ("-growthDepth 3x", None, ["-growthDepth", "3x"], 2240),
    ("-growthDepth -1", None, ["-growthDepth", "-1"], 2241),
    ("-growthSize -100", None, ["-growthSize", "-100"], 2241),
    ("-pruneSize 2^32", None, ["-pruneSize", "4294967296"], 2241),
    ("-pruneFactor -3", None, ["-pruneFactor", "-3"], 2241),
    ("-acc -50", None, ["-acc", "-50"], 2241),
    ("-growthPurity 101", None, ["-growthPurity", "101"], 2241),
    ("-featureWeight age -1e30", None, ["-featureWeight", "sepallength", "-1e30"], 2241),
    ("-featureWeight 1e39", None, ["-featureWeight", "sepallength", "1e39"], 2241),
    ("-list -9", None, ["-list", "-9"], 2241),
    ("-numGainCharts 10^9", None, ["-numGainCharts", "1000000000"], 2241),
    ("-buf 2^32+1", None, ["-buf", "4294967297"], 2241),
    ("-distrSizeThreshold 2^31", None, ["-distrSizeThreshold", "2147483648"], 2241),
]


def group_integers(c, bin_dir):
    assoc = PROGRAMS["assoc"]
    for what, edit, extra, number in ASSOC:
        refused(c, "assoc " + what, one_run(bin_dir, assoc, edit, extra), number)
    tree = PROGRAMS["tree"]
    for what, edit, extra, number in TREE:
        refused(c, "tree " + what, one_run(bin_dir, tree, edit, extra), number)

    # Runs with the exact value: a support count past 32 bits is reached by
    # no sequence (wrapped, it would be 2), a negative rule size sets no
    # limit (as 0 does), a depth of 2 grows a tree of two levels.
    def assoc_result(edit=None, extra=()):
        r = one_run(bin_dir, assoc, edit, list(extra))
        text = result_text(r.work)
        shutil.rmtree(r.work, ignore_errors=True)
        return r, text
    r2, two = assoc_result(extra=["-supcnt", "2"])
    big, past = assoc_result(extra=["-supcnt", "4294967298"])
    c("assoc -supcnt 2: runs", r2.rc == 0 and two is not None, r2.stderr)
    c("assoc -supcnt 2^32+2: runs", big.rc == 0 and past is not None, big.stderr)
    c("assoc -supcnt 2^32+2: not the run of 2", past != two)
    _, none = assoc_result()
    neg, minus = assoc_result(edit=keyword("max-rule-size", "-1"))
    c("assoc max-rule-size -1: runs", neg.rc == 0, neg.stderr)
    c("assoc max-rule-size -1: the run of no limit", minus == none and none is not None)
    r = one_run(bin_dir, tree, keyword("max-tree-depths", "2"))
    shutil.rmtree(r.work, ignore_errors=True)
    c("tree max-tree-depths 2: runs", r.rc == 0, r.stderr)

    # The statistics program's method: 2^32 + 2 would wrap to 2.
    name, method, part, data, columns = bn.stats_methods()[1]
    r, work = bn.stats_run(bin_dir, name, str(2**32 + method), part, data, columns)
    c("stats method 2^32+%d: refused" % method, r.rc not in (0, None) and r.rc > 0, r.stderr)
    c("stats method 2^32+%d: message 7226" % method, "7226" in r.stderr, r.stderr)
    shutil.rmtree(work, ignore_errors=True)


TREE2C_VALUES = ["3.4028236e38", "-3.4028236e38", "3.402824e38"]


def group_float(c, bin_dir):
    tree = PROGRAMS["tree"]
    for value in TREE2C_VALUES:
        what = "tree sepallength %s" % value
        r = one_run(bin_dir, tree, edit_data=value)
        c(what + ": runs", r.rc == 0, "%s %s" % (r.rc, r.stderr))
        res = bn.result_file(r.work)
        body = open(res, errors="replace").read() if res else ""
        c(what + ": no infinite figure", res is not None and not bn.NON_FINITE.search(body),
          "\n".join(l for l in body.split("\n") if bn.NON_FINITE.search(l))[:800])
        # The value is invalid, as an empty one is: the tree is the same.
        empty = one_run(bin_dir, tree, edit_data="")
        eres = bn.result_file(empty.work)
        ebody = open(eres, errors="replace").read() if eres else None
        strip = lambda t: re.sub(r".*(Command Line|[Tt]ime|Date|/tmp/).*\n?", "", t or "")
        c(what + ": the tree of a missing value", strip(body) == strip(ebody))
        shutil.rmtree(empty.work, ignore_errors=True)
        if res is not None:
            out = os.path.join(r.work, "tree.c")
            p = subprocess.run([os.path.join(bin_dir, "zyrtree2c"), res, out],
                               capture_output=True, text=True, timeout=bn.TIMEOUT)
            c(what + ": zyrtree2c loads the result", p.returncode == 0 and os.path.exists(out),
              p.stdout + p.stderr)
        shutil.rmtree(r.work, ignore_errors=True)


def simseq_data(work):
    """The committed series and a copy of d in which two neighbouring
    values are 1.7e308 and -1.7e308."""
    with open(os.path.join(bn.SOURCE, "tests", "simseq", "shapes.dat")) as f:
        records = f.readlines()
    d = [l for l in records if l.startswith("d ")]
    extra = []
    for k, line in enumerate(d):
        value = line[7:21].strip()
        if k == 25:
            value = "1.7e308"
        elif k == 26:
            value = "-1.7e308"
        extra.append("z  %3d %14s\n" % (k + 1, value))
    path = os.path.join(work, "data.dat")
    with open(path, "w") as out:
        out.writelines(records + extra)
    return path


def pairs(work):
    res = bn.result_file(work)
    if res is None:
        return set()
    return set(re.findall(r"^(\[\w+\]\[\w+\])", open(res, errors="replace").read(), re.M))


def group_simseq(c, bin_dir):
    prog = PROGRAMS["simseq"]
    for mode in ([], ["-buildExtIndex"], ["-buildExtIndexNaive"]):
        what = "simseq %s" % (mode[0] if mode else "in memory")
        base = tempfile.mkdtemp(prefix="zyrnum2-")
        bn.prepare(prog, base)
        b = bn.run(bin_dir, prog, base, extra=mode)
        work = tempfile.mkdtemp(prefix="zyrnum2-")
        bn.prepare(prog, work, data_file=simseq_data(work))
        r = bn.run(bin_dir, prog, work, extra=mode)
        c(what + ": the committed run works", b.rc == 0 and pairs(base), b.stderr)
        c(what + ": runs", r.rc == 0, "%s %s" % (r.rc, r.stderr))
        found = pairs(work)
        c(what + ": the matches of the finite windows", pairs(base) | {"[d][z]"} <= found,
          "%s against %s" % (sorted(found), sorted(pairs(base))))
        text = r.text((".err",))
        # The windows that hold time 26 or 27: 9 of them, from time 19 on.
        c(what + ": warning 8233 names the series and the first window",
          re.search(r"^8233 \(W\).*\bz\b.*\b9\b.*\b19\b", text, re.M) is not None, text)
        shutil.rmtree(base, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)


HEADER_PROGRAMS = ["tree", "dclus", "nclass", "desc", "rbf"]


def last_message(work, name):
    path = os.path.join(work, name)
    return open(path, errors="replace").read() if os.path.exists(path) else ""


def header_name(text, key):
    m = re.search(r"^%s (.*)$" % key, text, re.M)
    return m.group(1).strip() if m else None


def stats_header_run(bin_dir, edit):
    import spine_check as sc
    name, method, part, data, columns = bn.stats_methods()[0]
    work = tempfile.mkdtemp(prefix="zyrnum2-")
    rows = [list(r) for r in sc.load_rows(data)]
    path = sc.write_data(work, "data.dat", rows)
    sc.parameter_file(work, part, sc.data_source(path, columns), name="run")
    par = os.path.join(work, "run.par")
    with open(par) as f:
        text = edit(f.read())
    with open(par, "w") as f:
        f.write(text)
    return bn.run(bin_dir, bn.Program("stats", "zyrstats", None, None), work,
                  extra=[str(method)]), text


def check_header(c, what, r, text, number, where):
    """where: "files", the message and the last-message file (the message
    service is set up when the error comes); "stderr", the error stream (the
    service stops at the file it cannot write, before the message file)."""
    work = r.work
    c(what + ": a non-zero exit", r.rc not in (0, None) and r.rc > 0, "%s %s" % (r.rc, r.stderr))
    line = re.compile(r"^%d \(E\)" % number, re.M)
    if where == "stderr":
        c(what + ": %d on the error stream" % number, line.search(r.stderr) is not None,
          r.stderr)
        return
    msg = header_name(text, "message-file")
    lst = header_name(text, "last-message-file")
    messages = last_message(work, msg) if msg else ""
    c(what + ": %d in the message file" % number, line.search(messages) is not None,
      messages + r.stderr)
    last = last_message(work, lst) if lst else ""
    c(what + ": %d in the last-message file" % number,
      re.match(r"%d -2 " % number, last) is not None, last)


def group_header(c, bin_dir):
    level = lambda t: re.sub(r"^trace-level .*$", "trace-level nan", t, flags=re.M)

    def unwritable(t):
        return re.sub(r"^(last-message-file) (.*)$", r"\1 missing/run.lst", t, flags=re.M)

    cases = [("trace-level nan", level, 2240, "files"),
             ("unwritable last-message file", unwritable, 2097, "stderr")]
    for what, edit, number, where in cases:
        for name in HEADER_PROGRAMS:
            prog = PROGRAMS[name]
            work = tempfile.mkdtemp(prefix="zyrnum2-")
            holder = {}

            def keep(t):
                holder["text"] = edit(t)
                return holder["text"]
            bn.prepare(prog, work, edit_par=keep)
            r = bn.run(bin_dir, prog, work)
            check_header(c, "%s %s" % (name, what), r, holder["text"], number, where)
            shutil.rmtree(work, ignore_errors=True)
        r, text = stats_header_run(bin_dir, edit)
        check_header(c, "stats " + what, r, text, number, where)
        shutil.rmtree(r.work, ignore_errors=True)


def group_threshold(c, bin_dir):
    prog = PROGRAMS["dclus"]
    runs = {}
    for value in ["0.5", "1.5", "-0.2"]:
        work = tempfile.mkdtemp(prefix="zyrnum2-")
        bn.prepare(prog, work, edit_par=keyword("similarity-threshold", value))
        r = bn.run(bin_dir, prog, work)
        runs[value] = (r, result_text(work), message_numbers(r))
        shutil.rmtree(work, ignore_errors=True)
    base, text, _ = runs["0.5"]
    c("dclus similarity-threshold 0.5: runs", base.rc == 0 and text, base.stderr)
    for value in ["1.5", "-0.2"]:
        r, other, numbers = runs[value]
        what = "dclus similarity-threshold %s" % value
        c(what + ": runs", r.rc == 0, "%s %s" % (r.rc, r.stderr))
        c(what + ": warning 3142", "3142" in numbers, " ".join(numbers))
        c(what + ": no refusal", "2241" not in numbers)
        c(what + ": the run of 0.5", other == text and text is not None)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    group, bin_dir = sys.argv[1], os.path.abspath(sys.argv[2])
    c = bn.Check()
    {"integers": group_integers, "float": group_float, "simseq": group_simseq,
     "header": group_header, "threshold": group_threshold}[group](c, bin_dir)
    print("%d passed, %d failed" % (c.passed, c.failed))
    return 0 if c.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
