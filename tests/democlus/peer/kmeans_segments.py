#!/usr/bin/python3
"""scikit-learn's KMeans on the known segments, for comparison with the
clustering program: the categorical fields one-hot, the continuous fields
standardised, KMeans(n_clusters=4, n_init=10, random_state=0); prints the
adjusted Rand index against the known segments.

    /usr/bin/python3 tests/democlus/peer/kmeans_segments.py > tests/democlus/peer/segments-kmeans.expected"""
import sys

import numpy as np
from sklearn.cluster import KMeans
from sklearn.metrics import adjusted_rand_score

HERE = "tests/democlus/peer/"


def features(path):
    cats, conts = [], []
    for line in open(path):
        cats.append(line[0:16:2])
        conts.append([float(line[16:23]), float(line[24:31])])
    onehot = np.array([[1.0 if c[f] == v else 0.0 for f in range(8) for v in "abcd"]
                       for c in cats])
    x = np.array(conts)
    x = (x - x.mean(axis=0)) / x.std(axis=0)
    return np.hstack([onehot, x])


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else HERE + "segments.dat"
    labels = sys.argv[2] if len(sys.argv) > 2 else HERE + "segments.labels"
    truth = [int(l) for l in open(labels)]
    km = KMeans(n_clusters=4, n_init=10, random_state=0).fit(features(data))
    print("# /usr/bin/python3 tests/democlus/peer/kmeans_segments.py > "
          "tests/democlus/peer/segments-kmeans.expected")
    print("ari %.6f" % adjusted_rand_score(truth, km.labels_))


if __name__ == "__main__":
    main()
