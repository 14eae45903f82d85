#!/usr/bin/python3
"""Recomputes a categorical clustering run from its own outputs with pandas.

    check_clusters.py PARFILE DUMP [--data FILE] [--output FILE] [--skip-empty]

PARFILE is the run's parameter file (its data, fields, active fields,
threshold 0.5, no weights, output file); DUMP is what zyrdclus_dump printed
for its result. Every record is assigned again from the clusters as trained
(use mode 2): for cluster c and each active field f with a value v in the
record, s = n_c(f, v) and d = N_c(f) - s; S = sum(s - d), P = sum(s); the
largest S wins, a later position on ties. Checked: the output's cluster,
scores and confidence; the final clusters (use mode 1) hold exactly the
records so assigned; their Condorcet values and the global one.
--data and --output read the records and the output records from other
files than the parameter file names (an MPI run's partitions and per-task
outputs, joined in task order). --skip-empty: a trained cluster of
population 0 takes no part in the assignment, as in a run that keeps score
mode 2 in its output pass.
Exit 0 when all agree, 1 otherwise, 77 without pandas."""
import sys

try:
    import pandas as pd
except ImportError:
    print("pandas is missing")
    sys.exit(77)


def read_par(path):
    lines = open(path).read().split("\n")
    par = {"active": [], "fields": []}
    i = 0
    while i < len(lines):
        w = lines[i].split()
        if w and w[0] == "datafiles":
            par["data"] = lines[i + 1]
            i += 2
            continue
        if w and w[0] == "datafields" and "data" in par and not par["fields"]:
            for k in range(int(w[1])):
                name = lines[i + 1 + 2 * k]
                spec = lines[i + 2 + 2 * k].split()
                par["fields"].append((name, int(spec[3]), int(spec[4])))
            i += 1 + 2 * int(w[1])
            continue
        if w and w[0] == "active-fields":
            par["active"] = lines[i + 1:i + 1 + int(w[1])]
            i += 1 + int(w[1])
            continue
        if w and w[0] == "output-parameter-file":
            par["out"] = lines[i + 1]
        i += 1
    return par


def read_fixed(path, fields):
    rows = []
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            rows.append({n: line[a - 1:b].strip() for n, a, b in fields})
    return pd.DataFrame(rows)


def read_output(par, path=None):
    opar = open(par["out"].replace(".out", ".opar")).read().split("\n")
    k = opar.index(next(x for x in opar if x.startswith("datafields")))
    n = int(opar[k].split()[1])
    fields = []
    for j in range(n):
        spec = opar[k + 2 + 2 * j].split()
        fields.append((opar[k + 1 + 2 * j], int(spec[3]), int(spec[4])))
    return read_fixed(path or par["out"], fields), fields


def read_dump(path):
    clusters = {1: [], 2: []}
    result = None
    for line in open(path):
        w = line.rstrip("\n").split("\t")
        if w[0] == "result":
            result = float(w[3])
        elif w[0] == "cluster":
            cur = {"name": w[2], "pop": int(w[3]), "cond": float(w[4]), "freq": {}}
            clusters[int(w[1])].append(cur)
        elif w[0] == "value":
            cur["freq"][(w[1], w[2])] = int(w[3])
    return result, clusters


def scores(record, cluster, active):
    S = P = 0.0
    for f in active:
        v = record[f]
        if v == "":
            continue
        s = cluster["freq"].get((f, v), 0)
        n = sum(c for (g, _), c in cluster["freq"].items() if g == f)
        S += s - (n - s)
        P += s
    return S, P


def main():
    par = read_par(sys.argv[1])
    global_cond, clusters = read_dump(sys.argv[2])
    options = sys.argv[3:]

    def option(name):
        return options[options.index(name) + 1] if name in options else None

    data = read_fixed(option("--data") or par["data"], par["fields"])
    active = par["active"]
    out, ofields = read_output(par, option("--output"))
    names = [f[0] for f in ofields]
    cl, sc, cl2, sc2, conf = names[-5:]
    trained = {int(c["name"]): c for c in clusters[2]}
    empty = {"freq": {}}
    positions = range(max(trained) + 1)
    if "--skip-empty" in options:
        positions = [p for p in positions if trained.get(p, {"pop": 0})["pop"] > 0]
    failures = 0
    assigned = []
    for i, rec in data.iterrows():
        best = second = None
        if all(rec[f] == "" for f in active):
            best = (-1, 0.0, 0.0)
            second = (-1, 0.0, 0.0)
        else:
            for p in positions:
                S, P = scores(rec, trained.get(p, empty), active)
                if best is None:
                    best, second = (p, S, P), (-1, 0.0, 0.0)
                elif S >= best[1]:
                    best, second = (p, S, P), best
                elif second[0] < 0 or S > second[1]:
                    second = (p, S, P)
        assigned.append(best[0])

        def expect(b):
            d = 2 * b[2] - b[1]
            return (str(b[0]) if d > 0 else "", b[2] / d if d > 0 else -1.0, d)

        t1, s1, d1 = expect(best)
        t2, s2, d2 = expect(second)
        c = ((best[1] / d1) - (second[1] / d2) + 1) * 0.5 if d1 > 0 and d2 > 0 else -1.0
        o = out.iloc[i]
        got = (o[cl], float(o[sc]), o[cl2], float(o[sc2]), float(o[conf]))
        want = (t1, s1, t2, s2, c)
        ok = got[0] == want[0] and got[2] == want[2] and all(
            abs(g - w) <= 5e-6 * max(1.0, abs(w)) for g, w in zip(got[1::2] + (got[4],), want[1::2] + (want[4],)))
        if not ok:
            failures += 1
            if failures <= 5:
                print("record %d: output %r, recomputed %r" % (i, got, want))
    data["cluster"] = assigned
    valid = data[data["cluster"] >= 0]
    final = {int(c["name"]): c for c in clusters[1]}
    total_pop = sum(c["pop"] for c in clusters[1])
    if total_pop != len(valid):
        failures += 1
        print("final populations add up to %d, %d records assigned" % (total_pop, len(valid)))
    pro_sum = tot_sum = 0.0
    for p, group in valid.groupby("cluster"):
        c = final.get(p)
        if c is None or c["pop"] != len(group):
            failures += 1
            print("cluster %d: %d records assigned, final %r" % (p, len(group), c and c["pop"]))
            continue
        pro = tot = 0.0
        for f in [x[0] for x in par["fields"]]:
            counts = group[f][group[f] != ""].value_counts()
            for v, n in counts.items():
                if c["freq"].get((f, v), 0) != n:
                    failures += 1
                    print("cluster %d %s=%s: %d, final %d" % (p, f, v, n, c["freq"].get((f, v), 0)))
            if f in active:
                pro += float((counts ** 2).sum())
                tot += float(counts.sum()) ** 2
        pro_sum += pro
        tot_sum += tot
        if abs(c["cond"] - pro / tot) > 1e-12:
            failures += 1
            print("cluster %d Condorcet %.17g, recomputed %.17g" % (p, c["cond"], pro / tot))
    if abs(global_cond - pro_sum / tot_sum) > 1e-12:
        failures += 1
        print("global Condorcet %.17g, recomputed %.17g" % (global_cond, pro_sum / tot_sum))
    print("%d records, %d clusters: %d failures" % (len(data), len(final), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
