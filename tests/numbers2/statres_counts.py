#!/usr/bin/python3
"""Damaged counts in statistics result files, as the result classes load
them back through the listing client.

    statres_counts.py LISTING ALLOC_WATCH

For each committed result of the statistics library (one of each kind),
every whole number of a line is set in a copy to 10^9, 2^31, 2^32, 2^63-1,
-1, nan and a number followed by text; further copies are cut half-way and
by their last line. The client loads each copy with ALLOC_WATCH preloaded
(it notes and refuses every allocation request above 256 MiB). Every run
must end within its bound without a signal or such a request, with 0 or
with 1 and the damaged-result message naming the file. A size of an array,
a matrix or a table set so (and every cut copy) must be refused. An
undamaged copy lists the same before and after. Prints the failures and
"N passed, N failed"."""
import glob
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
from zyrwatch import cut_copies, report, watched_run  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GOLDEN = os.path.join(SOURCE, "tests", "statres", "golden")
VALUES = ["1000000000", "2147483648", "4294967296", "9223372036854775807", "-1", "nan", "7x"]
TIMEOUT = 60
# Where the sizes stand among the comma-separated words of a line, by kind.
SIZES = {"array": (3,), "matrix": (3, 4), "table": (2, 3)}


def copies(text):
    """(what, damaged text, whether it must be refused)."""
    lines = text.split("\n")
    for i, line in enumerate(lines):
        words = line.split(",")
        sizes = SIZES.get(words[1], ()) if len(words) > 1 else ()
        for k, word in enumerate(words):
            if not re.fullmatch(r"\d+", word):
                continue
            for v in VALUES:
                changed = list(words)
                changed[k] = v
                copy = list(lines)
                copy[i] = ",".join(changed)
                yield ("line %d word %d = %s" % (i + 1, k + 1, v), "\n".join(copy),
                       k in sizes)
    yield from cut_copies(text, True)


def main():
    listing, watch = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not os.path.isfile(watch) or not os.access(listing, os.X_OK):
        print("FAIL no client %s or watcher %s" % (listing, watch))
        return 1
    passed, failed = 0, []
    message = re.compile(r"^2038 \(E\) .*%s", re.M)
    with tempfile.TemporaryDirectory(prefix="zyrcfnum") as work:
        for source in sorted(glob.glob(os.path.join(GOLDEN, "*.cf"))):
            name = os.path.basename(source)
            with open(source) as f:
                good = f.read()
            path = os.path.join(work, name)
            with open(path, "w") as f:
                f.write(good)
            rc, first, err, alloc = watched_run([listing, path], watch, work, TIMEOUT)
            if rc != 0 or alloc:
                failed.append("%s undamaged: exit %s %s" % (name, rc, err.strip()))
                continue
            refusals = 0
            for what, text, refuse in copies(good):
                with open(path, "w") as f:
                    f.write(text)
                rc, out, err, alloc = watched_run([listing, path], watch, work, TIMEOUT)
                problems = []
                if rc is None:
                    problems.append("no end within %d s" % TIMEOUT)
                elif rc not in (0, 1):
                    problems.append("exit %d" % rc)
                elif rc == 1 and not message.search(err.replace(path, "%s")):
                    problems.append("no numbered message naming the file: " + err.strip()[:120])
                if refuse and rc != 1:
                    problems.append("a damaged size was read (exit %s)" % rc)
                if alloc:
                    problems.append("asked for: " + alloc.strip())
                refusals += 1 if refuse else 0
                if problems:
                    failed.append("%s %s: %s" % (name, what, "; ".join(problems)))
                else:
                    passed += 1
            if refusals < 9:
                failed.append("%s: only %d sizes damaged" % (name, refusals))
            with open(path, "w") as f:
                f.write(good)
            rc, again, err, alloc = watched_run([listing, path], watch, work, TIMEOUT)
            if rc != 0 or again != first:
                failed.append("%s undamaged again: listed differently" % name)
    return report(passed, failed)


if __name__ == "__main__":
    sys.exit(main())
