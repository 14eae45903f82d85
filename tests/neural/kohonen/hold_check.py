#!/usr/bin/env python3
"""Neural clustering: every model that training writes applies again.

Usage: hold_check.py ZYRNCLUS ZYRNCLUSP

For each field mix (numeric only, categorical only, mixed, one field) and
each build (serial, two tasks of uneven size, two tasks over TCP) a model is
trained, then applied to the same records: both runs exit 0 and every record
gets the cluster that training gave it.
"""
import os
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from zyrprocs import signal_report  # noqa: E402
IRIS = os.path.join(HERE, "..", "core", "iris.dat")
VOTE = os.path.join(HERE, "..", "..", "democlus", "vote.dat")

IRIS_FIELDS = [("sepallength", "cont", 1, 3), ("sepalwidth", "cont", 5, 7),
               ("petallength", "cont", 9, 11), ("petalwidth", "cont", 13, 15),
               ("class", "cat", 17, 31)]
VOTE_NAMES = ["handicapped-infants", "water-project-cost-sharing",
              "adoption-of-the-budget-resolution", "physician-fee-freeze",
              "el-salvador-aid", "religious-groups-in-schools",
              "anti-satellite-test-ban", "aid-to-nicaraguan-contras", "mx-missile",
              "immigration", "synfuels-corporation-cutback", "education-spending",
              "superfund-right-to-sue", "crime", "duty-free-exports",
              "export-administration-act-south-africa"]
VOTE_FIELDS = [(n, "cat", 2 * i + 1, 2 * i + 1) for i, n in enumerate(VOTE_NAMES)] + \
    [("Class", "cat", 33, 42)]

# name: data file, record length, fields, active names, supplementary names
MIXES = {
    "numeric": (IRIS, 32, IRIS_FIELDS, [f[0] for f in IRIS_FIELDS[:4]], []),
    "categorical": (VOTE, 43, VOTE_FIELDS, VOTE_NAMES, []),
    "mixed": (IRIS, 32, IRIS_FIELDS, [f[0] for f in IRIS_FIELDS], []),
    "mixed-suppl": (IRIS, 32, IRIS_FIELDS, [f[0] for f in IRIS_FIELDS[:2]], ["class"]),
    "one-field": (IRIS, 32, IRIS_FIELDS, ["petallength"], []),
}

TCP = {"OMPI_MCA_btl": "self,tcp"}
BOUND = 300


def par(mode, data, reclen, fields, active, suppl, out):
    lines = ["Version   6.0", "TB-Version  6.1.0", "settings-name", "hold",
             "algorithm neural-clustering", "message-file %s.msg" % mode,
             "last-message-file %s.lst" % mode, "trace-file %s.trc" % mode, "trace-level 0",
             "status-file %s.sts" % mode, "mining-class-type 12", "result-type 13",
             "value-mappings 0", "discretizations 0", "name-mappings 0", "data-source",
             "In", "datatype UVXFILE", "datafiles 1", data, "recllen %d" % reclen,
             "datafields %d" % len(fields)]
    for name, kind, a, b in fields:
        lines += [name, "%s single 1 %d %d" % (kind, a, b)]
    lines += ["computed-fields 0", "record-filter-disjunctions 0", "output", "Out",
              "datatype UVXFILE", "output-parameter-file %s.opar" % out, out,
              "use-mode %s" % mode, "active-fields %d" % len(active)] + active
    lines += ["supplementary-fields %d" % len(suppl)] + suppl
    lines += ["output-fields 1", fields[0][0], "cluster-output-field cl",
              "max-number-of-clusters 9", "max-number-of-passes 5",
              "outlier-treatment as-valid-values", "result-file train.res"]
    if mode == "application":
        lines.append("input-result-file train.res")
    lines += ["normalize-data 1", "network-model kohonen-map", "nb-network-rows 3",
              "nb-network-columns 3"]
    return "\n".join(lines) + "\n"


def clusters(path, opar):
    """The cluster field of every output record."""
    with open(opar) as f:
        words = f.read().split("\n")
    at = words.index("cl", words.index("datatype UVXFILE"))
    _, _, _, a, b = words[at + 1].split()
    with open(path) as f:
        return [line[int(a) - 1:int(b)].strip() for line in f.read().splitlines()]


def run(argv, env=None):
    """A bounded run in a session of its own; past the bound it is ended with
    its tasks and gives the exit code -999, a failure."""
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, **(env or {})), start_new_session=True)
    try:
        out, err = proc.communicate(timeout=BOUND)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        return subprocess.CompletedProcess(argv, -999, out, err + "\n(past the %d-s bound)" % BOUND)
    signal_report(argv, proc.returncode, err)
    return subprocess.CompletedProcess(argv, proc.returncode, out, err)


def main():
    nclus, nclusp = sys.argv[1], sys.argv[2]
    failures = []
    for mix, (data, reclen, fields, active, suppl) in MIXES.items():
        with open(data) as f:
            records = f.read().splitlines(keepends=True)
        for build in ("serial", "mpi2", "mpi2-tcp"):
            what = "%s %s" % (mix, build)
            with tempfile.TemporaryDirectory() as work:
                os.chdir(work)
                if build == "serial":
                    src, argv, env, outs = data, [nclus], None, lambda o: [o]
                else:
                    # Uneven partitions: a third and two thirds.
                    cut = len(records) // 3
                    for t, part in enumerate((records[:cut], records[cut:])):
                        with open("part.dat.I%d" % t, "w") as f:
                            f.writelines(part)
                    src = os.path.join(work, "part.dat")
                    tcp = build.endswith("tcp")
                    argv = ["mpiexec", "-n", "2", nclusp]
                    env = TCP if tcp else None
                    outs = lambda o: ["%s.I%d" % (o, t) for t in range(2)]
                assigned = {}
                for mode, out in (("training", "train.out"), ("application", "apply.out")):
                    with open(mode + ".par", "w") as f:
                        f.write(par(mode, src, reclen, fields, active, suppl, out))
                    p = run(argv + [mode + ".par"], env)
                    if p.returncode != 0:
                        failures.append("%s: %s exit %d: %s" % (
                            what, mode, p.returncode, (p.stdout + p.stderr)[-800:]))
                        break
                    got = []
                    for o in outs(out):
                        got += clusters(o, out + ".opar")
                    assigned[mode] = got
                else:
                    t, a = assigned["training"], assigned["application"]
                    if len(t) != len(records) or t != a:
                        diff = [i for i in range(min(len(t), len(a))) if t[i] != a[i]][:5]
                        failures.append("%s: %d trained, %d applied, first differences %s" % (
                            what, len(t), len(a), diff))
                    elif len(set(t)) < 2 and mix != "one-field":
                        failures.append("%s: one cluster only" % what)
                os.chdir(HERE)
            print("%s: %s" % (what, "FAIL" if failures and failures[-1].startswith(what)
                                 else "ok"))
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
