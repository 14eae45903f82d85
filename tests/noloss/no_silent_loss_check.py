#!/usr/bin/python3
"""Records that no run may lose unseen: one table of cases, each with the
input that used to lose them and what must come out.

    no_silent_loss_check.py GROUP BIN_DIR

GROUP is "lines" (serial programs over flat files with an empty, an
over-long or a text-holding line) or "mpi" (the MPI builds on 2 and 4
tasks). Every case runs in a scratch directory of its own; the fixtures are
the committed iris and vote data of tests/democlus (their origin is given in
tests/democlus/README). Prints the failures and "N passed, N failed"; exit 0
when nothing failed."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from zyrcheck import Check  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
IRIS = os.path.join(SOURCE, "tests", "democlus", "iris.dat")
VOTE = os.path.join(SOURCE, "tests", "democlus", "vote.dat")
TIMEOUT = 120
NONZERO = "non-zero"


def rows(path):
    with open(path) as f:
        return f.readlines()


def write(path, lines):
    with open(path, "w") as f:
        f.writelines(lines)
    return path


def run(args, cwd, tasks=0):
    if tasks:
        args = ["mpiexec", "-n", str(tasks)] + args
    try:
        p = subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=TIMEOUT)
        return p.returncode, p.stdout + p.stderr
    except subprocess.TimeoutExpired:
        return None, "timeout"


def messages(work):
    """The numbered messages of every message file of the run."""
    text = ""
    for name in sorted(os.listdir(work)):
        if re.search(r"\.(msg|err)(\.I\d+)?$", name) or name == "msg":
            with open(os.path.join(work, name), errors="replace") as f:
                text += f.read()
    return text


# --- Parameter files -------------------------------------------------------

def iris_par(work, name, data, use="training", inres=None, passes=2, output=True):
    """The committed iris model's parameter file, with a working directory
    (score mode 2), an output of the class and the cluster."""
    with open(os.path.join(SOURCE, "tests", "democlus", "iris_model.par")) as f:
        t = f.read()
    t = t.replace("build/tests/democlus/iris_model", os.path.join(work, name))
    t = t.replace("tests/democlus/iris.dat", data)
    t = t.replace("mining-class-type 11\n", "mining-class-type 11\nworking-directory %s/\n" % work)
    if output:
        t = t.replace("record-filter-disjunctions 0\n",
                      "record-filter-disjunctions 0\noutput\nIris output\ndatatype UVXFILE\n"
                      "output-parameter-file %s/%s.opar\n%s/%s.out\n" % (work, name, work, name))
        t = t.replace("output-fields 0\n", "output-fields 1\nclass\ncluster-output-field Cluster\n")
    t = t.replace("use-mode training", "use-mode " + use)
    t = t.replace("max-number-of-passes 2", "max-number-of-passes %d" % passes)
    if use == "application":
        t = t.replace("supplementary-fields 1\nclass\n", "supplementary-fields 0\n")
    if inres:
        res = "result-file %s/%s.res\n" % (work, name)
        t = t.replace(res, res + "input-result-file %s\n" % inres)
    path = os.path.join(work, name + ".par")
    with open(path, "w") as f:
        f.write(t)
    return path


def neural_par(work, template, data):
    """A committed neural parameter file whose files are in work and whose
    data file is data."""
    path = os.path.join(SOURCE, template)
    with open(path) as f:
        lines = f.read().replace("@SRC@", os.path.dirname(path)).split("\n")
    i = [k for k, l in enumerate(lines) if l.startswith("datafiles ")][0]
    lines[i + 1] = data
    out = os.path.join(work, "run.par")
    with open(out, "w") as f:
        f.write("\n".join(lines))
    return out


def record_length(template):
    with open(os.path.join(SOURCE, template)) as f:
        return int(re.search(r"^recllen (\d+)", f.read(), re.M).group(1))


def neural_data(template):
    path = os.path.join(SOURCE, template)
    with open(path) as f:
        lines = f.read().split("\n")
    i = [k for k, l in enumerate(lines) if l.startswith("datafiles ")][0]
    return rows(lines[i + 1].replace("@SRC@", os.path.dirname(path)))


def crf_par(work, data):
    """Copy records to file from data (fields A in columns 1-4, B in 5-7 of
    lines of at most 8) into work/out.dat; the connection names no data
    source, as the copy makes none."""
    head = ["Version   6.0", "TB-Version  6.1.0", "settings-name", "copy", "algorithm CopyRecordsToFile",
            "message-file %s/msg" % work, "last-message-file %s/last" % work,
            "trace-file %s/trc" % work, "trace-level 0", "status-file %s/status" % work,
            "mining-class-type 60", "value-mappings 0", "discretizations 0", "name-mappings 0",
            "data-source", "IN", "datatype UVXFILE", "datafiles 1", data, "recllen 8",
            "datafields 2", "A", "cat single 1 1 4", "B", "cat single 1 5 7", "computed-fields 0",
            "record-filter-disjunctions 0", "output", "OUT", "datatype UVXFILE",
            "output-parameter-file %s/out.par" % work, "%s/out.dat" % work]
    common = ["BBB2ABB4AFAFB3", "Version 0.3", "3", "NODB", "ZYRTEST", "unused",
              "CopyRecordsToFile", "", "", "0", "", "", "4", "0", "0", "", "", ""]
    path = os.path.join(work, "params")
    with open(path, "w") as f:
        f.write("\n".join(head + common) + "\n")
    os.chmod(path, 0o600)
    return path


# --- The serial cases ------------------------------------------------------

def expect_run(c, what, rc, text, want_rc, wanted):
    """want_rc: 0, or NONZERO; wanted: (number, pattern) that the messages
    must hold; with want_rc 0 no error (E) may be among them."""
    if want_rc == NONZERO:
        c(what + ": exit not 0", rc not in (0, None), "exit %s" % rc)
    else:
        c(what + ": exit 0", rc == 0, "exit %s\n%s" % (rc, text))
        c(what + ": no error message", not re.search(r"^\d{4} \(E\)", text, re.M), text)
    for number, pattern in wanted:
        c(what + ": %d %s" % (number, pattern),
          re.search(r"^%d \(.\) .*%s" % (number, pattern), text, re.M) is not None, text)


def case_copy(c, bin_dir, what, data, want_rc, wanted, out=None):
    work = tempfile.mkdtemp(prefix="zyrloss-")
    src = write(os.path.join(work, "in.dat"), data)
    rc, _ = run([os.path.join(bin_dir, "zyrprepfn"), "-f", "CRF", "-p", crf_par(work, src)], work)
    expect_run(c, what, rc, messages(work), want_rc, [(n, p.replace("@DATA@", re.escape(src)))
                                                      for n, p in wanted])
    if out is not None:
        got = open(os.path.join(work, "out.dat")).read() if os.path.exists(
            os.path.join(work, "out.dat")) else None
        c(what + ": the copy", got == out, repr(got))
    shutil.rmtree(work, ignore_errors=True)


def case_dclus(c, bin_dir, what, use, data, want_rc, wanted, records=None):
    """zyrdclus over the iris fixture edited by data(); a training and an
    application (from a model of the committed fixture) of the same data."""
    work = tempfile.mkdtemp(prefix="zyrloss-")
    src = write(os.path.join(work, "data.dat"), data)
    model = None
    if use == "application":
        model = os.path.join(work, "model.res")
        rc, text = run([os.path.join(bin_dir, "zyrdclus"), iris_par(work, "model", IRIS)], work)
        c(what + ": the model", rc == 0, text)
    rc, _ = run([os.path.join(bin_dir, "zyrdclus"), iris_par(work, "run", src, use, model)], work)
    text = messages(work)
    expect_run(c, what, rc, text, want_rc, [(n, p.replace("@DATA@", re.escape(src)))
                                            for n, p in wanted])
    if records is not None:
        out = os.path.join(work, "run.out")
        got = len(rows(out)) if os.path.exists(out) else None
        c(what + ": %d output records" % records, got == records, "%s records" % got)
    if use == "training" and want_rc == 0:
        # The empty line's record has no value: the clusters are those of
        # the data without it.
        plain = iris_par(work, "plain", IRIS)
        run([os.path.join(bin_dir, "zyrdclus"), plain], work)
        dump = [run([os.path.join(bin_dir, "zyrdclus_dump"), os.path.join(work, n + ".res")],
                    work)[1] for n in ("plain", "run")]
        c(what + ": the clusters of the data without it", dump[0] == dump[1] and dump[0] != "",
          dump[1][:500])
    shutil.rmtree(work, ignore_errors=True)


def case_neural(c, bin_dir, what, prog, template, data, want_rc, wanted, records=None,
                 unwanted=()):
    work = tempfile.mkdtemp(prefix="zyrloss-")
    src = write(os.path.join(work, "data.dat"), data)
    rc, _ = run([os.path.join(bin_dir, prog), neural_par(work, template, src)], work)
    text = messages(work)
    expect_run(c, what, rc, text, want_rc, [(n, p.replace("@DATA@", re.escape(src)))
                                            for n, p in wanted])
    for number in unwanted:
        c(what + ": no %d" % number, not re.search(r"^%d " % number, text, re.M), text)
    if records is not None:
        out = os.path.join(work, "clus.dat")
        got = len(rows(out)) if os.path.exists(out) else None
        c(what + ": %d output records" % records, got == records, "%s records" % got)
    shutil.rmtree(work, ignore_errors=True)


def iris_with(at=None, line=None, texts=()):
    """The iris records with line put in before record at, and the first
    field of the given records replaced by a text."""
    r = rows(IRIS)
    for k in texts:
        r[k] = "x.y" + r[k][3:]
    if at is not None:
        r = r[:at] + [line] + r[at:]
    return r


def long_line(n):
    return "9" * (n + 1) + "\n"


CLUS = "tests/neural/kohonen/clus-train.par"
CLASS = "tests/neural/predict/class-train.par"
PRED = "tests/neural/predict/pred-train.par"
LINE = r"Line %d of the data file @DATA@ is longer than the record length %d"

# what, function, arguments: the input, the exit, the messages that must be
# there (number, pattern; @DATA@ is the data file) and what must be written.
SERIAL = [
    ("copy: an empty line is a record of blanks", case_copy,
     dict(data=["abcdXYZ\n", "\n", "ef  UVW\n"], want_rc=0, wanted=[],
          out="abcdXYZ\n       \nef  UVW\n")),
    ("copy: an over-long line ends the copy with its line", case_copy,
     dict(data=["abcdXYZ\n", "abcdefghijk\n", "ef  UVW\n"], want_rc=NONZERO,
          wanted=[(2136, LINE % (2, 8)), (4784, "after record 1")])),
    ("zyrdclus training: an empty middle line", case_dclus,
     dict(use="training", data=iris_with(5, "\n"), want_rc=0, wanted=[(3135, "")], records=151)),
    ("zyrdclus training: an empty last line", case_dclus,
     dict(use="training", data=iris_with(150, "\n"), want_rc=0, wanted=[(3135, "")],
          records=151)),
    ("zyrdclus application: an empty middle line", case_dclus,
     dict(use="application", data=iris_with(5, "\n"), want_rc=0, wanted=[], records=151)),
    ("zyrdclus application: an empty last line", case_dclus,
     dict(use="application", data=iris_with(150, "\n"), want_rc=0, wanted=[], records=151)),
    ("zyrdclus training: an over-long line", case_dclus,
     dict(use="training", data=iris_with(5, long_line(32)), want_rc=NONZERO,
          wanted=[(2136, LINE % (6, 32))])),
    ("zyrdclus application: texts in a numeric field, the first record's counted", case_dclus,
     dict(use="application", data=iris_with(texts=(0, 2)), want_rc=0,
          wanted=[(3150, "sepallength: 2 texts")], records=150)),
    ("zyrnclus: an empty middle line", case_neural,
     dict(prog="zyrnclus", template=CLUS, data=iris_with(5, "\n"), want_rc=0, wanted=[],
          records=151)),
    ("zyrnclus: an empty last line", case_neural,
     dict(prog="zyrnclus", template=CLUS, data=iris_with(150, "\n"), want_rc=0, wanted=[],
          records=151)),
    ("zyrnclus: an over-long line", case_neural,
     dict(prog="zyrnclus", template=CLUS, data=iris_with(5, long_line(32)), want_rc=NONZERO,
          wanted=[(2136, LINE % (6, 32))])),
    ("zyrnclus: texts in a numeric field", case_neural,
     dict(prog="zyrnclus", template=CLUS, data=iris_with(texts=(0, 2)), want_rc=0,
          wanted=[(4462, "sepallength: 2 texts")], records=150)),
    # A numeric input that is text in every record: the back-propagation
    # programs count its texts as the clustering ones do.
    ("zyrnclass: a numeric input text in every record", case_neural,
     dict(prog="zyrnclass", template=CLASS,
          data=["x.y" + r[3:] for r in neural_data(CLASS)], want_rc=0,
          wanted=[(4462, "sepallength: %d texts" % len(neural_data(CLASS)))])),
    ("zyrnpred: a numeric input text in every record", case_neural,
     dict(prog="zyrnpred", template=PRED,
          data=[r[:12] + "not a number" + r[24:] for r in neural_data(PRED)], want_rc=0,
          wanted=[(4462, "x2: %d texts" % len(neural_data(PRED)))])),
    # One class, one target value: the model says it predicts that one, not
    # that it failed to beat an error of 0.
    ("zyrnclass: one class in every record", case_neural,
     dict(prog="zyrnclass", template=CLASS,
          data=[r[:16] + "Iris-setosa    " + r[31:] for r in neural_data(CLASS)], want_rc=0,
          wanted=[(4463, "the same target value")], unwanted=(4461,))),
    ("zyrnpred: one target value in every record", case_neural,
     dict(prog="zyrnpred", template=PRED,
          data=[r[:48] + "%12s" % "2.5" + r[60:] for r in neural_data(PRED)], want_rc=0,
          wanted=[(4463, "the same target value")], unwanted=(4461,))),
    ("zyrnclass: an over-long line", case_neural,
     dict(prog="zyrnclass", template=CLASS,
          data=neural_data(CLASS)[:5] + [long_line(record_length(CLASS))] +
          neural_data(CLASS)[5:], want_rc=NONZERO,
          wanted=[(2136, LINE % (6, record_length(CLASS)))])),
    ("zyrnpred: an over-long line", case_neural,
     dict(prog="zyrnpred", template=PRED,
          data=neural_data(PRED)[:5] + [long_line(record_length(PRED))] + neural_data(PRED)[5:],
          want_rc=NONZERO, wanted=[(2136, LINE % (6, record_length(PRED)))])),
]


# --- The MPI cases ---------------------------------------------------------

def partitions(work, name, records, cuts):
    base = os.path.join(work, name)
    for k in range(len(cuts) - 1):
        write(base + ".I%d" % k, records[cuts[k]:cuts[k + 1]])
    return base


def outputs(work, name, tasks):
    text = ""
    for k in range(tasks):
        path = os.path.join(work, "%s.out.I%d" % (name, k))
        text += open(path).read() if os.path.exists(path) else ""
    return text


def case_short_partition(c, bin_dir, what, tasks, short):
    """Application on tasks; the partition of task short holds one line
    shorter than the record length, the others the rest: every record is
    written, as by the serial program."""
    work = tempfile.mkdtemp(prefix="zyrloss-")
    model = os.path.join(work, "model.res")
    run([os.path.join(bin_dir, "zyrdclus"), iris_par(work, "model", IRIS)], work)
    r = rows(IRIS)
    ordered = []
    parts = [[] for _ in range(tasks)]
    parts[short] = [r[0].rstrip() + "\n"]
    others = [k for k in range(tasks) if k != short]
    rest = r[1:]
    for i, k in enumerate(others):
        parts[k] = rest[len(rest) * i // len(others):len(rest) * (i + 1) // len(others)]
    base = os.path.join(work, "data.dat")
    for k in range(tasks):
        write(base + ".I%d" % k, parts[k])
        ordered += parts[k]
    whole = write(os.path.join(work, "whole.dat"), ordered)
    run([os.path.join(bin_dir, "zyrdclus"), iris_par(work, "serial", whole, "application", model)],
        work)
    rc, text = run([os.path.join(bin_dir, "zyrdclusp"),
                    iris_par(work, "run", base, "application", model)], work, tasks)
    c(what + ": exit 0", rc == 0, text[-1500:])
    got = outputs(work, "run", tasks)
    want = open(os.path.join(work, "serial.out")).read()
    c(what + ": every record written as the serial program writes it",
      got == want and len(want.splitlines()) == 150, "%d of %d lines" % (
          len(got.splitlines()), len(want.splitlines())))
    shutil.rmtree(work, ignore_errors=True)


def extremes(bin_dir, work, result):
    """(mode, cluster) -> (population, Condorcet, {field: (min, max, count)})."""
    _, text = run([os.path.join(bin_dir, "zyrdclus_dump"), result, "--extremes"], work)
    clusters = {}
    cur = None
    for line in text.splitlines():
        w = line.split("\t")
        if w[0] == "cluster":
            cur = {}
            clusters[(w[1], w[2])] = (int(w[3]), float(w[4]), cur)
        elif w[0] == "extremes":
            cur[w[1]] = (float(w[2]), float(w[3]), int(w[4]))
    return clusters


def members(data, out):
    """Cluster name -> {field: (min, max, count)} over the records that the
    output puts into it."""
    fields = {"sepallength": (0, 3), "sepalwidth": (4, 7), "petallength": (8, 11),
              "petalwidth": (12, 15)}
    found = {}
    for record, o in zip(data, out):
        name = o[15:].strip()
        if not name:
            continue
        stats = found.setdefault(name, {})
        for f, (a, b) in fields.items():
            v = float(record[a:b])
            lo, hi, n = stats.get(f, (v, v, 0))
            stats[f] = (min(lo, v), max(hi, v), n + 1)
    return found


def case_neural_tasks(c, bin_dir, what, prog, template, tasks):
    """Training of the MPI build over partitions of the template's data:
    every task's two statistics passes read the same records, so no task
    reports that their counts differ."""
    work = tempfile.mkdtemp(prefix="zyrloss-")
    r = neural_data(template)
    base = os.path.join(work, "data.dat")
    for k in range(tasks):
        write(base + ".I%d" % k, r[len(r) * k // tasks:len(r) * (k + 1) // tasks])
    rc, text = run([os.path.join(bin_dir, prog), neural_par(work, template, base)], work, tasks)
    got = messages(work)
    c(what + ": exit 0", rc == 0, text[-1500:])
    c(what + ": no 2067", not re.search(r"^2067 ", got, re.M), got[:600])
    shutil.rmtree(work, ignore_errors=True)


def case_iris_from_result(c, bin_dir, what, tasks):
    """Training from an input result on tasks: the final clusters stored
    hold their members' extremes and populations; on 2 tasks, whose
    assignment is the serial program's, every stored figure is the serial
    program's."""
    work = tempfile.mkdtemp(prefix="zyrloss-")
    model = os.path.join(work, "model.res")
    run([os.path.join(bin_dir, "zyrdclus"), iris_par(work, "model", IRIS)], work)
    run([os.path.join(bin_dir, "zyrdclus"), iris_par(work, "serial", IRIS, inres=model)], work)
    r = rows(IRIS)
    cuts = [0] + [len(r) * k // tasks + 7 for k in range(1, tasks)] + [len(r)]
    base = partitions(work, "data.dat", r, cuts)
    rc, text = run([os.path.join(bin_dir, "zyrdclusp"), iris_par(work, "run", base, inres=model)],
                   work, tasks)
    c(what + ": exit 0", rc == 0, text[-1500:])
    stored = extremes(bin_dir, work, os.path.join(work, "run.res"))
    out = outputs(work, "run", tasks).splitlines()
    have = members(r, out)
    final = {k[1]: v for k, v in stored.items() if k[0] == "1"}
    c(what + ": final clusters stored", len(final) > 1 and len(out) == 150, str(stored)[:300])
    for name, (population, _, fields) in sorted(final.items()):
        m = have.get(name, {})
        c(what + ": cluster %s population" % name,
          population == next(iter(m.values()), (0, 0, 0))[2], "%d stored" % population)
        for f, (lo, hi, n) in fields.items():
            c(what + ": cluster %s %s extremes" % (name, f), m.get(f) == (lo, hi, n),
              "stored %r, members %r" % ((lo, hi, n), m.get(f)))
    if tasks == 2:
        serial = extremes(bin_dir, work, os.path.join(work, "serial.res"))
        c(what + ": the serial program's assignment",
          out == open(os.path.join(work, "serial.out")).read().splitlines())
        for key in sorted(set(serial) | set(stored)):
            a, b = serial.get(key), stored.get(key)
            c(what + ": cluster %s/%s as the serial program stores it" % key,
              a is not None and b is not None and a[0] == b[0] and a[2] == b[2] and
              abs(a[1] - b[1]) <= 1e-12, "serial %r\nrun %r" % (a, b))
    shutil.rmtree(work, ignore_errors=True)


def vote_counts(par, opar, data, out):
    """Cluster name -> {field: {value: count}} over the records that the
    output puts into it, cluster name -> its number of records, and the
    active fields."""
    lines = par.split("\n")
    k = lines.index(next(l for l in lines if l.startswith("datafields ")))
    fields = []
    for f in range(int(lines[k].split()[1])):
        spec = lines[k + 2 + 2 * f].split()
        fields.append((lines[k + 1 + 2 * f], int(spec[3]), int(spec[4])))
    a = lines.index(next(l for l in lines if l.startswith("active-fields ")))
    active = lines[a + 1:a + 1 + int(lines[a].split()[1])]
    o = opar.split("\n")
    spec = next(o[i + 1].split() for i in range(len(o) - 1)
                if o[i] == "Cluster" and o[i + 1].startswith("cat single "))
    first, last = int(spec[3]), int(spec[4])
    counts = {}
    sizes = {}
    for record, output in zip(data, out):
        name = output[first - 1:last].strip()
        if not name:
            continue
        sizes[name] = sizes.get(name, 0) + 1
        cluster = counts.setdefault(name, {})
        for f, lo, hi in fields:
            v = record[lo - 1:hi].strip()
            if v:
                cluster.setdefault(f, {})
                cluster[f][v] = cluster[f].get(v, 0) + 1
    return counts, sizes, active


def read_dump(text):
    """The global Condorcet value and, per final cluster, its population,
    Condorcet value and value counts."""
    final = {}
    cur = None
    whole = None
    for line in text.splitlines():
        w = line.split("\t")
        if w[0] == "result":
            whole = float(w[3])
        elif w[0] == "cluster":
            cur = None
            if w[1] == "1":
                cur = final[w[2]] = (int(w[3]), float(w[4]), {})
        elif w[0] == "value" and cur is not None and int(w[3]) > 0:
            cur[2].setdefault(w[1], {})[w[2]] = int(w[3])
    return whole, final


def case_vote_from_result(c, bin_dir, what, tasks):
    """Training from an input result of the categorical vote data on tasks:
    every final cluster's population, value counts and Condorcet value, and
    the global one, recomputed from the records the output puts into it."""
    work = tempfile.mkdtemp(prefix="zyrloss-")
    with open(os.path.join(SOURCE, "tests", "democlus", "vote_train_mpi.par")) as f:
        template = f.read().replace("build/tests/democlus/mpi/", work + "/")

    def par(name, data, inres=None):
        t = template.replace("vote_train_mpi", name).replace(work + "/vote.dat\n", data + "\n")
        if inres:
            res = "result-file %s/%s.res\n" % (work, name)
            t = t.replace(res, res + "input-result-file %s\n" % inres)
        return write(os.path.join(work, name + ".par"), [t])

    run([os.path.join(bin_dir, "zyrdclus"), par("model", VOTE)], work)
    r = rows(VOTE)
    cuts = [0] + [len(r) * k // tasks + 11 for k in range(1, tasks)] + [len(r)]
    base = partitions(work, "data.dat", r, cuts)
    path = par("run", base, os.path.join(work, "model.res"))
    rc, text = run([os.path.join(bin_dir, "zyrdclusp"), path], work, tasks)
    c(what + ": exit 0", rc == 0, text[-1500:])
    out = outputs(work, "run", tasks).splitlines()
    if not c(what + ": every output record", len(out) == len(r), "%d records" % len(out)):
        shutil.rmtree(work, ignore_errors=True)
        return
    with open(path) as f, open(os.path.join(work, "run.opar")) as g:
        counts, sizes, active = vote_counts(f.read(), g.read(), r, out)
    whole, final = read_dump(run([os.path.join(bin_dir, "zyrdclus_dump"),
                                  os.path.join(work, "run.res")], work)[1])
    c(what + ": final clusters stored", len(final) > 1, str(final)[:300])
    pro_sum = tot_sum = 0.0
    for name, (population, condorcet, values) in sorted(final.items()):
        m = counts.get(name, {})
        c(what + ": cluster %s population" % name, population == sizes.get(name),
          "%d stored, %s members" % (population, sizes.get(name)))
        c(what + ": cluster %s value counts" % name, values == m,
          "stored %r\nmembers %r" % (values, m))
        pro = sum(n * n for f in active for n in m.get(f, {}).values())
        tot = sum(sum(m.get(f, {}).values()) ** 2 for f in active)
        pro_sum += pro
        tot_sum += tot
        c(what + ": cluster %s Condorcet" % name, tot > 0 and abs(condorcet - pro / tot) <= 1e-12,
          "stored %.17g, recomputed %.17g" % (condorcet, pro / tot if tot else -1))
    c(what + ": global Condorcet", whole is not None and tot_sum > 0 and
      abs(whole - pro_sum / tot_sum) <= 1e-12,
      "stored %r, recomputed %r" % (whole, pro_sum / tot_sum if tot_sum else None))
    shutil.rmtree(work, ignore_errors=True)


MPI = [
    ("zyrdclusp application, a short line alone on task 1, 2 tasks", case_short_partition,
     dict(tasks=2, short=1)),
    ("zyrdclusp application, a short line alone on task 0, 2 tasks", case_short_partition,
     dict(tasks=2, short=0)),
    ("zyrdclusp application, a short line alone on task 1, 4 tasks", case_short_partition,
     dict(tasks=4, short=1)),
    ("zyrdclusp application, a short line alone on task 0, 4 tasks", case_short_partition,
     dict(tasks=4, short=0)),
    ("zyrnclassp training, 2 tasks", case_neural_tasks,
     dict(prog="zyrnclassp", template=CLASS, tasks=2)),
    ("zyrnpredp training, 3 tasks", case_neural_tasks,
     dict(prog="zyrnpredp", template=PRED, tasks=3)),
    ("zyrdclusp iris training from a result, 2 tasks", case_iris_from_result, dict(tasks=2)),
    ("zyrdclusp iris training from a result, 4 tasks", case_iris_from_result, dict(tasks=4)),
    ("zyrdclusp vote training from a result, 2 tasks", case_vote_from_result, dict(tasks=2)),
    ("zyrdclusp vote training from a result, 4 tasks", case_vote_from_result, dict(tasks=4)),
]


def main():
    group, bin_dir = sys.argv[1], os.path.abspath(sys.argv[2])
    os.environ["ZYR_BIN_DIR"] = bin_dir
    # The test environment's MPI settings, for a run by hand as well.
    for key, value in (("OMPI_MCA_pml", "ob1"), ("OMPI_MCA_btl", "self,vader,tcp"),
                       ("OMPI_MCA_btl_vader_single_copy_mechanism", "none"),
                       ("OMPI_MCA_rmaps_base_oversubscribe", "1")):
        os.environ.setdefault(key, value)
    c = Check()
    for what, case, args in {"lines": SERIAL, "mpi": MPI}[group]:
        case(c, bin_dir, what, **args)
    print("%d passed, %d failed" % (c.passed, c.failed))
    return 1 if c.failed else 0


if __name__ == "__main__":
    sys.exit(main())
