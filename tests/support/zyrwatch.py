"""One run of a reader under the allocation watcher (tests/badnumbers/
alloc_watch.c, preloaded), bounded, and the cut copies of a good file that
every damaged-count table tries, and the table's closing tally."""
import os
import subprocess


def watched_run(args, watch, work, timeout, env=None, cwd=None):
    """(exit code or None past the bound, stdout, stderr, what the watcher
    refused). The watcher's log is work/alloc.log."""
    log = os.path.join(work, "alloc.log")
    if os.path.exists(log):
        os.remove(log)
    env = dict(env if env is not None else os.environ, LD_PRELOAD=watch, ZYR_ALLOC_WATCH_LOG=log)
    try:
        p = subprocess.run(args, cwd=cwd, env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True, errors="replace", timeout=timeout)
        rc, out, err = p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired:
        rc, out, err = None, "", ""
    alloc = open(log).read() if os.path.exists(log) else ""
    return rc, out, err, alloc


def cut_copies(text, refuse):
    """(what, cut text, whether it must be refused): half-way and without
    its last line."""
    yield "cut half-way", text[:len(text) // 2], refuse
    body = text.rstrip("\n").split("\n")
    yield "without its last line", "\n".join(body[:-1]) + "\n", refuse


def report(passed, failed):
    """Prints the failures and the tally; the script's exit code."""
    for f in failed:
        print("FAIL", f)
    print("%d passed, %d failed" % (passed, len(failed)))
    return 1 if failed else 0
