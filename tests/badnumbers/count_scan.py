#!/usr/bin/python3
"""Damaged counts in stored models, as the application runs read them back.

    count_scan.py BIN_DIR ALLOC_WATCH [--full] [--no-mpi] [--app=NAME]

Each application reader (neural classification, prediction and clustering,
RBF, demographic clustering, the tree, and the C export of a neural model)
gets a model made by a training run (the tree its committed one). In copies
of the model, an integer among the first three of a line is set to 10^9,
2^63-1, 2^32, -1 or nan, and the application runs on the copy with ALLOC_WATCH (a library
that notes and refuses every allocation request above 256 MiB) preloaded.
Every run must end without a signal, ask for no such allocation, and either
succeed with its output or fail with a numbered message (in every task's
message and last-message file; the tree's in one task's) and a non-zero
exit.

By default a bounded sample is run: every line of every model with both
values, on the integers of a line in turn, and the header, the first counts
and a few further lines of each model on two MPI tasks. --full runs every
integer with both values, serially and on two tasks (some thousand runs).
Prints the failures and "N passed, N failed"; the exit is non-zero on a
failure. --app=NAME runs the models of one application reader alone (nclass,
npred, nclus, rbf, dclus, tree, npred-exportC, nclass-exportC)."""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
VALUES = ["1000000000", "9223372036854775807", "4294967296", "-1", "nan"]
TIMEOUT = 120
# Lines of each model that the default sample runs on two tasks.
MPI_LINES = 5
MESSAGE = re.compile(r"^E?(\d{4}) \((E|S)\) ", re.M)
LAST_MESSAGE = re.compile(r"^\d{4} -[23] ", re.M)
INTEGER = re.compile(r"^[+-]?\d+$")


class App:
    """A training run that makes the model, and the application run that
    reads it (par names the model by its relative name model)."""

    def __init__(self, name, binary, mpi, train, apply, model, flag=None, export=None):
        self.name = name
        self.binary = binary
        self.mpi = mpi
        self.train = train
        self.apply = apply
        self.model = model
        self.flag = [flag] if flag else []
        self.export = export  # the binary of a C export of the model instead of a run


APPS = [
    App("nclass", "zyrnclass", "zyrnclassp", "tests/neural/predict/class-train.par",
        "tests/neural/predict/class-apply.par", "class.res"),
    App("npred", "zyrnpred", "zyrnpredp", "tests/neural/predict/pred-train.par",
        "tests/neural/predict/pred-apply.par", "pred.res"),
    App("nclus", "zyrnclus", "zyrnclusp", "tests/neural/kohonen/clus-train.par",
        "tests/neural/kohonen/clus-apply.par", "clus.res"),
    App("rbf", "zyrrbf", "zyrrbfp", "tests/rbf/fit/train.par", "tests/rbf/fit/app.par",
        "train.res"),
    App("dclus", "zyrdclus", "zyrdclusp", "tests/democlus/vote_train.par",
        "tests/democlus/vote_apply.par", "vote_train.res"),
    App("tree", "zyrtree", "zyrtreep", None, "tests/tree/iris_apply.par.in", "iris_rpart.res",
        flag="-par"),
    App("npred-exportC", "zyrnpred", None, "tests/neural/predict/pred-train.par", None,
        "pred.res", export="zyrnpred"),
    App("nclass-exportC", "zyrnclass", None, "tests/neural/predict/class-train.par", None,
        "class.res", export="zyrnclass"),
]


def par_text(path, work, model_dir):
    """The committed parameter file with its files in work (the data stays
    in the source tree, the model is read from model_dir)."""
    full = os.path.join(SOURCE, path)
    with open(full) as f:
        text = f.read()
    src = os.path.dirname(full)
    text = (text.replace("@SRC@", src).replace("@DIR@", work)
            .replace("@TREE@/iris_rpart.res", os.path.join(model_dir, "iris_rpart.res"))
            .replace("@TREE@", os.path.join(SOURCE, "tests", "tree")))
    text = re.sub(r"build/tests/(?:[^/\s]+/)*", work + "/", text)
    text = re.sub(r"^(working-directory) .*$", r"\1 " + work + "/", text, flags=re.M)
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if line.startswith("datafiles "):
            for k in range(1, int(line.split()[1]) + 1):
                name = lines[i + k].strip()
                if not os.path.isabs(name):
                    lines[i + k] = os.path.join(SOURCE, name)
        if line.startswith("input-result-file "):
            name = line.split(None, 1)[1].strip()
            lines[i] = "input-result-file " + os.path.join(model_dir, os.path.basename(name))
    return "\n".join(lines)


