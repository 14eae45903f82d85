#!/usr/bin/python3
"""Every output of every installed program whole or not at all: one table of
the programs that `cmake --install` puts in bin/ (read from the build's
install scripts, so that a new program joins by itself), each output of a
row run in these groups.

  kinds    every output (result, output table, description, a tool's
           outputs) as a FIFO (the reader gets the reference run's bytes, or
           nothing when the run fails), a character device (stays that
           device), a socket (refused: non-zero, a numbered message naming
           it), a symbolic link and a dangling one (the link stays, its
           target gets the reference run's bytes), a directory (refused,
           left empty); every installed program must have rows here or a
           stated reason
  kinds_mpi  the same for the MPI variants' results on 2 tasks
  sample   the results with a data sample under a full TMPDIR and on a
           full result file system: non-zero, the earlier result byte for
           byte; a run killed with SIGKILL at each of its steps leaves the
           earlier result and no stray in TMPDIR that a later run keeps

Usage: outputs_whole_check.py GROUP MPIEXEC. Needs ZYR_BIN_DIR,
ZYR_BUILD_DIR and ZYR_SOURCE_DIR. Runs as root (device nodes, tmpfs
mounts); elsewhere it skips (77). Every run is bounded; nothing is polled.
"""
import os
import re
import socket
import stat
import sys

