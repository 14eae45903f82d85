"""Helpers of the check scripts that catch a program while it writes: the
processes a launcher started, the temporaries a process holds, the files a
write left beside its target, and the drop to the unprivileged user."""
import os

NOBODY = 65534


def raw(path):
    """The bytes of a file, None when there is none."""
    return open(path, "rb").read() if os.path.exists(path) else None


def strays(d, name):
    """Files beside name in d that start with its name and a dot."""
    return sorted(f for f in os.listdir(d) if f.startswith(name + "."))


def as_nobody():
    """Drops to the user nobody (in a child, before exec)."""
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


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
