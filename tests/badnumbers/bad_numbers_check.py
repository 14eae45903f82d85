#!/usr/bin/python3
"""Numbers that are not numbers, given to the mining programs as an outsider
gives them: damaged copies of committed valid runs.

    bad_numbers_check.py GROUP BIN_DIR

GROUP is one of
    data      nan, -inf, 1e999 and 0x1A in a numeric data field: no signal and
              no non-finite figure in any file the run writes; 1e308 and
              -1.7e308 there: no non-finite figure in a result, a run that
              fails says why
    counts    each count and bound keyword at 2^32, 2^63-1 and -1: a numbered
              error or a normal run, with peak memory near a normal run's
    ranges    each rate, momentum, tolerance and level outside its range, and
              texts that are not numbers: a numbered error that names it
    full      a result directory that takes no more bytes (a file-size limit):
              a numbered message, a non-zero exit, the earlier result whole
    empty     data that holds no record (in every task of an MPI build): a
              numbered error in every file and a non-zero exit

Every program runs serially and, where it has one, as its MPI build on two
tasks. Run from anywhere; prints the failures and "N passed, N failed"."""
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from zyrcheck import Check  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BAD_DATA = ["nan", "-inf", "1e999", "0x1A"]
# Finite values whose sums and squares overflow.
EXTREME_DATA = ["1e308", "-1.7e308"]
BAD_COUNTS = ["4294967296", "9223372036854775807", "-1"]
# A text that is no finite decimal number, in a keyword that wants one.
NOT_NUMBERS = ["nan", "inf", "1e999", "0x1A", "12.5x"]
TIMEOUT = 300


class Program:
    """A committed valid run of one program and what may be damaged in it."""

    def __init__(self, name, binary, par, numeric, counts=(), ranges=(), mpi=None, flag=None,
                 mpi_par=None):
        self.name = name
        self.mpi_par = mpi_par  # the committed run of the MPI build, when it differs
        self.binary = binary
        self.par = par
        self.numeric = numeric  # a continuous field of the data
        self.counts = counts  # (keyword, index of the number after it)
        self.ranges = ranges  # (keyword, index, bad value)
        self.mpi = mpi
        self.flag = [flag] if flag else []  # what comes before the file


# The keywords hold a number right after them unless an index says which one.
# A number of passes that a run makes in full is work the user asks for, not
# a bound: it is not among the counts.
PROGRAMS = [
    # Sequential patterns over whole-number times (time-format simpleInteger).
    Program("assoc", "zyrassoc", "tests/badnumbers/seq.par", None,
            counts=[("max-rule-size", 0), ("taxonomy-paths", 0), ("name-mappings", 0),
                    ("record-filter-disjunctions", 0)],
            ranges=[("min-support", 0, "nan"), ("min-support", 0, "-inf"),
                    ("result-type", 0, "-1")],
            mpi="zyrassocp", flag="-par"),
    Program("desc", "zyrdesc", "tests/descstat/iris_desc.par", "sepallength",
            counts=[("sample-size", 0), ("nb-extreme-values", 0), ("quantiles", 0),
                    ("statistics-fields", 0), ("record-filter-disjunctions", 0),
                    ("computed-fields", 0), ("memory-size", 0)],
            ranges=[("sample-size", 0, "-5"), ("result-type", 0, "30")],
            mpi="zyrdescp", mpi_par="tests/descstat/mpi_split_num.par"),
    Program("dclus", "zyrdclus", "tests/democlus/iris_model.par", "sepallength",
            counts=[("max-number-of-clusters", 0), ("max-number-of-passes", 0),
                    ("record-filter-disjunctions", 0), ("active-fields", 0)],
            ranges=[("similarity-threshold", 0, "nan"), ("accuracy", 0, "-1"),
                    ("max-number-of-clusters", 0, "-1")],
            mpi="zyrdclusp"),
    Program("nclass", "zyrnclass", "tests/neural/predict/class-train.par", "sepallength",
            counts=[("nb-hidden-units", 0), ("nb-hidden-units", 1), ("in-fraction", 0)],
            ranges=[("learn-rate", 0, "-0.5"), ("learn-rate", 0, "101"), ("momentum", 0, "-2"),
                    ("momentum", 0, "1"), ("classif-errors", 0, "-1")],
            mpi="zyrnclassp"),
    Program("npred", "zyrnpred", "tests/neural/predict/pred-train.par", None,
            counts=[("windows-size", 0), ("forecast-horizon", 0), ("nb-hidden-units", 0)],
            ranges=[("learn-rate", 0, "-1"), ("momentum", 0, "-2"), ("decay-factor", 0, "2"),
                    ("max-error-rate", 0, "-1")],
            mpi="zyrnpredp"),
    Program("nclus", "zyrnclus", "tests/neural/kohonen/clus-train.par", "sepallength",
            counts=[("nb-network-rows", 0), ("nb-network-columns", 0)],
            ranges=[("result-type", 0, "-1")],
            mpi="zyrnclusp"),
    Program("rbf", "zyrrbf", "tests/rbf/fit/train.par", None,
            counts=[("max-number-of-centers", 0), ("min-number-of-passes", 0),
                    ("min-region-size", 0)],
            # The MPI build trains as one task only (3230).
            ranges=[("accuracy", 0, "-1"), ("max-number-of-centers", 0, "-1")]),
    Program("simseq", "zyrsimseq", "tests/simseq/shapes.par", None,
            counts=[("gap", 0)],
            ranges=[("matching-fraction", 0, "2"), ("window-size", 0, "0"),
                    ("epsilon", 0, "-1")],
            flag="-par"),
    Program("tree", "zyrtree", "tests/tree/iris_train.par.in", "sepallength",
            counts=[("max-tree-depths", 0), ("min-nb-records-per-node", 0),
                    ("attribute-weights", 0)],
            ranges=[("purity", 0, "101")],
            mpi="zyrtreep", flag="-par"),
]

