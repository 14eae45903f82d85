#!/usr/bin/env python3
"""The size limit of itemsets, rules and patterns, and what a pass limit
costs, serially and on 2 tasks, over a parameter file's flat file and over
the program's binary file.

    rule_size_check.py limit|passes BIN_DIR TOOLS_DIR MPIEXEC [ALLOC_WATCH]

limit: max-rule-size (or -maxpasses) 2, 3 and 4 over baskets whose later
passes are counted in one scan (300 baskets of 7 items) and over the same
baskets counted a length a scan (-merge 0), and sequential patterns over
customers of three baskets: no itemset, rule or pattern holds more items
than the limit, and those up to it are the run's without a limit.

passes: pass limits at the largest count the options take (2^31 - 1), given
in the parameter file and on the command line, with a watcher that refuses
and notes every allocation above 256 MiB: the run lists what the run without
a limit lists and asks for no such allocation; one past it (2^31) is refused
with a numbered message.

Prints the failures; exit code 0 when every case passed."""
import os
import re
import subprocess
import sys
import tempfile

GROUP, BIN, TOOLS, MPIEXEC = sys.argv[1:5]
WATCH = sys.argv[5] if len(sys.argv) > 5 else None
TIMEOUT = 120
failures = []
MESSAGE = re.compile(r"\b(\d{4}) \((E|S)\) ")


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL", what)


def run(args, env=None, cwd=None):
    p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                       timeout=TIMEOUT, env=env, cwd=cwd)
    return p.returncode, p.stdout + p.stderr


def sections(path):
    """The itemsets and rules (or patterns) of a result: sets of lines of
    (items, the numbers before them), each with its count of items."""
    found = {}
    part = None
    for line in open(path):
        if line.startswith("----") and "Itemsets" in line:
            part = "I"
        elif line.startswith("----") and "Rules" in line:
            part = "R"
        elif line.startswith("----") and ("Sequen" in line or "Pattern" in line):
            part = "S"
        elif line.startswith("----"):
            part = None
        elif part and "[" in line:
            items = re.findall(r"\[([^\]]*)\]", line)
            head = line[:line.index("[")].split()
            found.setdefault(part, set()).add((tuple(items), tuple(head), line.count("==>")))
    return found


def size(entry):
    return len(entry[0])


def write_flat(baskets, path):
    with open(path, "w") as f:
        for tid, items in baskets:
            for item in items:
                f.write("%-10d %-9s\n" % (tid, item))


def par_text(work, name, data, limit):
    lines = ["Version   6.0", "TB-Version  6.1.0", "settings-name", name,
             "algorithm assoc-seqpat"]
    for key, ext in (("message-file", "err"), ("last-message-file", "lst"),
                     ("trace-file", "trc")):
        lines.append("%s %s/%s.%s" % (key, work, name, ext))
    lines += ["trace-level 0", "status-file %s/%s.sts" % (work, name), "mining-class-type 1",
              "value-mappings 0", "discretizations 0", "name-mappings 0", "data-source",
              "Baskets", "datatype UVXFILE", "datafiles 1", data, "recllen 20", "datafields 2",
              "T", "cat single 1 1 10", "I", "cat single 1 12 20", "computed-fields 0",
              "record-filter-disjunctions 0", "sequential-patterns 0", "name-mappings 0",
              "taxonomy-paths 0", "transaction-id-field T", "item-id-field I",
              "min-support 1", "min-confidence 10"]
    if limit is not None:
        lines.append("max-rule-size %s" % limit)
    lines.append("result-file %s/%s.res" % (work, name))
    return "\n".join(lines) + "\n"


