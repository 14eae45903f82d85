#!/usr/bin/python3
"""End-to-end checks of zyrdclus on the committed parameter files, by group.

    program_check.py GROUP ZYRDCLUS ZYRDCLUS_DUMP

Run from the repository root (the parameter files name their files relative
to it). Prints "N passed, N failed"; exit 0 when nothing failed."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from zyrcheck import Check  # noqa: E402

HERE = "tests/democlus/"
OUT = "build/tests/democlus/"


def run(prog, *args):
    return subprocess.run([prog, *args], capture_output=True, text=True)


def lines(path):
    try:
        return open(path).read().split("\n")
    except OSError:
        return []


def numbers(path):
    """Message numbers of a message file."""
    return [int(l.split()[0]) for l in lines(path) if l[:1].isdigit()]


def status(name):
    """Phase and progress of a status file."""
    s = lines(OUT + name + ".sts")
    return (s[3], float(s[5])) if len(s) > 5 else (None, None)


def dump(tool, result):
    p = run(tool, result)
    rows = [l.split("\t") for l in p.stdout.splitlines()]
    return p.returncode, rows


def remove(*names):
    for n in names:
        try:
            os.remove(n)
        except OSError:
            pass


def train(c, prog, tool):
    name = "vote_train"
    remove(OUT + name + ".res", OUT + name + ".out")
    p = run(prog, HERE + name + ".par")
    c("exit 0", p.returncode == 0, p.stderr)
    msgs = numbers(OUT + name + ".msg")
    c("one 3135", msgs.count(3135) == 1, str(msgs))
    c("no 2099", 2099 not in msgs, str(msgs))
    c("final status", status(name) == ("3054", 1.0), str(status(name)))
    rc, rows = dump(tool, OUT + name + ".res")
    c("result loads", rc == 0)
    names = [int(r[2]) for r in rows if r[0] == "cluster" and r[1] == "2"]
    sims = int([r for r in rows if r[0] == "result"][0][4])
    # Clusters are named by their position; with one left out no similarities.
    gap = names != list(range(len(names)))
    c("similarities only without a gap", (sims == 0) == gap, "%s %d" % (names, sims))
    out = [l for l in lines(OUT + name + ".out") if l]
    c("435 output records", len(out) == 435, str(len(out)))
    opar = lines(OUT + name + ".opar")
    want = ["Class", "cat single 1 1 10", "Cluster", "cat single 1 11 15", "Score",
            "num single 1 16 27 precision 6", "Second", "cat single 1 28 32", "SecondScore",
            "num single 1 33 44 precision 6", "Confidence", "num single 1 45 56 precision 6"]
    k = next((i for i, l in enumerate(opar) if l.startswith("datafields")), -1)
    c("output description", k >= 0 and opar[k] == "datafields 6" and opar[k + 1:k + 13] == want,
      str(opar[k:k + 13]))
    blank = [l for l in out if l[10:15].strip() == ""]
    c("record without votes", len(blank) == 1 and float(blank[0][15:27]) == -1.0, str(blank))
    with open(OUT + name + ".dump", "w") as f:  # for check_clusters.py
        f.write(run(tool, OUT + name + ".res").stdout)


def apply(c, prog, tool):
    p = run(prog, HERE + "vote_apply.par")
    c("exit 0", p.returncode == 0, p.stderr)
    c("no result file", not os.path.exists(OUT + "vote_apply_none.res"))
    rc, rows = dump(tool, OUT + "vote_train.res")
    kept = [r[2] for r in rows if r[0] == "cluster" and r[1] == "2"]
    similarities = [r for r in rows if r[0] == "result"][0][4] != "0"
    rank = {n: str(i) for i, n in enumerate(kept)}
    if similarities:
        c("identity when nothing was left out", kept == [str(i) for i in range(len(kept))])
    train_out = [l for l in lines(OUT + "vote_train.out") if l]
    apply_out = [l for l in lines(OUT + "vote_apply.out") if l]
    c("as many records", len(train_out) == len(apply_out) == 435)
    differ = 0
    for t, a in zip(train_out, apply_out):
        name = t[10:15].strip()
        if name and rank.get(name) != a[10:15].strip():
            differ += 1
    c("clusters as trained", differ == 0, "%d differ" % differ)


REFUSALS = [
    # (what, arguments, number, where)
    ("no argument", [], None, "Insufficient number of arguments. "),
    ("missing parameter file", [HERE + "no_such.par"], (2217, 2218), None),
    ("use mode test", [HERE + "fail_testmode.par"], (3148,), None),
    ("application without output", [HERE + "fail_apply_nooutput.par"], (3116,), None),
    ("output without output part", [HERE + "fail_nooutputpart.par"], (3118,), None),
    ("active field trained supplementary", [HERE + "fail_apply_suppl.par"], (3117,), None),
    ("active field not in the result", [HERE + "fail_apply_lacking.par"], (3136,), None),
]


def refusals(c, prog, tool):
    p = run(prog, HERE + "vote_weighted_noclass.par")
    c("weighted training without Class", p.returncode == 0, p.stderr)
    for what, args, number, text in REFUSALS:
        p = run(prog, *args)
        c(what + ": exit 254", p.returncode == 254, str(p.returncode))
        if text is not None:
            c(what + ": text", text in p.stderr, p.stderr)
        elif args and os.path.basename(args[0]).startswith("fail_"):
            last = lines(OUT + os.path.basename(args[0])[:-4] + ".lst")
            got = int(last[0].split()[0]) if last and last[0][:1].isdigit() else None
            c(what + ": last message", got in number, str(last[:1]))
        else:
            c(what + ": message", any(str(n) in p.stderr for n in number), p.stderr)


SMALL_FIELDS = ("recllen 6\ndatafields 3\nA\ncat single 1 1 1\nB\ncat single 1 3 3\n"
                "C\ncat single 1 5 5\n")
VARIED = ["a b c", "a b d", "x y z", "x y c", "a y z", "x b c", "a b z", "x y d", "a a a",
          "z z z", "a b c", "x y z", "b b d", "a x c", "y y z", "a b b", "x z z", "c b a"]


def small(c, prog, tool):
    sys.path.insert(0, HERE)
    import make_pars
    d = OUT + "small/"
    os.makedirs(d, exist_ok=True)

    def case(name, records, **kw):
        data = d + name + ".dat"
        with open(data, "w") as f:
            f.write("".join(r + "\n" for r in records))
        par = make_pars.par(name, ["A", "B", "C"], datafile=data, fields=SMALL_FIELDS, pardir=d,
                            **kw)
        p = run(prog, par)
        c(name + ": exit 0", p.returncode == 0, p.stderr)
        return dump(tool, OUT + name + ".res")[1]

    def clusters(rows, mode):
        return [(r[2], int(r[3])) for r in rows if r[0] == "cluster" and r[1] == str(mode)]

    def passes(rows):
        return int([r for r in rows if r[0] == "result"][0][2])

    rows = case("small_one", ["a b c"])
    c("one record: one cluster of one", clusters(rows, 1) == [("0", 1)], str(clusters(rows, 1)))
    rows = case("small_max1", VARIED, clusters=1)
    c("one cluster allowed", clusters(rows, 1) == [("0", len(VARIED))], str(clusters(rows, 1)))
    rows = case("small_pass1", VARIED, passes=1)
    c("one pass stored", passes(rows) == 1, str(passes(rows)))
    invalid = ["a b c"] + ["     "] * 6 + ["x y z"] + ["     "] * 6 + ["a b c"]
    case("small_invalid", invalid)
    msgs = numbers(OUT + "small_invalid.msg")
    c("ten 3135", msgs.count(3135) == 10, str(msgs))
    c("one 2099", msgs.count(2099) == 1, str(msgs))
    text = "".join(lines(OUT + "small_invalid.msg"))
    c("2099 text", "12 invalid records found and ignored" in text, text)
    rows = case("small_novalues", ["     "] * 5)
    c("no values: two passes", passes(rows) == 2, str(passes(rows)))

    # Score mode 1: the segment of the one "a b b" record receives nothing in
    # pass 2, when the big segment has become the better one, and goes.
    rows = case("small_mode1", ["a a a"] * 2 + ["a b b"] + ["a a b"] * 20, workdir=False)
    names = [n for n, _ in clusters(rows, 2)]
    c("score mode 1: emptied segment removed", names == ["0"] and passes(rows) >= 2,
      "%s %d" % (names, passes(rows)))

    # An output field that the look-aside buffer does not keep: the final pass
    # reads the base input.
    fields4 = SMALL_FIELDS.replace("recllen 6\ndatafields 3", "recllen 8\ndatafields 4") + \
        "D\ncat single 1 7 7\n"
    records = [r + " " + "pq"[i % 2] for i, r in enumerate(VARIED)]
    data = d + "small_basecursor.dat"
    with open(data, "w") as f:
        f.write("".join(r + "\n" for r in records))
    par = make_pars.par("small_basecursor", ["A", "B", "C"], datafile=data, fields=fields4,
                        pardir=d, output=["D"], score=None, second=None, second_score=None,
                        confidence=None)
    p = run(prog, par)
    c("base cursor: exit 0", p.returncode == 0, p.stderr)
    c("base cursor: switch reported", "ivChangeCursorInLastPass is 1" in p.stdout, p.stdout)
    got = [l[0:1] for l in lines(OUT + "small_basecursor.out") if l]
    c("base cursor: output values", got == [r[-1] for r in records], str(got))

    # Application weights: a 6.1 result brings its own, an older one takes
    # the parameter file's.
    out = ["A"]
    case("small_wtrain", VARIED, weights=[3.0, 1.0, 1.0])
    p = run(tool, OUT + "small_wtrain.res", "--version-2", OUT + "small_wtrain_v2.res")
    c("older copy written", p.returncode == 0, p.stderr)
    outputs = {}
    for res in ("small_wtrain", "small_wtrain_v2"):
        for w, weights in (("same", [3.0, 1.0, 1.0]), ("other", [1.0, 1.0, 5.0])):
            name = "%s_%s" % (res.replace("small_wtrain", "small_apply"), w)
            case(name, VARIED, use="application", output=out, second=None,
                 second_score=None, confidence=None, inres=res, weights=weights,
                 result=name + "_none")
            outputs[(res, w)] = open(OUT + name + ".out").read()
    c("6.1 keeps its weights", outputs[("small_wtrain", "other")] ==
      outputs[("small_wtrain", "same")])
    c("older result takes the parameter file's",
      outputs[("small_wtrain_v2", "same")] == outputs[("small_wtrain", "same")] and
      outputs[("small_wtrain_v2", "other")] != outputs[("small_wtrain", "same")])


def warnings(c, prog, tool):
    """An active field that the data do not hold: the run warns with its name
    and clusters on the others as without it. Texts in a numeric field."""
    sys.path.insert(0, HERE)
    import make_pars
    d = OUT + "small/"
    os.makedirs(d, exist_ok=True)
    data = d + "small_warn.dat"
    with open(data, "w") as f:
        f.write("".join(r + "\n" for r in VARIED))
    results = {}
    for name, active in (("small_warn_plain", ["A", "B", "C"]),
                         ("small_warn_typo", ["A", "Bb", "B", "C"])):
        par = make_pars.par(name, active, datafile=data, fields=SMALL_FIELDS, pardir=d,
                            output=["A"])
        p = run(prog, par)
        c(name + ": exit 0", p.returncode == 0, p.stderr)
        text = "".join(lines(OUT + name + ".msg"))
        results[name] = (dump(tool, OUT + name + ".res")[1], open(OUT + name + ".out").read(),
                         numbers(OUT + name + ".msg"), text)
    rows, out, msgs, text = results["small_warn_typo"]
    c("unknown active field: one 3113", msgs.count(3113) == 1, str(msgs))
    c("3113 names the field", "The field Bb is not found." in text, text)
    c("no 3113 without it", 3113 not in results["small_warn_plain"][2])
    plain_rows, plain_out = results["small_warn_plain"][:2]
    c("the same result", rows == plain_rows and len(rows) > 10)
    c("the same output", out == plain_out and out != "")

    # Texts in a numeric field: missing values as blanks are, and one warning
    # for the field at the end, for one read of the data (training reads it
    # more than once, the application once).
    fields = "recllen 8\ndatafields 2\nA\ncat single 1 1 1\nN\ncont single 1 3 7\n"
    nums = ["1.5", "2.0", "7.25", "8", "1.75", "6.5", "2.5", "7.0"]
    good = ["%s %-5s" % ("ab"[i % 2], nums[i % len(nums)]) for i in range(16)]
    texts = list(good)
    texts[3], texts[9], texts[12] = "b x.y  ", "b 1,5  ", "a     "
    blanks = list(texts)
    blanks[3], blanks[9] = "b      ", "b      "
    results = {}
    for name, records in (("small_num_blanks", blanks), ("small_num_texts", texts)):
        data = d + name + ".dat"
        with open(data, "w") as f:
            f.write("".join(r + "\n" for r in records))
        for use in ("training", "application"):
            run_name = name + ("_apply" if use == "application" else "")
            extra = dict(use=use, inres="small_num_blanks", result=run_name + "_none",
                         second=None, second_score=None, confidence=None) \
                if use == "application" else {}
            par = make_pars.par(run_name, ["A", "N"], datafile=data, fields=fields, pardir=d,
                                output=["A"], **extra)
            p = run(prog, par)
            c(run_name + ": exit 0", p.returncode == 0, p.stderr)
            text = "".join(lines(OUT + run_name + ".msg"))
            results[run_name] = (dump(tool, OUT + run_name + ".res")[1]
                                 if use == "training" else None,
                                 open(OUT + run_name + ".out").read(),
                                 numbers(OUT + run_name + ".msg"), text)
    for run_name in ("small_num_texts", "small_num_texts_apply"):
        msgs, text = results[run_name][2:]
        c(run_name + ": one 3150", msgs.count(3150) == 1, str(msgs))
        c(run_name + ": 3150 names the field and counts its texts",
          "Field N: 2 texts are not numbers" in text, text)
        plain = results[run_name.replace("texts", "blanks")]
        c(run_name + ": no 3150 for blanks", 3150 not in plain[2], str(plain[2]))
        c(run_name + ": result and output as with blanks",
          results[run_name][:2] == plain[:2] and plain[1] != "")


def main():
    group, prog, tool = sys.argv[1:4]
    c = Check()
    {"train": train, "apply": apply, "refusals": refusals, "small": small,
     "warnings": warnings}[group](c, prog, tool)
    print("%d passed, %d failed" % (c.passed, c.failed))
    return 1 if c.failed else 0


if __name__ == "__main__":
    sys.exit(main())