MESSAGE = re.compile(r"^E?(\d{4}) \((E|S)\) ", re.M)
NON_FINITE = re.compile(r"(?<![A-Za-z])(nan|-?inf(inity)?)(?![A-Za-z])", re.I)


class Run:
    def __init__(self, rc, stderr, maxrss, work, mpi=False):
        self.mpi = mpi
        self.rc = rc
        self.stderr = stderr
        self.maxrss = maxrss
        self.work = work

    def files(self):
        for root, _, names in os.walk(self.work):
            for n in names:
                # Not the run's own input: the parameter file and the data.
                if not n.endswith(".par") and not re.match(r"(data|part\d+)\.dat", n):
                    yield os.path.join(root, n)

    def text(self, suffixes):
        out = ""
        for path in self.files():
            if any(path.endswith(s) for s in suffixes):
                with open(path, errors="replace") as f:
                    out += f.read()
        return out

    def numbered_error(self):
        """A numbered (E) or (S) message in the message file, the
        last-message file and on standard error. An MPI run has one message
        and last-message file a task, each must hold one; its error stream
        may lose the lines of a task that the abort of another one ends."""
        tasks = [""] + (["1"] if self.mpi else [])
        files = in_last = True
        for t in tasks:
            suffix = (lambda s: s + ".I" + t) if t else (lambda s: s)
            messages = self.text((suffix(".err"), suffix(".msg")))
            last = self.text((suffix(".lst"),))
            files = files and bool(MESSAGE.search(messages))
            in_last = in_last and bool(re.search(r"^\d{4} -[23] ", last, re.M))
        stderr = self.mpi or bool(MESSAGE.search(self.stderr))
        return (files, in_last, stderr)


def child_limits(fsize=None):
    def setup():
        if fsize is not None:
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (fsize, fsize))
    return setup


