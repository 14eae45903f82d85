#!/usr/bin/python3
"""Every write keeps what was there: one table of the programs that write
results and output tables, each row run in these groups.

  special      a result path that is a FIFO (a reader of the test's own
               takes what comes) gets the whole result in place, or a
               numbered refusal; a character device that the test makes in
               its scratch directory stays that device (serial programs)
  special_mpi  the same for the MPI variants on 2 tasks
  stats_long   zyrstats, every method, with an over-long line in the middle
               of its data: non-zero, 2136, the earlier result byte for byte
  tables       a refused, a killed and a full-disk application run of each
               application program: the earlier output table and its
               description byte for byte
  tree_limit   zyrtree and zyrtreep (2 tasks) under a file-size limit below
               the unpruned tree: non-zero with a numbered cause, the
               earlier result byte for byte
  sizes        huge bucket counts, record lengths and field widths: a
               numbered refusal within the bound, under a watcher that
               refuses any single allocation over 256 MiB

Usage: writes_keep_check.py GROUP MPIEXEC [WATCHER]. Needs ZYR_BIN_DIR,
ZYR_BUILD_DIR and ZYR_SOURCE_DIR. Runs as root (device nodes, tmpfs
mounts); elsewhere it skips (77). Every run is bounded; nothing is polled.
"""
import os
import resource
import signal
import stat
import subprocess
import sys
import threading

