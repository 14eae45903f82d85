#!/usr/bin/python3
"""Recovery of known segments by the clustering program (standard library).

    segments_check.py ZYRDCLUS [--kmeans-rerun]
    segments_check.py ZYRDCLUSP --mpi

Runs tests/democlus/segments_train.par from the repository root and reads
the output's cluster column against tests/democlus/peer/segments.labels:
each known segment must have at least 90 % of its records in one cluster,
those four clusters must differ, and the adjusted Rand index must reach
0.9. Prints it beside the committed KMeans index (segments-kmeans.expected).
With --mpi the MPI program trains on four tasks instead, each on a
contiguous quarter of the records. With --kmeans-rerun it runs kmeans_segments.py again instead and compares
with the committed file (exit 77 without scikit-learn)."""
import math
import os
import subprocess
import sys
from collections import Counter

PEER = "tests/democlus/peer/"
OUT = "build/tests/democlus/"


def comb2(n):
    return n * (n - 1) / 2


def ari(a, b):
    pairs = Counter(zip(a, b))
    ra, rb = Counter(a), Counter(b)
    index = sum(comb2(n) for n in pairs.values())
    sa = sum(comb2(n) for n in ra.values())
    sb = sum(comb2(n) for n in rb.values())
    expected = sa * sb / comb2(len(a))
    maximum = (sa + sb) / 2
    return (index - expected) / (maximum - expected)


def committed():
    for line in open(PEER + "segments-kmeans.expected"):
        if line.startswith("ari "):
            return float(line.split()[1])
    return math.nan


def rerun():
    try:
        import sklearn  # noqa: F401
    except ImportError:
        print("scikit-learn is missing")
        return 77
    p = subprocess.run(["/usr/bin/python3", PEER + "kmeans_segments.py"], capture_output=True,
                       text=True)
    got = [l for l in p.stdout.splitlines() if l.startswith("ari ")]
    ok = p.returncode == 0 and got and abs(float(got[0].split()[1]) - committed()) <= 1e-6
    print("%d passed, %d failed" % (1 if ok else 0, 0 if ok else 1))
    return 0 if ok else 1


def main():
    if "--kmeans-rerun" in sys.argv:
        return rerun()
    truth = [int(l) for l in open(PEER + "segments.labels")]
    if "--mpi" in sys.argv:
        # Four tasks, each on a contiguous quarter of the records; the
        # output records are read from the per-task files in task order.
        tasks = 4
        rows = open(PEER + "segments.dat").read().splitlines(True)
        os.makedirs(OUT + "mpi", exist_ok=True)
        for k in range(tasks):
            with open(OUT + "mpi/segments.dat.I%d" % k, "w") as f:
                f.writelines(rows[len(rows) * k // tasks:len(rows) * (k + 1) // tasks])
        p = subprocess.run(["mpiexec.openmpi", "-n", str(tasks), sys.argv[1],
                            "tests/democlus/segments_train_mpi.par"], capture_output=True,
                           text=True, timeout=240)
        outputs = [OUT + "mpi/segments_train_mpi.out.I%d" % k for k in range(tasks)]
    else:
        p = subprocess.run([sys.argv[1], "tests/democlus/segments_train.par"],
                           capture_output=True, text=True)
        outputs = [OUT + "segments_train.out"]
    failed = 0
    if p.returncode != 0:
        print("%s exited %d: %s" % (sys.argv[1], p.returncode, p.stderr))
        return 1
    # Output: X0 (7 characters), then the cluster text (5).
    found = [l[7:12].strip() for path in outputs for l in open(path) if l.strip()]
    if len(found) != len(truth):
        print("%d output records for %d records" % (len(found), len(truth)))
        return 1
    home = {}
    for k in range(4):
        counts = Counter(c for t, c in zip(truth, found) if t == k)
        cluster, n = counts.most_common(1)[0]
        share = n / sum(counts.values())
        print("segment %d: %.1f %% in cluster %s" % (k, 100 * share, cluster))
        if share < 0.9:
            failed += 1
        home[k] = cluster
    if len(set(home.values())) != 4:
        print("the segments share clusters: %s" % home)
        failed += 1
    index = ari(truth, found)
    print("adjusted Rand index: zyrdclus %.6f, KMeans %.6f" % (index, committed()))
    if index < 0.9:
        failed += 1
    print("%d passed, %d failed" % (6 - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