def run(bin_dir, prog, work, mpi=False, fsize=None, extra=()):
    """Runs the program on work/run.par; the peak memory of this child alone
    comes from a fresh helper process that waits for it."""
    binary = os.path.join(bin_dir, prog.mpi if mpi else prog.binary)
    args = [binary] + prog.flag + [os.path.join(work, "run.par")] + list(extra)
    if mpi:
        args = ["mpiexec", "-n", "2"] + args
    # A helper python waits for the run, so that its RUSAGE_CHILDREN is the
    # run's peak alone.
    helper = ("import resource,subprocess,sys,signal\n"
              "fs=int(sys.argv[1])\n"
              "def s():\n"
              "  if fs>0:\n"
              "    signal.signal(signal.SIGXFSZ,signal.SIG_IGN)\n"
              "    resource.setrlimit(resource.RLIMIT_FSIZE,(fs,fs))\n"
              "p=subprocess.run(sys.argv[2:],preexec_fn=s,stdout=subprocess.DEVNULL,"
              "stderr=subprocess.PIPE,timeout=%d)\n"
              "sys.stderr.buffer.write(p.stderr)\n"
              "print(p.returncode, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
              % TIMEOUT)
    env = dict(os.environ, ZYR_BIN_DIR=bin_dir)
    if mpi:
        env.setdefault("OMPI_MCA_btl", "self,tcp")
    try:
        p = subprocess.run([sys.executable, "-c", helper, str(fsize or 0)] + args, cwd=work,
                           capture_output=True, text=True, env=env, timeout=TIMEOUT + 30)
    except subprocess.TimeoutExpired:
        return Run(None, "timeout", 0, work)
    try:
        rc, rss = p.stdout.split()
        return Run(int(rc), p.stderr, int(rss), work, mpi)
    except ValueError:
        return Run(None, p.stderr + p.stdout, 0, work)


def prepare(prog, work, edit_par=None, edit_data=None, mpi=False, data_file=None):
    """Copies the committed run into work: its files go to work, its data
    (widened at the numeric field when edit_data is given) too. For the MPI
    build each task gets its own part of the data, of uneven size."""
    par_path = os.path.join(SOURCE, prog.mpi_par if mpi and prog.mpi_par else prog.par)
    src = os.path.dirname(par_path)
    with open(par_path) as f:
        text = f.read()
    text = (text.replace("@SRC@", src).replace("@DIR@", work)
            .replace("@TREE@", os.path.join(SOURCE, "tests", "tree")))
    text = re.sub(r"build/tests/(?:[^/\s]+/)*", work + "/", text)
    lines = text.split("\n")
    # Data files by absolute name.
    for i, line in enumerate(lines):
        if line.startswith("datafiles "):
            for k in range(1, int(line.split()[1]) + 1):
                name = lines[i + k].strip()
                if data_file is not None:
                    lines[i + k] = data_file
                elif not os.path.isabs(name):
                    lines[i + k] = os.path.join(SOURCE, name)
    if edit_data is not None:
        lines = widen(lines, prog.numeric, work, edit_data)
    if mpi:
        for i, line in enumerate(lines):
            if line.startswith("datafiles "):
                for k in range(1, int(line.split()[1]) + 1):
                    lines[i + k] = partition(lines[i + k], work, k)
    text = "\n".join(lines)
    if edit_par is not None:
        text = edit_par(text)
    with open(os.path.join(work, "run.par"), "w") as f:
        f.write(text)


def partition(path, work, k):
    """The parts of the data file for two tasks: the committed ones beside
    it, or its first two thirds and the rest."""
    name = os.path.join(work, "part%d.dat" % k)
    if os.path.exists(path + ".I0"):
        for t in ("0", "1"):
            shutil.copy(path + ".I" + t, name + ".I" + t)
        return name
    with open(path) as f:
        records = f.readlines()
    cut = (2 * len(records) + 2) // 3
    for t, part in (("0", records[:cut]), ("1", records[cut:])):
        with open(name + ".I" + t, "w") as out:
            out.writelines(part)
    return name


def widen(lines, field, work, value):
    """Widens the field to 12 columns in a copy of the data file and puts
    value into its third record."""
    extra = 12
    i = lines.index(field)
    kind = lines[i + 1].split()
    first, last = int(kind[3]), int(kind[4])
    for k, line in enumerate(lines):
        if line.startswith("datafiles "):
            data_line = k + 1
        if line.startswith("recllen ") or line.startswith("reclen "):
            length_line = k
    data = lines[data_line]
    length = int(lines[length_line].split()[1])
    lines[length_line] = "%s %d" % (lines[length_line].split()[0], length + extra)
    lines[i + 1] = " ".join(kind[:3] + [str(first), str(last + extra)] + kind[5:])
    # Fields after the widened one move.
    n = int([l for l in lines if l.startswith("datafields ")][0].split()[1])
    start = [k for k, l in enumerate(lines) if l.startswith("datafields ")][0] + 1
    for f in range(n):
        j = start + 2 * f + 1
        w = lines[j].split()
        if len(w) >= 5 and int(w[3]) > last:
            lines[j] = " ".join(w[:3] + [str(int(w[3]) + extra), str(int(w[4]) + extra)] + w[5:])
    copy = os.path.join(work, "data.dat")
    # A file in parts (one a task) is widened part by part.
    parts = [("", "")] if os.path.exists(data) else [
        (".I%d" % t, ".I%d" % t) for t in range(8) if os.path.exists(data + ".I%d" % t)]
    for n, (src, dst) in enumerate(parts):
        with open(data + src) as f, open(copy + dst, "w") as out:
            for r, record in enumerate(f):
                body = record.rstrip("\n")
                cell = body[first - 1:last]
                if r == 2 and n == 0:
                    cell = value
                out.write(body[:first - 1] + cell.rjust(last - first + 1 + extra) + body[last:] +
                          "\n")
    lines[data_line] = copy
    return lines


