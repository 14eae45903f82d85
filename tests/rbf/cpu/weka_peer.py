#!/usr/bin/python3
# Made weka_peer.expected once: the test RMSE of Weka 3.6's RBFNetwork and
# LinearRegression (default options) on the split of the cpu check, where
# every third record of cpu.dat (the 3rd, 6th, 9th ...) is a test record and
# the others train. Each line is the command run in a scratch directory and
# the "Root mean squared error" of its test-data section:
#   java -cp <weka.jar> <class> -t train.arff -T test.arff
# Usage: weka_peer.py [weka.jar]
import os
import re
import subprocess
import sys
import tempfile

jar = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/java/weka.jar"
here = os.path.dirname(os.path.abspath(__file__))
names = ["MYCT", "MMIN", "MMAX", "CACH", "CHMIN", "CHMAX", "class"]
rows = [line.split() for line in open(os.path.join(here, "cpu.dat"))]

with tempfile.TemporaryDirectory() as work:
    for part, keep in (("train", lambda i: i % 3 != 2), ("test", lambda i: i % 3 == 2)):
        with open(os.path.join(work, part + ".arff"), "w") as f:
            f.write("@relation cpu\n")
            for n in names:
                f.write("@attribute %s numeric\n" % n)
            f.write("@data\n")
            for i, r in enumerate(rows):
                if keep(i):
                    f.write(",".join(r) + "\n")
    for cls in ("weka.classifiers.functions.RBFNetwork",
                "weka.classifiers.functions.LinearRegression"):
        out = subprocess.run(["java", "-cp", jar, cls, "-t", "train.arff", "-T", "test.arff"],
                             cwd=work, check=True, capture_output=True, text=True).stdout
        section = out[out.index("=== Error on test data ==="):]
        rmse = re.search(r"Root mean squared error\s+(\S+)", section).group(1)
        print("java -cp weka.jar %s -t train.arff -T test.arff rmse %s" % (cls, rmse))
