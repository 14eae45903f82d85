#!/usr/bin/python3
"""Times scikit-learn's KMeans of kmeans_segments.py (n_clusters=4, n_init=10,
random_state=0) on records made by make_segments.py, for comparison with
build/bench/zyrdclus_bench:

    /usr/bin/python3 tests/democlus/peer/time_kmeans.py 20000 200000"""
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from kmeans_segments import features  # noqa: E402
from sklearn.cluster import KMeans  # noqa: E402


def main():
    for n in [int(a) for a in sys.argv[1:]] or [20000, 200000]:
        with tempfile.TemporaryDirectory() as d:
            data, labels = os.path.join(d, "s.dat"), os.path.join(d, "s.labels")
            subprocess.run([sys.executable, os.path.join(HERE, "make_segments.py"), str(n),
                            data, labels], check=True)
            start = time.perf_counter()
            KMeans(n_clusters=4, n_init=10, random_state=0).fit(features(data))
            print("%d records: %.0f ms (features and fit)" % (n, 1000 * (time.perf_counter() - start)))


if __name__ == "__main__":
    main()