def replace_number(text, keyword, index, value):
    """Replaces the index-th number after keyword (the first match at the
    start of a line)."""
    m = re.search(r"^%s\b" % re.escape(keyword), text, re.M)
    if m is None:
        return None
    head, rest = text[:m.end()], text[m.end():]
    tokens = list(re.finditer(r"\S+", rest))
    if index >= len(tokens):
        return None
    t = tokens[index]
    return head + rest[:t.start()] + value + rest[t.end():]


def variants(prog):
    yield False
    if prog.mpi is not None and shutil.which("mpiexec"):
        yield True


def base_run(bin_dir, prog, mpi, cache={}):
    key = (prog.name, mpi)
    if key not in cache:
        work = tempfile.mkdtemp(prefix="zyrbad-")
        prepare(prog, work, mpi=mpi)
        cache[key] = run(bin_dir, prog, work, mpi)
        shutil.rmtree(work, ignore_errors=True)
    return cache[key]


def bad_times(c, bin_dir):
    """A time that is no whole decimal number is refused with a numbered
    message that names the record's time; it is never merged with another."""
    prog = PROGRAMS[0]
    for mpi in variants(prog):
        for value in ["abc", "12abc", "1.5", "0x1A"]:
            what = "assoc%s time %s" % (" mpi" if mpi else "", value)
            work = tempfile.mkdtemp(prefix="zyrbad-")
            with open(os.path.join(SOURCE, "tests", "badnumbers", "seq.flat")) as f:
                records = f.readlines()
            records[2] = records[2][:5] + value.ljust(5) + records[2][10:]
            with open(os.path.join(work, "data.dat"), "w") as out:
                out.writelines(records)
            prepare(prog, work, mpi=mpi, data_file=os.path.join(work, "data.dat"))
            r = run(bin_dir, prog, work, mpi)
            c(what + ": refused", r.rc not in (0, None) and r.rc > 0, r.stderr)
            c(what + ": message 8097 names it",
              re.search(r"^8097 .*%s" % re.escape(value), r.text((".err",)), re.M) is not None,
              r.text((".err",)))
            shutil.rmtree(work, ignore_errors=True)


# The statistics program, each method on a committed data set, its parameter
# files made by the statistics checks' own writers.
sys.path.insert(0, os.path.join(SOURCE, "tests", "stats"))


def stats_methods(lag="1", count=None):
    """(name, method number, part, data file, columns) of each method."""
    import spine_check as sc
    import regression_check as rc
    import curves_check as cc
    arrests = sc.COLUMNS["usarrests.dat"]
    selected = ["stack.loss", "Air.Flow", "Water.Temp", "Acid.Conc."]
    lr = rc.lr_part(selected, lag=lag)
    if count is not None:
        lr[lr.index(str(len(selected)))] = count
    return [("pca", 2, sc.pca_part(arrests), "usarrests.dat", arrests),
            ("fa", 1, sc.fa_part(arrests), "usarrests.dat", arrests),
            ("lr", 5, lr, "stackloss.dat", rc.STACKLOSS),
            ("curve", 6, cc.curve_part("Murder"), "usarrests.dat", arrests)]


def stats_run(bin_dir, name, method, part, data, columns, bad=None, rows=None):
    import spine_check as sc
    work = tempfile.mkdtemp(prefix="zyrbad-")
    if rows is None:
        rows = [list(r) for r in sc.load_rows(data)]
    if bad is not None:
        rows[2] = (rows[2][0], [bad] + list(rows[2][1][1:]))
    path = sc.write_data(work, "data.dat", rows)
    sc.parameter_file(work, part, sc.data_source(path, columns), name="run")
    r = run(bin_dir, Program("stats " + name, "zyrstats", None, None), work, extra=[str(method)])
    return r, work


