#!/bin/bash
# scikit-learn's confusion matrix over a classification run's output pairs
# (actual class, predicted class with ? for unknown, one a line): one row
# an actual class, the columns in label order with ? last.
# Usage: peer_class.sh PAIRS > class-train.peer
set -eu
/usr/bin/python3 - "$1" <<'PY'
import sys
from sklearn.metrics import confusion_matrix
pairs = [line.split() for line in open(sys.argv[1])]
labels = ["Iris-setosa", "Iris-versicolor", "Iris-virginica", "?"]
m = confusion_matrix([p[0] for p in pairs], [p[1] for p in pairs], labels=labels)
print("# sklearn.metrics.confusion_matrix, labels " + " ".join(labels))
for row in m[:3]:
    print(" ".join(str(v) for v in row))
PY