SRC = os.environ["ZYR_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SRC, "tests", "support"))
sys.path.insert(0, os.path.join(SRC, "tests", "noloss"))
sys.path.insert(0, os.path.join(SRC, "tests", "stats"))
import full_disk_check as fdc  # noqa: E402
from zyrcheck import Check  # noqa: E402
from zyrprocs import SmallFs, raw, read_to_end, stamped, strays, under_size_limit  # noqa: E402

BIN = os.environ["ZYR_BIN_DIR"]
BOUND = 120
check = Check()
fdc.check = check

_tree = {"__file__": os.path.join(SRC, "tests", "tree", "tree_growth_check.py")}
with open(_tree["__file__"]) as f:
    exec(compile(f.read().rsplit("\nmain()", 1)[0], _tree["__file__"], "exec"), _tree)


def run(cmd, cwd=None, env=None, preexec=None, timeout=BOUND):
    return fdc.run(cmd, env=env, preexec=preexec, cwd=cwd, timeout=timeout)


def text_of(proc, msgs):
    text = open(msgs, errors="replace").read() if msgs and os.path.exists(msgs) else ""
    return text + proc.stderr.decode(errors="replace")


def numbers(proc, msgs):
    return [m.split(" ", 1)[0].lstrip("EW") for m in fdc.numbered_lines(text_of(proc, msgs))]


# --- the tree rows ------------------------------------------------------------

def tree_train(row, work, result, out_dir, trained, case="iris"):
    par = _tree["par"](work, "t", case)
    fdc.edit_key(par, "result-file", result)
    return [os.path.join(BIN, "zyrtree"), "-par", par], os.path.join(work, "t.err"), None


def treep_train(mpiexec, case="iris", limit=None):
    """zyrtreep on 2 tasks; with a limit, each task runs under that
    file-size limit (set in the task, so that the launcher starts)."""
    def make(row, work, result, out_dir, trained):
        rows = open(_tree["fixture"](work, case + ".dat")).read().splitlines(True)
        data = os.path.join(work, case + "p.dat")
        for k in (0, 1):
            with open(data + ".I%d" % k, "w") as f:
                f.writelines(rows[k::2])
        par = _tree["par"](work, "t", case, data=data)
        fdc.edit_key(par, "result-file", result)
        task = [os.path.join(BIN, "zyrtreep"), "-par", par, "-paraQuiet"]
        if limit is not None:
            task = under_size_limit(task, limit)
        return [mpiexec, "-n", "2"] + task, os.path.join(work, "t.err"), None
    return make


def assocp_seq(mpiexec):
    """zyrassocp on 2 tasks over the sequences of the serial row, each
    customer's transactions in one task's part."""
    def make(row, work, result, out_dir, trained):
        fdc.assoc_seq(row, work, result, out_dir, trained)
        tools = os.path.join(os.environ["ZYR_BUILD_DIR"], "tests")
        base = os.path.join(work, "c.data")
        rows = [l for l in open(os.path.join(work, "c.txt")).read().splitlines(True) if l.split()]
        for k in (0, 1):
            txt = os.path.join(work, "c%d.txt" % k)
            with open(txt, "w") as f:
                f.writelines(l for l in rows if int(l.split()[0]) % 2 == k)
            run([os.path.join(tools, "zyrassoc_fixture"), "data", txt, base + ".I%d" % k])
        return [mpiexec, "-n", "2", os.path.join(BIN, "zyrassocp"), "-data", base, "-seq",
                "-supcnt", "40", "-out", result], None, None
    return make


def result_rows():
    rows = [r for r in fdc.ROWS if "result" in r["writes"]]
    return rows + [fdc.row("zyrtree train", "zyrtree", ("result",), tree_train)]


def mpi_rows(mpiexec):
    rows = []
    for r in fdc.ROWS:
        if r["name"] in fdc.MPI_ROWS and "result" in r["writes"]:
            m = dict(r)
            m["name"] = r["name"] + " on 2 tasks"
            m["make"] = fdc.on_two_tasks(r, mpiexec)
            rows.append(m)
    rows.append(fdc.row("zyrtreep train on 2 tasks", "zyrtreep", ("result",),
                        treep_train(mpiexec)))
    rows.append(fdc.row("zyrassocp -seq on 2 tasks", "zyrassocp", ("result",),
                        assocp_seq(mpiexec)))
    return rows


# --- special files (FIFO, device) ---------------------------------------------

class FifoReader:
    """Reads each opening of the FIFO by a writer until one brings data
    (a writer that only probes the path brings none)."""

    def __init__(self, path):
        self.path, self.data, self.stop = path, b"", False
        # Keeps the FIFO itself at hand, also when a writer replaced its name.
        self.keep = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        while not self.stop:
            data = read_to_end(os.open(self.path, os.O_RDONLY))
            if data:
                self.data = data
                return

    def end(self):
        self.stop = True
        if self.thread.is_alive():
            try:
                # Frees a reader that waits for a writer.
                os.close(os.open("/proc/self/fd/%d" % self.keep, os.O_WRONLY | os.O_NONBLOCK))
            except OSError:
                pass
        self.thread.join(BOUND)
        os.close(self.keep)
        return not self.thread.is_alive()


def special_rows(rows, tmp):
    """Each row: a reference run, then its result path as a FIFO and as a
    character device of the test's own."""
    trained = fdc.train_all(tmp)
    for r in rows:
        work = os.path.join(tmp, r["name"].replace(" ", "_"))
        os.makedirs(work)
        res = os.path.join(work, "r.res")
        cmd, msgs, _ = r["make"](r, work, res, work, trained)
        p = run(cmd, cwd=work)
        good = raw(res)
        if not check("%s: the reference run (%d)" % (r["name"], p.returncode),
                     p.returncode == 0 and good, text_of(p, msgs)[-600:]):
            continue
        os.remove(res)
        os.mkfifo(res)
        reader = FifoReader(res)
        p = run(cmd, cwd=work)
        ended = reader.end()
        label = "%s, result a FIFO" % r["name"]
        check("%s: the reader ends" % label, ended)
        check("%s: still a FIFO" % label, stat.S_ISFIFO(os.lstat(res).st_mode))
        if p.returncode == 0:
            check("%s: the reader got the whole result (%d of %d bytes)"
                  % (label, len(reader.data), len(good)), stamped(reader.data) == stamped(good))
        else:
            said = fdc.numbered_lines(text_of(p, msgs)) if r["numbered"] else \
                text_of(p, msgs).split("\n")
            check("%s: a numbered refusal (%d)" % (label, p.returncode),
                  p.returncode != -999 and said != [], text_of(p, msgs)[-600:])
        check("%s: nothing left beside it" % label, strays(work, "r.res") == [],
              strays(work, "r.res"))
        os.remove(res)
        # The null device's numbers, in a node of the test's own.
        os.mknod(res, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        p = run(cmd, cwd=work)
        label = "%s, result a character device" % r["name"]
        st = os.lstat(res)
        check("%s: still that device" % label,
              stat.S_ISCHR(st.st_mode) and st.st_rdev == os.makedev(1, 3))
        check("%s: written (%d) or refused with a number" % (label, p.returncode),
              p.returncode == 0 or (p.returncode != -999 and
                                    fdc.numbered_lines(text_of(p, msgs)) != []),
              text_of(p, msgs)[-600:])
        check("%s: nothing left beside it" % label, strays(work, "r.res") == [],
              strays(work, "r.res"))
        os.remove(res)


def special_outputs(tmp):
    """An application's output table, then its description, a FIFO: the
    reader gets what the reference run wrote."""
    trained = fdc.train_all(tmp)
    for r in [x for x in fdc.ROWS if x["needs"] and "output" in x["writes"]]:
        work = os.path.join(tmp, r["name"].replace(" ", "_") + "_out")
        os.makedirs(work)
        cmd, msgs, out = r["make"](r, work, os.path.join(work, "r.res"), work, trained)
        desc = description_of([a for a in cmd if a.endswith(".par")][0])
        p = run(cmd, cwd=work)
        goods = {"table": raw(out), "description": raw(desc)}
        if not check("%s: the reference run (%d)" % (r["name"], p.returncode),
                     p.returncode == 0 and all(goods.values()), text_of(p, msgs)[-600:]):
            continue
        for what, path in (("table", out), ("description", desc)):
            os.remove(path)
            os.mkfifo(path)
            reader = FifoReader(path)
            p = run(cmd, cwd=work)
            ended = reader.end()
            label = "%s, output %s a FIFO" % (r["name"], what)
            check("%s: exit 0, the reader ends (%d)" % (label, p.returncode),
                  p.returncode == 0 and ended, text_of(p, msgs)[-600:])
            check("%s: still a FIFO" % label, stat.S_ISFIFO(os.lstat(path).st_mode))
            check("%s: the reader got it whole (%d of %d bytes)"
                  % (label, len(reader.data), len(goods[what])), reader.data == goods[what])
            os.remove(path)
            with open(path, "wb") as f:
                f.write(goods[what])


def group_special(tmp, mpiexec):
    special_rows(result_rows(), tmp)
    special_outputs(os.path.join(tmp, "outputs"))
    return 0


def group_special_mpi(tmp, mpiexec):
    os.environ.update(fdc.MPI_ENV)
    special_rows(mpi_rows(mpiexec), tmp)
    return 0


# --- zyrstats with an over-long line -----------------------------------------

def stats_methods():
    import spine_check as sc
    import curves_check as cc
    import regression_check as rc
    rows = sc.load_rows("mtcars.dat")
    air = sc.load_rows("airpassengers.dat")[:36]
    fa = ["mpg", "disp", "hp", "drat", "wt", "qsec"]
    return [
        (1, "factor analysis", "mtcars.dat", rows, sc.COLUMNS["mtcars.dat"],
         sc.fa_part(fa, result="r.cf")),
        (2, "principal components", "mtcars.dat", rows, sc.COLUMNS["mtcars.dat"],
         sc.pca_part(["mpg", "disp", "hp", "wt"], result="r.cf")),
        (5, "linear regression", "mtcars.dat", rows, sc.COLUMNS["mtcars.dat"],
         rc.lr_part(["mpg", "disp", "hp", "wt"], result="r.cf")),
        (6, "curve fit", "airpassengers.dat", air, ["Passengers"],
         cc.curve_part("Passengers", curve_type=1, forecast=0, result="r.cf")),
    ]


def group_stats_long(tmp, mpiexec):
    import spine_check as sc
    for method, name, file, rows, columns, part in stats_methods():
        work = os.path.join(tmp, "m%d" % method)
        os.makedirs(work)
        data = sc.write_data(work, file, rows)
        par = sc.parameter_file(work, part, sc.data_source(data, columns), name="run")
        cmd = [os.path.join(BIN, "zyrstats"), par, str(method)]
        msgs = os.path.join(work, "run.err")
        p = run(cmd, cwd=work)
        res = os.path.join(work, "r.cf")
        good = raw(res)
        if not check("zyrstats %s: the reference run (%d)" % (name, p.returncode),
                     p.returncode == 0 and good, text_of(p, msgs)[-600:]):
            continue
        lines = open(data).read().splitlines(True)
        middle = len(lines) // 2
        lines[middle] = lines[middle].rstrip("\n") + "x" * 40 + "\n"
        with open(data, "w") as f:
            f.writelines(lines)
        os.remove(msgs)
        p = run(cmd, cwd=work)
        label = "zyrstats %s, line %d over-long" % (name, middle + 1)
        check("%s: non-zero (%d)" % (label, p.returncode), p.returncode not in (0, -999))
        check("%s: 2136" % label, "2136" in numbers(p, msgs), text_of(p, msgs)[-600:])
        check("%s: the earlier result byte for byte" % label, raw(res) == good)
        check("%s: no temporary beside it" % label, strays(work, "r.cf") == [])
    return 0


# --- output tables and their descriptions --------------------------------------

def apply_rows():
    return [r for r in fdc.ROWS if r["needs"] and "output" in r["writes"]]


def description_of(par):
    lines = open(par).read().split("\n")
    for line in lines:
        if line.startswith("output-parameter-file "):
            return line.split(" ", 1)[1]
    return None


def both(out, desc):
    return [raw(out), raw(desc)]


def group_tables(tmp, mpiexec):
    trained = fdc.train_all(tmp)
    fs = SmallFs(os.path.join(tmp, "small"))
    if not fs.mounted:
        return 77
    try:
        for r in apply_rows():
            base = os.path.join(tmp, r["name"].replace(" ", "_"))
            # Refused: the model the application reads is missing.
            work = os.path.join(base, "refused")
            os.makedirs(work)
            missing = dict(trained)
            missing[r["needs"]] = os.path.join(work, "no-such-model.res")
            cmd, msgs, out = r["make"](r, work, os.path.join(work, "r.res"), work, missing)
            par = [a for a in cmd if a.endswith(".par")][0]
            desc = description_of(par)
            goods = [fdc.earlier(out), fdc.earlier(desc)]
            p = run(cmd, cwd=work)
            label = "%s, refused (no model)" % r["name"]
            check("%s: non-zero (%d)" % (label, p.returncode), p.returncode not in (0, -999))
            check("%s: table and description byte for byte" % label, both(out, desc) == goods)
            # Killed while it writes its table (the rows whose table is large
            # enough to be caught while it is written).
            work = os.path.join(base, "killed")
            os.makedirs(work)
            cmd, msgs, out = r["make"](r, work, os.path.join(work, "r.res"), work, trained)
            par = [a for a in cmd if a.endswith(".par")][0]
            desc = description_of(par)
            fifo = os.path.join(work, "in.fifo")
            os.mkfifo(fifo)
            data = fdc.piped(par, fifo)
            goods = [fdc.earlier(out), fdc.earlier(desc)]
            rows = data * (1 + (2 << 20) // len(data))
            if "kill" in r:
                fdc.killed_case("%s, killed" % r["name"], cmd, work, fifo, rows, out)
                check("%s, killed: the description byte for byte" % r["name"],
                      raw(desc) == goods[1])
            # The table and its description on a full file system.
            for free in (4096, 0):
                work = os.path.join(base, "full%d" % free)
                os.makedirs(work)
                cmd, msgs, out = r["make"](r, work, os.path.join(work, "r.res"), fs.path,
                                           trained)
                desc = description_of([a for a in cmd if a.endswith(".par")][0])
                goods = [fdc.earlier(out), fdc.earlier(desc)]
                fs.fill(free)
                p = run(cmd, cwd=work)
                label = "%s, full disk (%d bytes free)" % (r["name"], free)
                check("%s: non-zero (%d)" % (label, p.returncode), p.returncode not in (0, -999))
                check("%s: table and description byte for byte" % label,
                      both(out, desc) == goods, [len(x or b"") for x in both(out, desc)])
                fs.empty()
    finally:
        fs.close()
    return 0


# --- the tree's unpruned tree under a file-size limit --------------------------

def limited(size):
    def pre():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return pre


def group_tree_limit(tmp, mpiexec):
    os.environ.update(fdc.MPI_ENV)
    # Shared-memory segments would meet the limit before the tree does.
    os.environ["OMPI_MCA_btl"] = "self,tcp"
    case = "credit_g"
    for name in ("zyrtree", "zyrtreep on 2 tasks"):
        work = os.path.join(tmp, name.split()[0])
        os.makedirs(work)
        res = os.path.join(work, "r.res")
        serial = name == "zyrtree"
        if serial:
            cmd, msgs, _ = tree_train(None, work, res, work, {}, case)
        else:
            cmd, msgs, _ = treep_train(mpiexec, case)(None, work, res, work, {})
        p = run(cmd, cwd=work)
        good = raw(res)
        if not check("%s: the reference run (%d)" % (name, p.returncode),
                     p.returncode == 0 and good, text_of(p, msgs)[-600:]):
            continue
        text = good.decode(errors="replace")
        start = text.find("ZYRSLIQLABEL___ unpruned.tree")
        end = text.find("ZYRSLIQLABEL___  pruned.tree")
        check("%s: the result holds the unpruned tree" % name, 0 <= start < end)
        # Below the unpruned tree, above what the run writes before it.
        limit = max((end - start) // 2, 1)
        for f in os.listdir(work):
            if f.startswith("t.err") or f.startswith("t.lst"):
                os.remove(os.path.join(work, f))
        if serial:
            p = run(cmd, cwd=work, preexec=limited(limit))
        else:
            cmd, msgs, _ = treep_train(mpiexec, case, limit)(None, work, res, work, {})
            p = run(cmd, cwd=work)
        label = "%s under a file-size limit of %d bytes" % (name, limit)
        said = [m for m in fdc.numbered_lines("".join(
            open(os.path.join(work, f), errors="replace").read() for f in os.listdir(work)
            if f.startswith("t.err")) + p.stderr.decode(errors="replace"))
            if m.split(" ", 1)[0].lstrip("EW") in ("8527", "8528")]
        check("%s: non-zero (%d)" % (label, p.returncode), p.returncode not in (0, -999))
        check("%s: the numbered cause" % label, said != [], text_of(p, msgs)[-600:])
        check("%s: the earlier result byte for byte" % label, raw(res) == good)
    return 0


# --- sizes that no data can need -------------------------------------------------

def group_sizes(tmp, mpiexec):
    watcher = sys.argv[3]
    desc = [r for r in fdc.ROWS if r["name"] == "zyrdesc"][0]
    trained = {}
    cases = []

    def edited(label, change, keyword):
        work = os.path.join(tmp, "sizes%d" % len(cases))
        os.makedirs(work)
        cmd, msgs, out = desc["make"](desc, work, os.path.join(work, "r.res"), work, trained)
        par = [a for a in cmd if a.endswith(".par")][0]
        text = open(par).read()
        new = change(text)
        assert new != text, label
        with open(par, "w") as f:
            f.write(new)
        cases.append((label, cmd, msgs, work, keyword))

    def buckets(n):
        def change(text):
            lines = text.split("\n")
            k = [i for i, l in enumerate(lines) if l.startswith("cont single ")][0]
            lines[k] = " ".join(lines[k].split()[:5]) + " nb-buckets %d" % n
            return "\n".join(lines)
        return change

    def recllen(n):
        def change(text):
            lines = text.split("\n")
            k = [i for i, l in enumerate(lines) if l.startswith("recllen ")][0]
            lines[k] = "recllen %d" % n
            return "\n".join(lines)
        return change

    def two_ranges(n):
        def change(text):
            lines = recllen(n)(text).split("\n")
            k = [i for i, l in enumerate(lines) if l.startswith("cont single ")][0]
            w = lines[k].split()
            lines[k] = "%s single 2 1 %d 1 %d" % (w[0], n, n)
            return "\n".join(lines)
        return change

    top = 2 ** 63 - 1
    for n in (top, 10 ** 8, 2 ** 31):
        edited("nb-buckets %d" % n, buckets(n), "nb-buckets")
    for n in (top, 2 ** 40, 2 ** 28):
        edited("recllen %d" % n, recllen(n), "recllen")
    edited("a field of two ranges of %d bytes" % top, two_ranges(top), "recllen")
    edited("a field of two ranges of 40 MiB", two_ranges(40 << 20), "width of field")
    for label, cmd, msgs, work, keyword in cases:
        env = {"LD_PRELOAD": watcher, "ZYR_ALLOC_WATCH_LOG": os.path.join(work, "watch.log")}
        p = run(cmd, cwd=work, env=env, timeout=60)
        said = [m for m in fdc.numbered_lines(text_of(p, msgs)) if keyword in m]
        watched = raw(os.path.join(work, "watch.log")) or b""
        label = "zyrdesc, %s" % label
        check("%s: ends within the bound, non-zero (%d)" % (label, p.returncode),
              p.returncode not in (0, -999))
        check("%s: a numbered message names %s, value and bound" % (label, keyword),
              said != [], text_of(p, msgs)[-600:])
        check("%s: no allocation over 256 MiB asked" % label, watched == b"", watched[:300])
    return 0


def main():
    fdc.run_groups(globals(), "writeskeep-", "device nodes, tmpfs mounts")


if __name__ == "__main__":
    main()
