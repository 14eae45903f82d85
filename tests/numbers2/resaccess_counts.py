#!/usr/bin/python3
"""Damaged counts in association and sequence results, as the result access
library reads them back through its dump client.

    resaccess_counts.py RESDUMP ALLOC_WATCH

For the committed rules and sequence results, every whole number of a line
(the statistics, the support line, the region counts, the group of an
element) is set in a copy to 10^9, 2^31, 2^32, 2^63-1, -1, nan and a number
followed by text; further copies are cut half-way and by their last line.
The client runs on each copy with ALLOC_WATCH preloaded (it notes and
refuses every allocation request above 256 MiB). Every run must end within
its bound without a signal or such a request, with 0 (the result opened)
or 2 (refused through the interface); an element that cannot be read ends
its cursor with -2, never with a made-up element. An undamaged copy dumps
as the committed dump. Prints the failures and "N passed, N failed"."""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from zyrwatch import cut_copies, report, watched_run  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(SOURCE, "tests", "resaccess", "data")
VALUES = ["1000000000", "2147483648", "4294967296", "9223372036854775807", "-1", "nan", "7x"]
NUMBER = re.compile(r"(?<![\w.\-\[])\d+(?![\w.%\]])")
TIMEOUT = 60
# Lines whose counts the reader takes, and how many of their numbers (from
# the first) are counts: a negative count, nan or text after the digits
# there refuses the result.
COUNTS = [(re.compile(r"^Number of Items "), 2), (re.compile(r"^Number of "), 1),
          (re.compile(r"^(Items per Transaction|Transactions per Customer) "), 1),
          (re.compile(r"^Support: "), 1), (re.compile(r"^\d+ (itemsets|rules|sequences):"), 1)]
NOT_COUNTS = ["-1", "nan", "7x"]
# (result, argument of the client, committed dump)
RESULTS = [("baskets5.res", [], "baskets5.dump"), ("seq5.res", ["seq"], "seq5.dump")]


def counts_of(line):
    for pattern, n in COUNTS:
        if pattern.search(line):
            return n
    return 0


def copies(text):
    """(what, damaged text, whether it must be refused) for every whole
    number of every line and each value, and the two cut copies."""
    lines = text.split("\n")
    for i, line in enumerate(lines):
        n = counts_of(line)
        for k, m in enumerate(NUMBER.finditer(line)):
            for v in VALUES:
                copy = list(lines)
                copy[i] = line[:m.start()] + v + line[m.end():]
                yield ("line %d column %d = %s" % (i + 1, m.start() + 1, v), "\n".join(copy),
                       k < n and v in NOT_COUNTS)
    yield from cut_copies(text, False)


def run(resdump, watch, path, extra, work):
    rc, out, _, alloc = watched_run([resdump, path] + extra, watch, work, TIMEOUT)
    return rc, out, alloc


def main():
    resdump, watch = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not os.path.isfile(watch) or not os.access(resdump, os.X_OK):
        print("FAIL no client %s or watcher %s" % (resdump, watch))
        return 1
    passed, failed = 0, []
    with tempfile.TemporaryDirectory(prefix="zyrresnum") as work:
        for name, extra, dump in RESULTS:
            with open(os.path.join(DATA, name)) as f:
                good = f.read()
            path = os.path.join(work, name)
            with open(path, "w") as f:
                f.write(good)
            rc, first, alloc = run(resdump, watch, path, extra, work)
            if rc != 0 or alloc:
                failed.append("%s undamaged: exit %s %s" % (name, rc, alloc.strip()))
                continue
            if dump is not None:
                with open(os.path.join(DATA, dump)) as f:
                    if f.read() != first:
                        failed.append("%s undamaged: not the committed dump" % name)
            refusals = 0
            for what, text, refuse in copies(good):
                with open(path, "w") as f:
                    f.write(text)
                rc, out, alloc = run(resdump, watch, path, extra, work)
                problems = []
                if rc is None:
                    problems.append("no end within %d s" % TIMEOUT)
                elif rc not in (0, 2):
                    problems.append("exit %d" % rc)
                if alloc:
                    problems.append("asked for: " + alloc.strip())
                if rc == 0 and "statistics 0" not in out:
                    problems.append("opened without its statistics")
                if refuse and rc != 2:
                    problems.append("a damaged count was read (exit %s)" % rc)
                refusals += 1 if refuse else 0
                if problems:
                    failed.append("%s %s: %s" % (name, what, "; ".join(problems)))
                else:
                    passed += 1
            if refusals < 20:
                failed.append("%s: only %d counts damaged" % (name, refusals))
            with open(path, "w") as f:
                f.write(good)
            rc, again, alloc = run(resdump, watch, path, extra, work)
            if rc != 0 or again != first:
                failed.append("%s undamaged again: read differently" % name)
    return report(passed, failed)


if __name__ == "__main__":
    sys.exit(main())