class Data:
    """One generated set of baskets in both forms, whole and in two uneven
    task partitions."""

    def __init__(self, work, name, seed, baskets, items, customers=1):
        self.work = work
        text = subprocess.run([os.path.join(TOOLS, "zyr_baskets"), str(seed), str(baskets),
                               str(items)], stdout=subprocess.PIPE, text=True,
                              check=True).stdout.split("\n")
        rows = [l.split() for l in text if l.strip()]
        # customers baskets a customer, one time each
        rows = [[str(i // customers + 1), str(i + 1)] + r[2:] for i, r in enumerate(rows)]
        cut = (2 * len(rows) + 2) // 3
        cut -= cut % customers
        self.bin = os.path.join(work, name + ".data")
        self.flat = os.path.join(work, name + ".flat")
        for path, part in ((self.bin, rows), (self.bin + ".I0", rows[:cut]),
                           (self.bin + ".I1", rows[cut:])):
            src = path + ".txt"
            with open(src, "w") as f:
                f.write("".join(" ".join(r) + "\n" for r in part))
            subprocess.run([os.path.join(TOOLS, "zyrassoc_fixture"), "data", src, path],
                           check=True)
        for path, part in ((self.flat, rows), (self.flat + ".I0", rows[:cut]),
                           (self.flat + ".I1", rows[cut:])):
            write_flat([(int(r[1]), r[2:]) for r in part], path)


def mining(data, tag, limit, extra=(), mpi=False, flat=False, env=None):
    """One run; returns (exit code, result path, output text)."""
    work = data.work
    name = "%s%s%s%s" % (tag, "p" if mpi else "s", "f" if flat else "b", limit or "all")
    res = os.path.join(work, name + ".res")
    args = [os.path.join(BIN, "zyrassocp" if mpi else "zyrassoc")]
    if flat:
        par = os.path.join(work, name + ".par")
        with open(par, "w") as f:
            f.write(par_text(work, name, data.flat, limit))
        args += ["-par", par] + list(extra)
    else:
        args += ["-data", data.bin, "-supcnt", "3", "-lit"] + list(extra)
        if limit is not None:
            args += ["-maxpasses", str(limit)]
        args += ["-out", res]
    if mpi:
        args = [MPIEXEC, "-n", "2"] + (["-x", "LD_PRELOAD", "-x", "ZYR_ALLOC_WATCH_LOG"]
                                       if env else []) + args[:1] + ["-paraQuiet"] + args[1:]
    code, out = run(args, env=env)
    return code, res, out


def group_limit(work):
    baskets = Data(work, "b", 7, 300, 7)
    seqs = Data(work, "q", 11, 240, 6, customers=3)
    layouts = [(m, f) for m in (False, True) for f in (False, True)]
    cases = [("merged", baskets, ["-conf", "10"]), ("bylength", baskets,
                                                    ["-conf", "10", "-merge", "0"]),
             ("seq", seqs, ["-seq"])]
    for tag, data, extra in cases:
        for mpi, flat in layouts:
            if tag == "seq" and flat:
                continue
            opts = extra if not flat else [x for x in extra if x in ("-merge", "0")]
            code, res, out = mining(data, tag, None, opts, mpi, flat)
            what = "%s %s %s" % (tag, "2 tasks" if mpi else "serial", "flat" if flat else "binary")
            check(code == 0, "%s without a limit: exit %d %s" % (what, code, out[-300:]))
            if code != 0:
                continue
            whole = sections(res)
            longest = max((size(e) for s in whole.values() for e in s), default=0)
            check(longest > 4, "%s: the run without a limit lists nothing above 4 items" % what)
            for limit in (2, 3, 4):
                code, res, out = mining(data, tag, limit, opts, mpi, flat)
                check(code == 0, "%s limit %d: exit %d %s" % (what, limit, code, out[-300:]))
                if code != 0:
                    continue
                got = sections(res)
                for part in set(whole) | set(got):
                    above = [e for e in got.get(part, ()) if size(e) > limit]
                    check(not above, "%s limit %d: %d %s above it, e.g. %s" %
                          (what, limit, len(above), part, sorted(above)[:1]))
                    want = {e for e in whole.get(part, ()) if size(e) <= limit}
                    have = {e for e in got.get(part, ()) if size(e) <= limit}
                    # Rules of an itemset above the limit are not listed.
                    if part == "R":
                        want = {e for e in want if size(e) <= limit}
                    check(want == have, "%s limit %d: %s differ: %d missing, %d more" %
                          (what, limit, part, len(want - have), len(have - want)))


def group_passes(work):
    baskets = Data(work, "b", 5, 300, 6)
    log = os.path.join(work, "alloc.log")
    env = dict(os.environ, LD_PRELOAD=WATCH, ZYR_ALLOC_WATCH_LOG=log)
    refs = {}
    for mpi in (False, True):
        for flat in (False, True):
            what = "%s %s" % ("2 tasks" if mpi else "serial", "flat" if flat else "binary")
            rules = [] if flat else ["-conf", "10"]
            code, res, out = mining(baskets, "ref", None, rules, mpi, flat)
            check(code == 0, "%s without a limit: exit %d" % (what, code))
            refs[(mpi, flat)] = sections(res) if code == 0 else None
            for limit in ("2147483647", "1000000000"):
                if os.path.exists(log):
                    os.remove(log)
                code, res, out = mining(baskets, "big", limit, rules, mpi, flat, env)
                asked = open(log).read() if os.path.exists(log) else ""
                check(code == 0 and not asked, "%s limit %s: exit %d, allocations %s %s" %
                      (what, limit, code, asked.strip()[:200], out[-300:]))
                if code == 0 and refs[(mpi, flat)] is not None:
                    check(sections(res) == refs[(mpi, flat)],
                          "%s limit %s: not the result without a limit" % (what, limit))
            code, res, out = mining(baskets, "past", "2147483648", rules, mpi, flat, env)
            msgs = "".join(open(os.path.join(work, f)).read() for f in os.listdir(work)
                           if f.startswith("past") and ".err" in f)
            check(code != 0 and (MESSAGE.search(msgs) or MESSAGE.search(out)),
                  "%s limit 2^31: exit %d without a numbered message: %s" %
                  (what, code, out[-300:]))


def main():
    with tempfile.TemporaryDirectory(prefix="rulesize.") as work:
        {"limit": group_limit, "passes": group_passes}[GROUP](work)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