def split_data(text, work):
    """For two tasks: each data file in two parts of uneven size."""
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if line.startswith("datafiles "):
            for k in range(1, int(line.split()[1]) + 1):
                path = lines[i + k].strip()
                with open(path) as f:
                    records = f.readlines()
                cut = (2 * len(records) + 2) // 3
                name = os.path.join(work, "part%d.dat" % k)
                for t, part in (("0", records[:cut]), ("1", records[cut:])):
                    with open(name + ".I" + t, "w") as out:
                        out.writelines(part)
                lines[i + k] = name
    return "\n".join(lines)


class Result:
    def __init__(self, what, ok, detail=""):
        self.what = what
        self.ok = ok
        self.detail = detail


def environment(bin_dir, watch, log):
    env = dict(os.environ, ZYR_BIN_DIR=bin_dir, ZYR_ALLOC_WATCH_LOG=log, LD_PRELOAD=watch)
    env.setdefault("OMPI_MCA_pml", "ob1")
    env.setdefault("OMPI_MCA_btl", "self,vader,tcp")
    env.setdefault("OMPI_MCA_btl_vader_single_copy_mechanism", "none")
    env.setdefault("OMPI_ALLOW_RUN_AS_ROOT", "1")
    env.setdefault("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM", "1")
    return env


def command(bin_dir, app, work, model, mpi):
    if app.export is not None:
        return [os.path.join(bin_dir, app.export), "-exportC", model, os.path.join(work, "m.c")]
    binary = os.path.join(bin_dir, app.mpi if mpi else app.binary)
    args = [binary] + app.flag + [os.path.join(work, "run.par")]
    if mpi:
        args = ["mpiexec", "-n", "2", "-x", "LD_PRELOAD", "-x", "ZYR_ALLOC_WATCH_LOG"] + args
    return args


def run(bin_dir, watch, app, work, model, mpi):
    """(exit code or None after the time bound, standard error, the
    allocation log)."""
    log = os.path.join(work, "alloc.log")
    env = environment(bin_dir, watch, log)
    try:
        p = subprocess.run(command(bin_dir, app, work, model, mpi), cwd=work, env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                           errors="replace", timeout=TIMEOUT)
        rc, err = p.returncode, p.stderr
    except subprocess.TimeoutExpired:
        rc, err = None, "no end within %d s" % TIMEOUT
    alloc = ""
    if os.path.exists(log):
        with open(log) as f:
            alloc = f.read()
    return rc, err, alloc


def read_suffixed(work, suffix):
    out = ""
    for name in sorted(os.listdir(work)):
        if name.endswith(suffix):
            with open(os.path.join(work, name), errors="replace") as f:
                out += f.read()
    return out


def numbered(work, mpi, err, export, app):
    """Whether every task reported a numbered error in its message and
    last-message files (the export: on standard error)."""
    if export:
        return MESSAGE.search(err) is not None
    tasks = [""] + (["1"] if mpi else [])
    found = []
    for t in tasks:
        suffix = (lambda s: s + ".I" + t) if t else (lambda s: s)
        messages = read_suffixed(work, suffix(".err")) + read_suffixed(work, suffix(".msg"))
        found.append(MESSAGE.search(messages) is not None and
                     LAST_MESSAGE.search(read_suffixed(work, suffix(".lst"))) is not None)
    return all(found)


def produced(work, app):
    if app.export is not None:
        return os.path.getsize(os.path.join(work, "m.c")) > 0
    with open(os.path.join(work, "run.par")) as f:
        lines = f.read().split("\n")
    out = lines[lines.index([l for l in lines if l.startswith("output-parameter-file ")][0]) + 1]
    path = os.path.join(work, out.strip())
    # An MPI run writes one part a task.
    return any(os.path.exists(p) and os.path.getsize(p) > 0 for p in (path, path + ".I0"))