SRC = os.environ["ZYR_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SRC, "tests", "writeskeep"))
import writes_keep_check as wk  # noqa: E402
from zyrprocs import read_to_end, stamped  # noqa: E402

fdc = wk.fdc
check = wk.check
BIN = os.environ["ZYR_BIN_DIR"]
BUILD = os.environ["ZYR_BUILD_DIR"]
raw, strays, SmallFs = wk.raw, wk.strays, wk.SmallFs

# Installed programs that write no file of a name their user gives, and why.
NO_OUTPUT = {
    "zyrsrvd": "the daemon: its files are the jobs' (their programs are rows)",
    "zyrsrvdnt": "the daemon without end of its own, as zyrsrvd",
    "tmrun": "the MPI launcher: its tasks' programs are rows",
    "tmend": "ends a cut-off host's launcher daemon: it writes no file",
    "zyrmbload": "writes a mining base through the object model's file classes",
    "zyrmbclear": "removes mining bases on a server",
    "zyrmbwipe": "removes mining-base files",
    "zyrCheckResult": "reads only: tells whether a result is present",
    "zyrdbparts": "its one output is its parameter file, read first and also its message "
                  "file: its rows are tools_dbparts_kinds",
    "zyrseqrun": "runs the programs of a sequence (rows of their own)",
    "zyrrunner": "its -result export goes through the object model's copy",
    "zyrerrgather": "an MPI job whose outputs are also its inputs (task 0's own files): its "
                    "rows are tools_errgather_err_kinds",
    "zyrfilesplit": "an MPI job whose outputs are each task's partition: its rows are "
                    "tools_filesplit_kinds",
    "zyrrbfp": "applies only: its output table's task files are the no_silent_loss_write_mpi "
               "rows",
    "zyrsort": "its sorted copies are scratch files a child sort writes; one that is no "
               "plain file is refused before the run (its unit test)",
}


def installed_programs():
    """The names of what the install puts in bin/ as programs."""
    names = set()
    pattern = re.compile(r'DESTINATION "\$\{CMAKE_INSTALL_PREFIX\}/bin" TYPE '
                         r'(?:EXECUTABLE|PROGRAM) FILES ((?:"[^"]+" ?)+)')
    for root, dirs, files in os.walk(BUILD):
        dirs[:] = [d for d in dirs if d not in ("CMakeFiles", "Testing")]
        if "cmake_install.cmake" in files:
            for m in pattern.finditer(open(os.path.join(root, "cmake_install.cmake")).read()):
                names.update(os.path.basename(f) for f in re.findall(r'"([^"]+)"', m.group(1)))
    return names


# --- the tools' rows -----------------------------------------------------------
# A tool row's maker gives, for paths of its outputs, the command, the
# message file (None: stderr) and whether its messages carry numbers.

def csv_tool(outputs, work):
    data = os.path.join(work, "in.csv")
    if not os.path.exists(data):
        with open(data, "w") as f:
            f.write("name,size\n" + "".join("r%d,%d\n" % (k, k * 7) for k in range(40)))
    return [os.path.join(BIN, "zyrcsv"), data, outputs["data"], outputs["description"]], None


def copy_tool(outputs, work):
    data = os.path.join(work, "source")
    if not os.path.exists(data):
        with open(data, "w") as f:
            f.write("a copied file\n" * 50)
    return [os.path.join(BIN, "zyrfilecopy"), data, outputs["copy"]], None


def probe_tool(program):
    def make(outputs, work):
        data = os.path.join(work, "probe.dat")
        if not os.path.exists(data):
            with open(data, "w") as f:
                f.write("abcdefgh\n" * 30)
            with open(data + ".I0", "w") as f:
                f.write("abcdefgh\n")
        return [os.path.join(BIN, program), data, outputs["result"]] + \
            (["0"] if program == "zyrfileparts" else []), None
    return make


TOOLS = [
    ("zyrcsv", ("data", "description"), csv_tool),
    ("zyrfilecopy", ("copy",), copy_tool),
    ("zyrfileparts", ("result",), probe_tool("zyrfileparts")),
    ("zyrreclen", ("result",), probe_tool("zyrreclen")),
]
# Probes that the daemon starts in a user's directory: a link planted in
# their result's place is refused, not followed.
REFUSE_LINKS = ("zyrfileparts", "zyrreclen")


def program_cases(tmp):
    """(label, program, [output names], maker(paths, work) -> (cmd, msgs),
    numbered, follows links) of every row."""
    trained = fdc.train_all(tmp)
    cases = []
    for r in wk.result_rows() + [x for x in fdc.ROWS if "output" in x["writes"]
                                 and "result" not in x["writes"]]:
        def make(paths, work, r=r):
            res = paths.get("result", os.path.join(work, "r.res"))
            cmd, msgs, out = r["make"](r, work, res, work, trained)
            par = [a for a in cmd if a.endswith(".par")]
            if "output" in paths and out:
                # The output table and its description where the case wants them.
                text = open(par[0]).read()
                desc = wk.description_of(par[0])
                text = text.replace(desc, paths.get("description", desc))
                text = text.replace("\n" + out, "\n" + paths["output"])
                with open(par[0], "w") as f:
                    f.write(text)
            return cmd, msgs
        outputs = [w for w in ("result",) if "result" in r["writes"]]
        if "output" in r["writes"] and r["needs"]:
            outputs += ["output", "description"]
        cases.append((r["name"], r["program"], outputs, make, r["numbered"], True))
    for program, outputs, make in TOOLS:
        cases.append((program, program, list(outputs), make, program == "zyrcsv",
                      program not in REFUSE_LINKS))
    return cases


def unix_socket(path):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(path)
    return s


def said(proc, msgs):
    return wk.text_of(proc, msgs)


def kind_case(label, kind, make, work, names, which, good, numbered, follows):
    """One run with output `which` made a `kind`; the other outputs plain."""
    paths = {n: os.path.join(work, "o_" + n) for n in names}
    for n in names:
        if os.path.lexists(paths[n]):
            os.remove(paths[n])
    target = paths[which]
    aside = os.path.join(work, "aside")
    if os.path.lexists(aside):
        os.remove(aside)
    keep = None
    reader = None
    if kind == "FIFO":
        os.mkfifo(target)
        reader = wk.FifoReader(target)
    elif kind == "device":
        os.mknod(target, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
    elif kind == "socket":
        keep = unix_socket(target)
    elif kind == "link":
        with open(aside, "wb") as f:
            f.write(b"an earlier file\n")
        os.symlink("aside", target)
    elif kind == "dangling link":
        os.symlink("aside", target)
    elif kind == "directory":
        os.mkdir(target)
    cmd, msgs = make(paths, work)
    p = wk.run(cmd, cwd=work)
    text = said(p, msgs)
    lines = fdc.numbered_lines(text) if numbered else [l for l in text.split("\n") if l]
    st = os.lstat(target)
    name = "%s, %s a %s" % (label, which, kind)
    if kind == "FIFO":
        ended = reader.end()
        check("%s: the reader ends, still a FIFO" % name, ended and stat.S_ISFIFO(st.st_mode))
        check("%s: the reader got the whole output (exit %d, %d of %d bytes)"
              % (name, p.returncode, len(reader.data), len(good)),
              stamped(reader.data) == stamped(good) if p.returncode == 0 else
              stamped(reader.data) in (b"", stamped(good)),
              text[-400:])
    elif kind == "device":
        check("%s: still that device (exit %d)" % (name, p.returncode),
              stat.S_ISCHR(st.st_mode) and st.st_rdev == os.makedev(1, 3)
              and (p.returncode == 0 or lines != []), text[-400:])
    elif kind in ("socket", "directory"):
        keep and keep.close()
        kept = stat.S_ISSOCK(st.st_mode) if kind == "socket" else \
            stat.S_ISDIR(st.st_mode) and os.listdir(target) == []
        check("%s: refused, a message naming it (exit %d)" % (name, p.returncode),
              p.returncode not in (0, -999) and [m for m in lines if target in m] != [],
              text[-400:])
        check("%s: left as it was" % name, kept)
    elif follows:
        got = raw(aside)
        check("%s: the link kept, its target written (exit %d, %s of %d bytes)"
              % (name, p.returncode, got and len(got), len(good)),
              p.returncode == 0 and stat.S_ISLNK(st.st_mode) and stamped(got) == stamped(good),
              text[-400:])
    else:
        check("%s: refused, the link and its target as they were (exit %d)"
              % (name, p.returncode),
              p.returncode not in (0, -999) and stat.S_ISLNK(st.st_mode) and
              raw(aside) == (b"an earlier file\n" if kind == "link" else None), text[-400:])
    left = [s for n in names for s in strays(work, "o_" + n)] + strays(work, "aside")
    check("%s: nothing left beside it" % name, left == [], left)
    if kind == "directory" and os.path.isdir(target):
        os.rmdir(target)


KINDS = ("FIFO", "device", "socket", "link", "dangling link", "directory")


def run_kinds(cases, tmp):
    for label, program, names, make, numbered, follows in cases:
        work = os.path.join(tmp, label.replace(" ", "_"))
        os.makedirs(work, exist_ok=True)
        paths = {n: os.path.join(work, "o_" + n) for n in names}
        cmd, msgs = make(paths, work)
        p = wk.run(cmd, cwd=work)
        goods = {n: raw(paths[n]) for n in names}
        if not check("%s: the reference run (%d) writes %s" % (label, p.returncode,
                                                               ", ".join(names)),
                     p.returncode == 0 and all(g is not None for g in goods.values()),
                     said(p, msgs)[-400:]):
            continue
        for which in names:
            for kind in KINDS:
                kind_case(label, kind, make, work, names, which, goods[which], numbered, follows)


def last_message_file(par):
    for line in open(par).read().split("\n"):
        if line.startswith("last-message-file "):
            return line.split(" ", 1)[1]
    return None


def names_cases(tmp):
    """Each result row with a result name of the longest lengths the system
    takes, and its last-message file a symbolic link."""
    trained = fdc.train_all(os.path.join(tmp, "names"))
    for r in wk.result_rows():
        work = os.path.join(tmp, "names", r["name"].replace(" ", "_"))
        os.makedirs(work, exist_ok=True)
        for length in (242, 255):
            res = os.path.join(work, "r" * length)
            cmd, msgs, _ = r["make"](r, work, res, work, trained)
            p = wk.run(cmd, cwd=work)
            left = strays(work, "r" * length)
            check("%s, a result name of %d characters: written (%d), nothing beside it"
                  % (r["name"], length, p.returncode),
                  p.returncode == 0 and raw(res) and left == [], said(p, msgs)[-400:])
            os.remove(res) if os.path.exists(res) else None
        cmd, msgs, _ = r["make"](r, work, os.path.join(work, "r.res"), work, trained)
        par = [a for a in cmd if a.endswith(".par")]
        last = last_message_file(par[0]) if par else None
        if last is None:
            continue
        last = os.path.join(work, last)
        target = os.path.join(work, "last.target")
        with open(target, "w") as f:
            f.write("an earlier run's last message\n")
        if os.path.lexists(last):
            os.remove(last)
        os.symlink("last.target", last)
        p = wk.run(cmd, cwd=work)
        check("%s, last-message file a link: the link kept, its target replaced (%d)"
              % (r["name"], p.returncode),
              os.path.islink(last) and raw(target) != b"an earlier run's last message\n",
              said(p, msgs)[-400:])


def group_kinds(tmp, mpiexec):
    names_cases(tmp)
    cases = program_cases(tmp)
    covered = {c[1] for c in cases}
    mpi = {r["program"] if r["program"].endswith("p") else r["program"] + "p"
           for r in wk.mpi_rows(mpiexec)}
    missing = sorted(installed_programs() - covered - mpi - set(NO_OUTPUT))
    check("every installed program has rows or a reason", missing == [], missing)
    run_kinds(cases, tmp)
    return 0


def group_kinds_mpi(tmp, mpiexec):
    os.environ.update(fdc.MPI_ENV)
    trained = fdc.train_all(tmp)
    cases = []
    for r in wk.mpi_rows(mpiexec):
        def make(paths, work, r=r):
            cmd, msgs, out = r["make"](r, work, paths["result"], work, trained)
            return cmd, msgs
        cases.append((r["name"], r["program"], ["result"], make, r["numbered"], True))
    # FIFO and device: the special_mpi group.
    global KINDS
    KINDS = ("socket", "link", "dangling link", "directory")
    run_kinds(cases, tmp)
    return 0


# --- the true cause of a refusal ------------------------------------------------

def group_careful(tmp, mpiexec):
    """A result path that is a socket: the message names the path and what it
    is, never its directory. The tree's unpruned-tree temporary under a
    file-size limit: 8527 with the system's reason and the temporary's path."""
    trained = fdc.train_all(tmp)
    rows = [r for r in wk.result_rows() if r["program"] in ("zyrtree", "zyrassoc")]
    for r in rows:
        work = os.path.join(tmp, r["name"].replace(" ", "_"))
        os.makedirs(work)
        res = os.path.join(work, "r.sock")
        keep = unix_socket(res)
        cmd, msgs, _ = r["make"](r, work, res, work, trained)
        p = wk.run(cmd, cwd=work)
        keep.close()
        lines = fdc.numbered_lines(said(p, msgs))
        label = "%s, result a socket" % r["name"]
        check("%s: non-zero (%d)" % (label, p.returncode), p.returncode not in (0, -999))
        check("%s: 2258 names it, no directory blamed" % label,
              [m for m in lines if m.startswith("2258 ") and res in m] != [] and
              [m for m in lines if "refuses a new file" in m] == [], lines)
    work = os.path.join(tmp, "tree_limit")
    os.makedirs(work)
    res = os.path.join(work, "r.res")
    cmd, msgs, _ = wk.tree_train(None, work, res, work, {}, "credit_g")
    p = wk.run(cmd, cwd=work)
    text = (raw(res) or b"").decode(errors="replace")
    start = text.find("ZYRSLIQLABEL___ unpruned.tree")
    end = text.find("ZYRSLIQLABEL___  pruned.tree")
    if not check("zyrtree: the reference run holds the unpruned tree (%d)" % p.returncode,
                 p.returncode == 0 and 0 <= start < end):
        return 0
    scratch = os.path.join(tmp, "scratch")
    os.makedirs(scratch)
    p = wk.run(cmd, cwd=work, env=dict(os.environ, TMPDIR=scratch),
               preexec=wk.limited(max((end - start) // 2, 1)))
    lines = fdc.numbered_lines(said(p, msgs))
    reason = [m for m in lines if m.startswith("8527 ") and "File too large" in m and
              scratch in m]
    check("zyrtree under a file-size limit: non-zero (%d)" % p.returncode,
          p.returncode not in (0, -999))
    check("zyrtree under a file-size limit: 8527 names the temporary and the reason",
          reason != [], lines)
    return 0


# --- results with a data sample ------------------------------------------------

def sample_rows():
    return [r for r in fdc.ROWS if r["name"] in ("zyrdesc", "zyrdclus train")]


def group_sample(tmp, mpiexec):
    trained = fdc.train_all(tmp)
    fs = SmallFs(os.path.join(tmp, "small"))
    if not fs.mounted:
        return 77
    scratch = os.path.join(tmp, "scratch")
    os.makedirs(scratch)
    try:
        for r in sample_rows():
            work = os.path.join(tmp, r["name"].replace(" ", "_"))
            os.makedirs(work)
            res = os.path.join(work, "r.res")
            cmd, msgs, out = r["make"](r, work, res, work, trained)
            p = wk.run(cmd, cwd=work)
            good = raw(res)
            if not check("%s: the reference run (%d)" % (r["name"], p.returncode),
                         p.returncode == 0 and good and b"ZYR-DATA-SAMPLE-RESULT" in good,
                         said(p, msgs)[-400:]):
                continue
            # TMPDIR full, then the result's own file system full.
            for where in ("TMPDIR", "result file system"):
                target = os.path.join(fs.path, "r.res") if where != "TMPDIR" else res
                cmd, msgs, out = r["make"](r, work, target, work, trained)
                earlier = fdc.earlier(target)
                fs.fill(0)
                env = dict(os.environ, TMPDIR=fs.path if where == "TMPDIR" else scratch)
                p = wk.run(cmd, cwd=work, env=env)
                label = "%s, %s full" % (r["name"], where)
                check("%s: non-zero (%d)" % (label, p.returncode), p.returncode not in (0, -999),
                      said(p, msgs)[-400:])
                check("%s: the earlier result byte for byte" % label, raw(target) == earlier,
                      (raw(target) or b"")[:80])
                fs.empty()
            killed_cases(r, work, trained, scratch, good)
            # The data sample's temporary of a killed run goes with the next run.
            cmd, msgs, out = r["make"](r, work, res, work, trained)
            stray = os.path.join(scratch, "ZYRdsp%d-aB3xYz%s" % (dead_pid(),
                                                                 host_suffix()))
            with open(stray, "w") as f:
                f.write("a killed run's sample records\n")
            os.utime(stray, (1, 1))
            p = wk.run(cmd, cwd=work, env=dict(os.environ, TMPDIR=scratch))
            check("%s: a killed run's temporary in TMPDIR removed (%d)" % (r["name"],
                                                                          p.returncode),
                  p.returncode == 0 and not os.path.exists(stray) and raw(res) == good,
                  os.listdir(scratch))
    finally:
        fs.close()
    return 0


def killed_cases(r, work, trained, scratch, good):
    """SIGKILL while the run reads its data (its sample's records begun):
    the earlier result byte for byte, and the next run in the same TMPDIR
    removes what the killed one left there. SIGKILL once the run opens its
    result, a FIFO, to write it: the reader gets nothing or the whole
    result."""
    import signal
    import subprocess
    import threading
    env = dict(os.environ, TMPDIR=scratch)
    env.pop("ZYR_DEBUG", None)
    res = os.path.join(work, "k.res")
    cmd, msgs, out = r["make"](r, work, res, work, trained)
    par = [a for a in cmd if a.endswith(".par")][0]
    fifo = os.path.join(work, "data.fifo")
    if os.path.lexists(fifo):
        os.remove(fifo)
    os.mkfifo(fifo)
    data = fdc.piped(par, fifo)
    rows = data * (1 + (1 << 20) // len(data))
    earlier = fdc.earlier(res)
    before = set(os.listdir(scratch))
    proc = subprocess.Popen(cmd, cwd=work, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    killed = False
    try:
        with fdc.Alarm():
            fd = os.open(fifo, os.O_WRONLY)
        # More than the pipe holds: once written, the run has read records.
        os.write(fd, rows[:len(rows) // 2])
        os.killpg(proc.pid, signal.SIGKILL)
        killed = True
        os.close(fd)
    except (OSError, TimeoutError):
        pass
    proc.communicate(timeout=wk.BOUND)
    label = "%s killed while reading its data" % r["name"]
    check("%s: killed" % label, killed)
    check("%s: the earlier result byte for byte" % label, raw(res) == earlier)
    strays_left = sorted(set(os.listdir(scratch)) - before)
    cmd, msgs, out = r["make"](r, work, res, work, trained)
    p = wk.run(cmd, cwd=work, env=env)
    left = sorted(set(os.listdir(scratch)) - before)
    check("%s: the next run (%d) removes its temporaries %s" % (label, p.returncode,
                                                               strays_left),
          p.returncode == 0 and left == [], left)

    os.remove(res)
    os.mkfifo(res)
    got = {}

    def read():
        fd = os.open(res, os.O_RDONLY)
        got["opened"] = True
        os.killpg(proc.pid, signal.SIGKILL)
        got["data"] = read_to_end(fd)

    proc = subprocess.Popen(cmd, cwd=work, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    proc.communicate(timeout=wk.BOUND)
    if not got.get("opened"):
        # The run ended without opening its result: the reader is freed.
        try:
            os.close(os.open(res, os.O_WRONLY | os.O_NONBLOCK))
        except OSError:
            pass
    reader.join(wk.BOUND)
    label = "%s killed as it opens its result, a FIFO" % r["name"]
    check("%s: the reader got nothing or the whole result (%d bytes)"
          % (label, len(got.get("data", b""))), got.get("data") in (b"", good))
    os.remove(res)


def dead_pid():
    pid = os.fork()
    if pid == 0:
        os._exit(0)
    os.waitpid(pid, 0)
    return pid


def host_suffix():
    import ctypes
    return ".%x" % (ctypes.CDLL(None).gethostid() & 0xffffffff)


def main():
    fdc.run_groups(globals(), "outputswhole-", "device nodes, tmpfs mounts")


if __name__ == "__main__":
    main()