def stats_data(c, bin_dir):
    for name, method, part, data, columns in stats_methods():
        base, work = stats_run(bin_dir, name, method, part, data, columns)
        shutil.rmtree(work, ignore_errors=True)
        if not c("stats %s: the committed run works" % name, base.rc == 0, base.stderr):
            continue
        for value in BAD_DATA + EXTREME_DATA:
            what = "stats %s data %s" % (name, value)
            r, work = stats_run(bin_dir, name, method, part, data, columns, bad=value)
            check_data_run(c, what, r, results_only=value in EXTREME_DATA)
            shutil.rmtree(work, ignore_errors=True)


def check_count_run(c, what, r, base):
    """A count is checked or followed by the file, a bound caps work: the run
    ends, a failure says why, and memory stays near a normal run's."""
    c(what + ": ends", r.rc is not None and r.rc >= 0, r.stderr)
    if r.rc not in (0, None):
        c(what + ": a numbered error", all(r.numbered_error()),
          str(r.numbered_error()) + r.stderr)
    c(what + ": memory", r.maxrss < 3 * base.maxrss + 65536,
      "%d KB against %d KB" % (r.maxrss, base.maxrss))


RESULTS = (".res", ".cf")


def check_data_run(c, what, r, results_only=False):
    """No signal, no figure that is not finite (in a result file alone:
    results_only), and a failure says why."""
    c(what + ": no signal", r.rc is not None and r.rc >= 0, r.stderr)
    bad = [p for p in r.files() if (not results_only or p.endswith(RESULTS)) and
           NON_FINITE.search(open(p, errors="replace").read())]
    c(what + ": no non-finite figure", not bad, " ".join(bad))
    if r.rc not in (0, None) and r.rc >= 0:
        c(what + ": a failure says why", all(r.numbered_error()), r.stderr)


def stats_counts(c, bin_dir):
    """The Durbin-Watson lag and the count of the selected fields."""
    base = None
    for value in BAD_COUNTS:
        for what, methods in (("lag", stats_methods(lag=value)),
                              ("selected fields", stats_methods(count=value))):
            name, method, part, data, columns = methods[2]
            if base is None:
                base, work = stats_run(bin_dir, name, method, stats_methods()[2][2], data,
                                       columns)
                shutil.rmtree(work, ignore_errors=True)
            r, work = stats_run(bin_dir, name, method, part, data, columns)
            check_count_run(c, "stats lr %s %s" % (what, value), r, base)
            shutil.rmtree(work, ignore_errors=True)


def group_data(c, bin_dir):
    stats_data(c, bin_dir)
    bad_times(c, bin_dir)
    for prog in PROGRAMS:
        if prog.numeric is None:
            continue
        for mpi in variants(prog):
            for value in BAD_DATA + EXTREME_DATA:
                what = "%s%s data %s" % (prog.name, " mpi" if mpi else "", value)
                work = tempfile.mkdtemp(prefix="zyrbad-")
                prepare(prog, work, edit_data=value, mpi=mpi)
                check_data_run(c, what, run(bin_dir, prog, work, mpi),
                               results_only=value in EXTREME_DATA)
                shutil.rmtree(work, ignore_errors=True)


def group_counts(c, bin_dir):
    stats_counts(c, bin_dir)
    for prog in PROGRAMS:
        for mpi in variants(prog):
            base = base_run(bin_dir, prog, mpi)
            if not c("%s%s: the committed run works" % (prog.name, " mpi" if mpi else ""),
                     base.rc == 0, base.stderr):
                continue
            for keyword, index in prog.counts:
                for value in BAD_COUNTS:
                    what = "%s%s %s %s" % (prog.name, " mpi" if mpi else "", keyword, value)
                    work = tempfile.mkdtemp(prefix="zyrbad-")
                    edit = lambda t: replace_number(t, keyword, index, value) or t
                    prepare(prog, work, edit_par=edit, mpi=mpi)
                    check_count_run(c, what, run(bin_dir, prog, work, mpi), base)
                    shutil.rmtree(work, ignore_errors=True)