class Setup:
    """The model and the parameter file of one application."""

    def __init__(self, bin_dir, watch, app, root):
        self.app = app
        self.root = os.path.join(root, app.name)
        os.makedirs(self.root)
        if app.train is None:
            shutil.copy(os.path.join(SOURCE, "tests", "tree", app.model), self.root)
        else:
            train = os.path.join(self.root, "train")
            os.makedirs(train)
            with open(os.path.join(train, "run.par"), "w") as f:
                f.write(par_text(app.train, train, train))
            trainer = App(app.name, app.binary, None, None, None, None)
            rc, err, _ = run(bin_dir, watch, trainer, train, None, False)
            model = os.path.join(train, app.model)
            if rc != 0 or not os.path.exists(model):
                raise RuntimeError("%s: the training run failed (%s): %s" % (app.name, rc, err))
            shutil.copy(model, self.root)
        with open(os.path.join(self.root, app.model)) as f:
            self.lines = f.read().split("\n")

    def candidates(self):
        """(line, token index, value) of every integer among the first three
        words of each line."""
        out = []
        for i, line in enumerate(self.lines):
            words = line.split()[:3]
            per_line = [(i, k, v) for k, w in enumerate(words) if INTEGER.match(w) for v in VALUES]
            if per_line:
                out.append(per_line)
        return out

    def damaged(self, line, index, value):
        lines = list(self.lines)
        spans = [m.span() for m in re.finditer(r"\S+", lines[line])][:3]
        a, b = spans[index]
        lines[line] = lines[line][:a] + value + lines[line][b:]
        return "\n".join(lines)

    def case(self, bin_dir, watch, line, index, value, mpi):
        app = self.app
        what = "%s%s %s" % (app.name, " mpi" if mpi else "", "undamaged" if line is None else
                            "line %d word %d = %s" % (line + 1, index + 1, value))
        work = tempfile.mkdtemp(prefix="run-", dir=self.root)
        try:
            model = os.path.join(work, app.model)
            with open(model, "w") as f:
                f.write(self.damaged(line, index, value) if line is not None else
                        "\n".join(self.lines))
            if app.apply is not None:
                text = par_text(app.apply, work, work)
                if mpi:
                    text = split_data(text, work)
                with open(os.path.join(work, "run.par"), "w") as f:
                    f.write(text)
            rc, err, alloc = run(bin_dir, watch, app, work, model, mpi)
            if rc is None or rc < 0:
                return Result(what, False, "ended by a signal or the time bound: %s %s" %
                              (rc, err[-800:]))
            if alloc:
                return Result(what, False, "asked for too much memory at once: " + alloc[:300])
            if rc == 0:
                if not produced(work, app):
                    return Result(what, False, "exit 0 without its output")
                return Result(what, True)
            if not numbered(work, mpi, err, app.export is not None, app.name):
                return Result(what, False, "exit %d without a numbered message in every task's "
                              "files: %s" % (rc, err[-800:]))
            return Result(what, True)
        finally:
            shutil.rmtree(work, ignore_errors=True)


def plan(setups, full, mpi):
    """The runs: (setup, line, index, value, mpi)."""
    runs = []
    for s in setups:
        cands = s.candidates()
        runs.append((s, None, 0, "", False))
        for n, per_line in enumerate(cands):
            if full:
                runs += [(s, i, k, v, False) for i, k, v in per_line]
            else:
                # Both values, on the line's integers in turn.
                words = sorted(set(k for _, k, _ in per_line))
                k = words[n % len(words)]
                runs += [(s, i, kk, v, False) for i, kk, v in per_line if kk == k]
        if not mpi or s.app.mpi is None:
            continue
        if full:
            runs += [(s, i, k, v, True) for per_line in cands for i, k, v in per_line]
        else:
            # The lines of the header and the statistics counts, and others
            # spread over the model.
            step = max(1, len(cands) // MPI_LINES)
            chosen = sorted(set(list(range(min(4, len(cands)))) + list(range(4, len(cands), step))))
            for n in chosen:
                i, k, v = cands[n][(n + 1) % len(cands[n])]
                runs.append((s, i, k, v, True))
    return runs


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    full = "--full" in sys.argv
    mpi = "--no-mpi" not in sys.argv and shutil.which("mpiexec") is not None
    if len(args) != 2:
        sys.exit(__doc__)
    bin_dir, watch = os.path.abspath(args[0]), os.path.abspath(args[1])
    root = tempfile.mkdtemp(prefix="zyrscan-")
    passed = failed = 0
    try:
        only = [a.split("=", 1)[1] for a in sys.argv if a.startswith("--app=")]
        setups = [Setup(bin_dir, watch, app, root) for app in APPS
                  if not only or app.name in only]
        runs = plan(setups, full, mpi)
        workers = max(1, min(4, os.cpu_count() or 1))
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            futures = [pool.submit(s.case, bin_dir, watch, i, k, v, m) for s, i, k, v, m in runs]
            for f in futures:
                r = f.result()
                if r.ok:
                    passed += 1
                else:
                    failed += 1
                    print("FAIL %s: %s" % (r.what, r.detail))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
