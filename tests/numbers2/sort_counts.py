#!/usr/bin/python3
"""Damaged counts in the sort driver's control file.

    sort_counts.py ZYRSORT ALLOC_WATCH

A control file of two entries (the layout that the settings write: the entry
count, then for each input its name, the sorted copy's name, the key count
and the first and last column of each key) is run by zyrsort in front of a
test kernel that copies the sorted files it is given and exits 4. In copies
of the file each whole number is set to 10^9, 2^31, 2^32, 2^63-1, -1, nan
and a number followed by text; further copies are cut half-way and by their
last line. Every run has ALLOC_WATCH preloaded (it notes and refuses every
allocation request above 256 MiB) and must end within its bound without a
signal or such a request. A count that is no whole number, or that the file
cannot hold, ends the run with 120 before the kernel runs; a damaged key
column either sorts or ends the run with 120 or 122; whatever the end, no
sorted copy is left and the inputs stay as they were. The undamaged file
gives the sorted copies to the kernel, before and after the damaged ones.
Prints the failures and "N passed, N failed"."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from zyrwatch import report, watched_run  # noqa: E402

VALUES = ["1000000000", "2147483648", "4294967296", "9223372036854775807", "-1", "nan", "7x"]
TIMEOUT = 60
A = "xxzz10\naazz05\nxxaa07\naaaa01\n"
B = "b1 key9\na2 key1\na1 key1\n"
A_SORTED = "aaaa01\nxxaa07\naazz05\nxxzz10\n"
B_SORTED = "a1 key1\na2 key1\nb1 key9\n"


def control(work):
    """The control file as tokens of lines; and which tokens are counts."""
    a, b = os.path.join(work, "a.dat"), os.path.join(work, "b.dat")
    lines = [["2"], [a, a + ".SORT", "1", "3", "8"], [b, b + ".SORT", "2"], ["1", "2", "3", "8"]]
    counts = {(0, 0), (1, 2), (2, 2)}
    return lines, counts


def text_of(lines):
    return "".join(" ".join(line) + "\n" for line in lines)


def run(zyrsort, watch, work, ctl):
    seen = os.path.join(work, "seen")
    for name in os.listdir(seen):
        os.remove(os.path.join(seen, name))
    env = dict(os.environ, ZYR_BIN_DIR=os.path.join(work, "bin"))
    args = [zyrsort, ctl, "zyrt_copyargs", "4", os.path.join(work, "a.dat.SORT"),
            os.path.join(work, "b.dat.SORT")]
    return watched_run(args, watch, work, TIMEOUT, env=env, cwd=work)


def read(path):
    with open(path) as f:
        return f.read()


def left_alone(work):
    """What is wrong with the files around the run: copies left, inputs
    changed."""
    problems = []
    for name in ("a.dat.SORT", "b.dat.SORT"):
        if os.path.exists(os.path.join(work, name)):
            problems.append(name + " left")
    if read(os.path.join(work, "a.dat")) != A or read(os.path.join(work, "b.dat")) != B:
        problems.append("an input changed")
    return problems


def good_run(zyrsort, watch, work, ctl, good, what):
    with open(ctl, "w") as f:
        f.write(good)
    rc, out, err, alloc = run(zyrsort, watch, work, ctl)
    seen = os.path.join(work, "seen")
    ok = (rc == 4 and not alloc and os.path.exists(os.path.join(seen, "a.dat.SORT")) and
          read(os.path.join(seen, "a.dat.SORT")) == A_SORTED and
          read(os.path.join(seen, "b.dat.SORT")) == B_SORTED and not left_alone(work))
    return [] if ok else ["%s: exit %s %s %s" % (what, rc, err.strip(), alloc.strip())]


def main():
    zyrsort, watch = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not os.path.isfile(watch) or not os.access(zyrsort, os.X_OK):
        print("FAIL no driver %s or watcher %s" % (zyrsort, watch))
        return 1
    passed, failed = 0, []
    with tempfile.TemporaryDirectory(prefix="zyrsortnum") as work:
        os.makedirs(os.path.join(work, "bin"))
        os.makedirs(os.path.join(work, "seen"))
        kernel = os.path.join(work, "bin", "zyrt_copyargs")
        with open(kernel, "w") as f:
            f.write('#!/bin/sh\ncode=$1\nshift\nfor f in "$@"; do cp "$f" "%s/seen/"; done\n'
                    'exit $code\n' % work)
        os.chmod(kernel, 0o755)
        with open(os.path.join(work, "a.dat"), "w") as f:
            f.write(A)
        with open(os.path.join(work, "b.dat"), "w") as f:
            f.write(B)
        lines, counts = control(work)
        good = text_of(lines)
        ctl = os.path.join(work, "run.ctl")
        failed += good_run(zyrsort, watch, work, ctl, good, "undamaged")

        cases = []
        for i, line in enumerate(lines):
            for k, token in enumerate(line):
                if not token.isdigit():
                    continue
                for v in VALUES:
                    copy = [list(l) for l in lines]
                    copy[i][k] = v
                    # A count the file cannot hold runs out of entries.
                    refused = (i, k) in counts
                    cases.append(("line %d word %d = %s" % (i + 1, k + 1, v), text_of(copy),
                                  refused))
        cases.append(("cut half-way", good[:len(good) // 2], True))
        cases.append(("without its last line", text_of(lines[:-1]), True))
        cases.append(("empty", "", True))

        for what, text, refused in cases:
            with open(ctl, "w") as f:
                f.write(text)
            rc, out, err, alloc = run(zyrsort, watch, work, ctl)
            problems = left_alone(work)
            if rc is None:
                problems.append("no end within %d s" % TIMEOUT)
            elif refused and rc != 120:
                problems.append("exit %d, not 120" % rc)
            elif not refused and rc not in (4, 120, 122):
                problems.append("exit %d" % rc)
            if refused and "zyrt_copyargs" in out:
                problems.append("the kernel ran")
            if alloc:
                problems.append("asked for: " + alloc.strip())
            if problems:
                failed.append("%s: %s" % (what, "; ".join(problems)))
            else:
                passed += 1
        failed += good_run(zyrsort, watch, work, ctl, good, "undamaged again")
    return report(passed, failed)


if __name__ == "__main__":
    sys.exit(main())
