#!/usr/bin/python3
"""Peer outputs of the neural framework tests, from NumPy and scikit-learn.

  peer_neural.py write DIR   writes every peer file into DIR
  peer_neural.py check       rewrites them into a scratch directory and
                             compares them with the committed ones

The committed files let the tests run without Python:
  iris-norm.txt            the 150 iris rows, inputs normalized by numpy.interp
  forward-<shape>.stream   back-propagation networks of 4 inputs, 3 outputs
                           and the hidden layers of <shape>, seeded weights
                           rounded to 6 significant digits
  forward-<shape>.expected scikit-learn's MLPClassifier (logistic) with the
                           same weights: predict_proba of the rows
  agent-iris.expected      limits and units of the agent driver's run over
                           iris-pred.par
Exit 77 when NumPy or scikit-learn is missing.
"""
import filecmp
import os
import sys
import tempfile
import warnings

try:
    import numpy as np
    from sklearn.exceptions import ConvergenceWarning
    from sklearn.neural_network import MLPClassifier
except ImportError:
    sys.exit(77)

HERE = os.path.dirname(os.path.abspath(__file__))
SHAPES = {"h0": (), "h5": (5,), "h5-4": (5, 4), "h5-4-3": (5, 4, 3)}
MEASURES = ["sepallength", "sepalwidth", "petallength", "petalwidth"]


def read_iris():
    rows, classes = [], []
    with open(os.path.join(HERE, "iris.dat")) as f:
        for line in f:
            parts = line.split()
            rows.append([float(v) for v in parts[:4]])
            classes.append(parts[4])
    return np.array(rows), classes


def limits(column):
    return column.min(), column.mean(), column.max()


def g(v):
    return "%g" % v


def fbuf(ident, values):
    if len(values) == 0:
        return "%d 1 0 \n" % ident
    out = "%d 1 %d %s\n" % (ident, len(values), g(values[0]))
    rest = [g(v) for v in values[1:]]
    for k in range(0, len(rest), 8):
        out += "".join(" " + v for v in rest[k:k + 8]) + "\n"
    return out


def network_stream(hidden, matrices, thresholds):
    n_in, n_out = 4, 3
    h = list(hidden) + [0] * (3 - len(hidden))
    units = n_in + sum(h) + n_out
    sizes = [m.size for m in matrices]
    arch = "%d %d %d %d %d 0" % (n_in, h[0], h[1], h[2], n_out)
    recs = ["1210 1 15 BackPropNetwork\n", "1211 1 %d %s\n" % (len(arch), arch),
            "1212 1 0 2 0\n", fbuf(1216, [0.0] * units), fbuf(1218, [0.0] * n_out)]
    big = 2147483647
    discrete = [(1220, 1, n_in), (1221, 0, h[0]), (1222, 0, h[1]), (1223, 0, h[2]),
                (1224, 1, n_out), (1225, 1, units), (1226, 0, sizes[0]), (1227, 0, sizes[1]),
                (1228, 0, sizes[2]), (1229, 1, sizes[3])]
    recs += ["%d 1 %d %d %d\n" % (i, lo, big, v) for i, lo, v in discrete]
    recs.append("1230 1 0 3 %d\n" % len(hidden))
    plain = [(1231, "0 100", "0.2"), (1233, "0 1", "0.9"), (1234, "0 1", "0"),
             (1235, "0 1", "0.1"), (1236, "-100 100", "0"), (1237, "-100 100", "1"),
             (1239, "-100 100", "1"), (1241, "0 1", "0"), (1242, "0 100", "0"),
             (1243, "0 100", "0"), (1244, "0 100", "0"), (1252, "0 1", "0"),
             (1253, "0 2", "0"), (1254, "0 1", "0"), (1255, "0 1", "0")]
    recs += ["%d 1 %s %s\n" % r for r in plain]
    for ident, m in zip((1245, 1246, 1247, 1248), matrices):
        recs.append(fbuf(ident, list(m)))
    recs.append(fbuf(1249, thresholds))
    recs += [fbuf(1250, [0.0] * n_in), fbuf(1251, [0.0] * n_in)]
    return "1101 N KQRV4R0M00 38\n" + "".join(recs)


