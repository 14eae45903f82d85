"""Helpers of the check scripts that catch a program while it writes: the
processes a launcher started, the temporaries a process holds, the files a
write left beside its target, a bounded run, a small file system to fill, and the drop
to the unprivileged user with a copy of a program it can run."""
import os
import re
import shutil
import signal
import subprocess
import sys

NOBODY = 65534


SIGNAL_REPORT = re.compile(r"\*\*\* Process received signal \*\*\*|ERROR: AddressSanitizer|"
                           r"runtime error:|exited on signal|terminated with signal")


def signal_report(cmd, returncode, err):
    """Prints, into the test's log, what a run that ended on a signal (its
    own, or a task's that the launcher names) says about it: the MPI
    library's report with its frames, a sanitizer's, the launcher's line."""
    text = err.decode(errors="replace") if isinstance(err, bytes) else (err or "")
    if not (returncode < 0 and returncode != -999 or 128 < returncode < 160 and returncode != 137
            or SIGNAL_REPORT.search(text)):
        return
    lines = text.splitlines()
    hits = [i for i, l in enumerate(lines) if SIGNAL_REPORT.search(l)]
    print("     (%s ended on a signal, %d)" % (" ".join(cmd)[:120], returncode))
    shown = set()
    for i in hits[:5]:
        for k in range(i, min(i + 30, len(lines))):
            if k not in shown:
                shown.add(k)
                print("     | " + lines[k])


def bounded_run(cmd, timeout, env=None, unset=(), preexec=None, cwd=None):
    """Runs cmd in a session of its own with ZYR_DEBUG and the names in
    unset left out of the environment and env added; a run past the
    bound is killed with its session and gives the exit code -999. A run
    that ends on a signal has its report printed (signal_report)."""
    e = dict(os.environ)
    e.pop("ZYR_DEBUG", None)
    for k in unset:
        e.pop(k, None)
    e.update(env or {})
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=e, cwd=cwd,
                            start_new_session=True, preexec_fn=preexec)
    try:
        out, err = proc.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        return subprocess.CompletedProcess(cmd, -999, out, err)
    signal_report(cmd, proc.returncode, err)
    return subprocess.CompletedProcess(cmd, proc.returncode, out, err)


def under_size_limit(task, size):
    """An MPI task's command line that runs task with a file-size limit of
    size bytes, SIGXFSZ ignored so that a write past it fails. The limit
    goes into the task: a launcher under it fails, or hangs, in its own
    shared-memory files."""
    return [sys.executable, "-c",
            "import os, resource, signal, sys\n"
            "signal.signal(signal.SIGXFSZ, signal.SIG_IGN)\n"
            "resource.setrlimit(resource.RLIMIT_FSIZE, (%d, %d))\n"
            "os.execv(sys.argv[1], sys.argv[1:])" % (size, size)] + list(task)


def raw(path):
    """The bytes of a file, None when there is none."""
    return open(path, "rb").read() if os.path.exists(path) else None


def read_to_end(fd):
    """The bytes read from fd until its end of file; fd is closed."""
    chunks = []
    while True:
        b = os.read(fd, 1 << 16)
        if not b:
            break
        chunks.append(b)
    os.close(fd)
    return b"".join(chunks)


def stamped(data):
    """The bytes without the generated code's time stamp, which moves with
    the second a run ends in."""
    if data is None:
        return None
    return re.sub(rb"\*\* Generated at :[^\n]*", b"", data)


def strays(d, name):
    """Files beside name in d that start with its name and a dot."""
    return sorted(f for f in os.listdir(d) if f.startswith(name + "."))


def as_nobody():
    """Drops to the user nobody (in a child, before exec)."""
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


def reachable(tmp, program, bin_dir, build_dir):
    """The program, its libraries and catalogue copied where any user can
    run them (the checkout may lie in a directory only its owner enters).
    Gives the copy's path and the environment of its run."""
    exec_dir = os.path.join(tmp, "exec")
    lib = os.path.join(exec_dir, "lib")
    if not os.path.isdir(lib):
        os.makedirs(lib)
        built = os.path.join(build_dir, "lib")
        for name in os.listdir(built):
            if ".so" in name:
                shutil.copy(os.path.join(built, name), lib)
        shutil.copy(os.path.join(bin_dir, "zyr.cat"), exec_dir)
    shutil.copy(os.path.join(bin_dir, program), exec_dir)
    for root, dirs, files in os.walk(exec_dir):
        for name in dirs + files:
            os.chmod(os.path.join(root, name), 0o755)
    os.chmod(exec_dir, 0o755)
    return os.path.join(exec_dir, program), {"ZYR_BIN_DIR": exec_dir, "LD_LIBRARY_PATH": lib}


def task_pids(launcher):
    """The processes the launcher started (its children, at any depth)."""
    out, todo = [], [launcher]
    while todo:
        p = todo.pop()
        for t in os.listdir("/proc/%d/task" % p) if os.path.exists("/proc/%d" % p) else []:
            try:
                kids = open("/proc/%d/task/%s/children" % (p, t)).read().split()
            except OSError:
                kids = []
            for c in kids:
                out.append(int(c))
                todo.append(int(c))
    return out


def holds_temporary(pid, d, name):
    """True when process pid has a temporary of file name in directory d
    open: a file without a name there, or one named after it."""
    try:
        fds = os.listdir("/proc/%d/fd" % pid)
    except OSError:
        return False
    for fd in fds:
        try:
            target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
        except OSError:
            continue
        if os.path.dirname(target) == d and (target.endswith(" (deleted)") or
                                             os.path.basename(target).startswith(name + ".")):
            return True
    return False


class SmallFs:
    """A 256 KiB tmpfs at path while a case runs (root only: mounted says
    whether it is there)."""

    def __init__(self, path):
        self.path = path
        os.makedirs(path, exist_ok=True)
        self.mounted = os.geteuid() == 0 and subprocess.run(
            ["mount", "-t", "tmpfs", "-o", "size=256k,mode=0777", "tmpfs", path],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30).returncode == 0

    def fill(self, free):
        """Fills the file system up to free bytes."""
        filler = os.path.join(self.path, "filler")
        fd = os.open(filler, os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
        try:
            while os.write(fd, b"\0" * 4096) > 0:
                pass
        except OSError:
            pass
        os.close(fd)
        if free:
            os.truncate(filler, max(os.path.getsize(filler) - free, 0))

    def empty(self):
        for name in os.listdir(self.path):
            os.remove(os.path.join(self.path, name))

    def close(self):
        if self.mounted:
            subprocess.run(["umount", self.path], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