def group_ranges(c, bin_dir):
    for prog in PROGRAMS:
        for mpi in variants(prog):
            cases = list(prog.ranges)
            # Every number of the function part that is read as a real or a
            # count refuses a text that is no finite decimal number.
            for keyword, index in prog.counts[:2]:
                cases += [(keyword, index, v) for v in NOT_NUMBERS]
            for keyword, index, value in cases:
                what = "%s%s %s %s" % (prog.name, " mpi" if mpi else "", keyword, value)
                work = tempfile.mkdtemp(prefix="zyrbad-")
                edit = lambda t: replace_number(t, keyword, index, value) or t
                prepare(prog, work, edit_par=edit, mpi=mpi)
                r = run(bin_dir, prog, work, mpi)
                c(what + ": refused", r.rc not in (0, None) and r.rc > 0, str(r.rc) + r.stderr)
                c(what + ": a numbered error in every file", all(r.numbered_error()),
                  str(r.numbered_error()) + r.stderr)
                named = r.stderr + r.text((".err", ".msg", ".err.I1", ".msg.I1"))
                c(what + ": the message names it", keyword in named, r.stderr)
                shutil.rmtree(work, ignore_errors=True)


def result_file(work):
    for name in os.listdir(work):
        if name.endswith(".res"):
            return os.path.join(work, name)
    return None


# The programs whose result files the kernel's result classes write; the tree
# and the similar-sequences programs write their own.
KERNEL_RESULTS = ["desc", "dclus", "nclass", "npred", "nclus", "rbf"]


def group_full(c, bin_dir):
    for prog in [p for p in PROGRAMS if p.name in KERNEL_RESULTS]:
        for mpi in [False]:
            what = "%s full result directory" % prog.name
            work = tempfile.mkdtemp(prefix="zyrbad-")
            prepare(prog, work)
            first = run(bin_dir, prog, work, mpi)
            result = result_file(work)
            if not c(what + ": the first run writes a result", first.rc == 0 and result,
                     first.stderr):
                shutil.rmtree(work, ignore_errors=True)
                continue
            with open(result, "rb") as f:
                earlier = f.read()
            # Room for the message files, not for the result again.
            limit = max(len(earlier) // 2, 512)
            r = run(bin_dir, prog, work, mpi, fsize=limit)
            c(what + ": no signal", r.rc is not None and r.rc >= 0, r.stderr)
            c(what + ": a non-zero exit", r.rc not in (0, None), r.stderr)
            c(what + ": a numbered message on the error stream", bool(MESSAGE.search(r.stderr)),
              r.stderr)
            with open(result, "rb") as f:
                c(what + ": the earlier result unchanged", f.read() == earlier)
            shutil.rmtree(work, ignore_errors=True)


def check_empty_run(c, what, r):
    """A refusal with a numbered error, in the files of every task: on
    several tasks the job is torn down only after each has said why."""
    c(what + ": refused", r.rc not in (0, None) and r.rc > 0, str(r.rc) + r.stderr)
    c(what + ": a numbered error in every file", all(r.numbered_error()),
      str(r.numbered_error()) + r.stderr)


def group_empty(c, bin_dir):
    for name, method, part, data, columns in stats_methods():
        r, work = stats_run(bin_dir, name, method, part, data, columns, rows=[])
        check_empty_run(c, "stats %s no records" % name, r)
        shutil.rmtree(work, ignore_errors=True)
    for prog in PROGRAMS:
        for mpi in variants(prog):
            work = tempfile.mkdtemp(prefix="zyrbad-")
            empty = os.path.join(work, "empty.dat")
            # The file itself, and the part of each task.
            for suffix in ["", ".I0", ".I1"]:
                open(empty + suffix, "w").close()
            prepare(prog, work, mpi=mpi, data_file=empty)
            check_empty_run(c, "%s%s no records" % (prog.name, " mpi" if mpi else ""),
                            run(bin_dir, prog, work, mpi))
            shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    group, bin_dir = sys.argv[1], os.path.abspath(sys.argv[2])
    c = Check()
    {"data": group_data, "counts": group_counts, "ranges": group_ranges,
     "full": group_full, "empty": group_empty}[group](c, bin_dir)
    print("%d passed, %d failed" % (c.passed, c.failed))
    return 0 if c.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