def write_forward(out, norm):
    rng = np.random.RandomState(49)
    for tag, hidden in SHAPES.items():
        layers = [4] + list(hidden) + [3]
        coefs, intercepts = [], []
        for a, b in zip(layers[:-1], layers[1:]):
            coefs.append(np.array([[float(g(v)) for v in row]
                                   for row in rng.uniform(-1, 1, (a, b))]))
            intercepts.append(np.array([float(g(v)) for v in rng.uniform(-1, 1, b)]))
        # The network's matrices: one row per destination unit; Weights4 is
        # always the one into the outputs.
        flat = [c.T.flatten() for c in coefs]
        matrices = [np.zeros(0)] * 3 + [flat[-1]]
        for k, m in enumerate(flat[:-1]):
            matrices[k] = m
        thresholds = [0.0] * 4 + [v for b in intercepts for v in b]
        with open(os.path.join(out, "forward-%s.stream" % tag), "w") as f:
            f.write(network_stream(hidden, matrices, thresholds))
        clf = MLPClassifier(hidden_layer_sizes=hidden, activation="logistic", max_iter=1,
                            random_state=0)
        targets = np.array([[i % 2, (i // 2) % 2, 1 - i % 2] for i in range(len(norm))])
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", ConvergenceWarning)
            clf.fit(norm, targets)
        clf.coefs_ = coefs
        clf.intercepts_ = intercepts
        proba = clf.predict_proba(norm)
        with open(os.path.join(out, "forward-%s.expected" % tag), "w") as f:
            for row in proba:
                f.write(" ".join("%.17g" % v for v in row) + "\n")


def write_agent(out, data, classes):
    lines = ["treatment 0", "records 150 progress 1", "open 0",
             "dictionary class Iris-setosa Iris-versicolor Iris-virginica"]
    lim = [limits(data[:, k]) for k in range(4)]
    for name, (lo, mean, hi) in zip(MEASURES, lim):
        lines.append("limits %s %.17g %.17g %.17g" % (name, lo, mean, hi))
    order = ["Iris-setosa", "Iris-versicolor", "Iris-virginica"]
    for i, (row, cls) in enumerate(zip(data, classes)):
        units = [np.interp(row[k], lim[k], [0, 0.5, 1]) for k in range(3)]
        onehot = [0.0, 0.0, 0.0]
        onehot[2 - order.index(cls)] = 1.0
        teach = np.interp(row[3], lim[3], [0.1, 0.5, 0.9])
        flag = 1 if i % 5 < 4 else 0
        lines.append("record %d " % flag + " ".join("%.17g" % v for v in units + onehot + [teach]))
    with open(os.path.join(out, "agent-iris.expected"), "w") as f:
        f.write("\n".join(lines) + "\n")


def write_all(out):
    data, classes = read_iris()
    lim = [limits(data[:, k]) for k in range(4)]
    norm = np.array([[np.interp(r[k], lim[k], [0, 0.5, 1]) for k in range(4)] for r in data])
    with open(os.path.join(out, "iris-norm.txt"), "w") as f:
        for r in norm:
            f.write(" ".join("%.17g" % v for v in r) + "\n")
    write_forward(out, norm)
    write_agent(out, data, classes)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        write_all(sys.argv[2])
        return 0
    if len(sys.argv) == 2 and sys.argv[1] == "check":
        with tempfile.TemporaryDirectory() as scratch:
            write_all(scratch)
            names = sorted(os.listdir(scratch))
            _, mismatch, errors = filecmp.cmpfiles(scratch, HERE, names, shallow=False)
            for name in mismatch + errors:
                print("peer output differs from the committed one: " + name)
            return 1 if mismatch or errors else 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
