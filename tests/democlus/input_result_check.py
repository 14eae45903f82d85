#!/usr/bin/python3
"""zyrdclusp trained from an input result, against its own members and
against the serial program.

    input_result_check.py ZYRDCLUSP ZYRDCLUS ZYRDCLUS_DUMP ZYRDCLUS_MEMBERS [moving]

Run from the repository root. The input result is trained on every second
of the first 120 iris records, so the whole file holds values beyond its
field statistics. The serial program and zyrdclusp on 2 and 4 tasks (even
and uneven partitions, one run over TCP) then train on iris from that
result. Checked for each run: the final clusters' populations and Condorcet
values and the global value equal their recomputation from the members that
the output assigns (zyrdclus_members) to 1e-9; where a run assigns every
record as the serial run does, its clusters as trained equal the serial
run's (populations, extremes, Condorcet values) and applying its result
gives the serial result's output.

With "moving", the input result is trained on every second record of the
whole file and the training takes 2 passes, so that the final pass moves
records that the last training pass left (the clusters as trained are not
the final ones). On 2 and 4 even tasks, 4 tasks with an empty first one
and 2 over TCP, besides the members: applying each run's result assigns
every record as that run's own training output and as the application of
the serial result do. (The tasks' training passes score each parallel read
against the segments that the reads of every task left, not in the file's
order, so their clusters as trained may hold records that the serial run
moves only in its final pass.) Prints "N passed, N failed"; exit 0 when
nothing failed."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from zyrcheck import Check  # noqa: E402

HERE = "tests/democlus/"
LAUNCH = ["mpiexec.openmpi"]
BOUND = 600


def run(*args, env=None):
    try:
        return subprocess.run(list(args), capture_output=True, text=True, timeout=BOUND, env=env)
    except subprocess.TimeoutExpired as e:
        return subprocess.CompletedProcess(args, -9, "", "run past its bound: %s" % e)


def make_par(work, name, data, mode="training", input_result=None, passes=5):
    s = open(HERE + "iris_model.par").read()
    s = s.replace("build/tests/democlus/iris_model", os.path.join(work, name))
    s = s.replace("tests/democlus/iris.dat", data)
    wd = os.path.join(work, "wd_" + name)
    os.makedirs(wd, exist_ok=True)
    s = s.replace("mining-class-type 11\n", "mining-class-type 11\nworking-directory %s/\n" % wd)
    s = s.replace("max-number-of-passes 2", "max-number-of-passes %d" % passes)
    out = os.path.join(work, name)
    s = s.replace("record-filter-disjunctions 0\n",
                  "record-filter-disjunctions 0\noutput\n%s output\ndatatype UVXFILE\n"
                  "output-parameter-file %s.opar\n%s.out\n" % (name, out, out))
    s = s.replace("use-mode training", "use-mode " + mode)
    s = s.replace("output-fields 0\n",
                  "output-fields 1\nclass\ncluster-output-field Cluster\n"
                  "score-output-field Score\n")
    if input_result:
        s = s.replace("accuracy 2\n", "input-result-file %s\naccuracy 2\n" % input_result)
    path = os.path.join(work, name + ".par")
    open(path, "w").write(s)
    return path


def outputs(work, name, n):
    if n == 0:
        return open(os.path.join(work, name + ".out")).read()
    return "".join(open(os.path.join(work, "%s.out.I%d" % (name, k))).read() for k in range(n))


def clusters(dump_text, mode, extremes=False):
    """{name: (population, condorcet, [extremes lines])} of one list, and the
    global value."""
    got, glob, cur = {}, None, None
    for line in dump_text.splitlines():
        w = line.split("\t")
        if w[0] == "result":
            glob = float(w[3])
        elif w[0] == "cluster":
            cur = None
            if int(w[1]) == mode:
                cur = got[w[2]] = (int(w[3]), float(w[4]), [])
        elif w[0] == "extremes" and cur is not None:
            cur[2].append(tuple(w[1:]))
    return got, glob


def check_moving(c, work, runs, prog_s, dump, whole):
    """The fixture's own property, then each run's application."""
    d = run(dump, os.path.join(work, "serial.res")).stdout
    trained, final = clusters(d, 2)[0], clusters(d, 1)[0]
    c("moving: the serial final pass moves records",
      {k: v[0] for k, v in trained.items()} != {k: v[0] for k, v in final.items()},
      (trained, final))
    applied = {}
    for name, n in runs.items():
        tag = "apply-" + name
        p = run(prog_s, make_par(work, tag, whole, mode="application",
                                 input_result=os.path.join(work, name + ".res")))
        if not c("%s: application of its result" % name, p.returncode == 0,
                 p.stdout[-800:] + p.stderr):
            continue
        applied[name] = [line[15:20].strip() for line in outputs(work, tag, 0).splitlines()]
        own = [line[15:20].strip() for line in outputs(work, name, n).splitlines()]
        c("%s: its application assigns as its training output" % name,
          len(own) == 150 and applied[name] == own)
    for name in runs:
        if name != "serial" and name in applied:
            c("%s: its application assigns as the serial result's" % name,
              applied[name] == applied.get("serial"))


def main():
    prog_p, prog_s, dump, members = sys.argv[1:5]
    moving = sys.argv[5:] == ["moving"]
    c = Check()
    os.makedirs("build/tests/democlus", exist_ok=True)
    work = tempfile.mkdtemp(prefix="inres.", dir=os.path.abspath("build/tests/democlus"))
    try:
        rows = open(HERE + "iris.dat").read().splitlines(True)
        sub = os.path.join(work, "sub.dat")
        open(sub, "w").writelines(rows[0::2] if moving else rows[1:120:2])
        passes = 2 if moving else 5
        p = run(prog_s, make_par(work, "base", sub))
        if not c("input result trained", p.returncode == 0, p.stdout + p.stderr):
            return 1
        base = os.path.join(work, "base.res")
        whole = os.path.abspath(HERE + "iris.dat")
        check_par = make_par(work, "members", whole, input_result=base, passes=passes)
        runs = {}
        p = run(prog_s, make_par(work, "serial", whole, input_result=base, passes=passes))
        if not c("serial training from the input result", p.returncode == 0, p.stdout + p.stderr):
            return 1
        runs["serial"] = 0
        # The TCP transport forced on one run: shared memory hides a message
        # that nobody receives.
        tcp = dict(os.environ, OMPI_MCA_btl="self,tcp")
        layouts = (("two", [0, 75, 150], None), ("four", [0, 30, 70, 115, 150], None),
                   ("four-uneven-tcp", [0, 10, 100, 101, 150], tcp))
        if moving:
            layouts = (("two", [0, 75, 150], None), ("four", [0, 38, 76, 114, 150], None),
                       ("four-empty-first", [0, 0, 50, 100, 150], None),
                       ("two-tcp", [0, 75, 150], tcp))
        for name, cuts, env in layouts:
            n = len(cuts) - 1
            data = os.path.join(work, name + ".dat")
            for k in range(n):
                open(data + ".I%d" % k, "w").writelines(rows[cuts[k]:cuts[k + 1]])
            p = run(*LAUNCH, "-n", str(n), prog_p,
                    make_par(work, name, data, input_result=base, passes=passes), env=env)
            if c("%s: training from the input result" % name, p.returncode == 0,
                 p.stdout[-800:] + p.stderr):
                runs[name] = n
        assigned = {}
        for name, n in runs.items():
            out = outputs(work, name, n).splitlines()
            assigned[name] = [line[15:20].strip() for line in out]
            asg = os.path.join(work, name + ".asg")
            open(asg, "w").write("".join(a + "\n" for a in assigned[name]))
            p = run(members, check_par, asg)
            if not c("%s: members recomputed" % name, p.returncode == 0, p.stdout + p.stderr):
                continue
            figures = {}
            for line in p.stdout.splitlines():
                w = line.split()
                if w and w[0] == "segment":
                    figures[w[1]] = (int(w[2]), float(w[3]))
                elif w and w[0] == "model":
                    model = float(w[1])
            d = run(dump, os.path.join(work, name + ".res"))
            final, glob = clusters(d.stdout, 1)
            c("%s: final clusters are the assigned ones" % name,
              sorted(final) == sorted(figures), (sorted(final), sorted(figures)))
            for k, (pop, cond, _) in final.items():
                want = figures.get(k, (None, float("nan")))
                c("%s: cluster %s population" % (name, k), pop == want[0], (pop, want[0]))
                c("%s: cluster %s Condorcet value" % (name, k), abs(cond - want[1]) <= 1e-9,
                  (cond, want[1]))
            c("%s: global Condorcet value" % name, glob is not None and abs(glob - model) <= 1e-9,
              (glob, model))
        if moving:
            check_moving(c, work, runs, prog_s, dump, whole)
            return 0 if c.failed == 0 else 1
        serial_trained = run(dump, os.path.join(work, "serial.res"), "--extremes").stdout
        for name in runs:
            if name == "serial" or assigned[name] != assigned["serial"]:
                continue
            mine = run(dump, os.path.join(work, name + ".res"), "--extremes").stdout
            a, _ = clusters(mine, 2)
            b, _ = clusters(serial_trained, 2)
            c("%s: clusters as trained are the serial run's" % name,
              sorted(a) == sorted(b) and all(
                  a[k][0] == b[k][0] and abs(a[k][1] - b[k][1]) <= 1e-9 and a[k][2] == b[k][2]
                  for k in a), (a, b))
            applied = {}
            for which in ("serial", name):
                tag = "apply-" + which
                p = run(prog_s, make_par(work, tag, whole, mode="application",
                                         input_result=os.path.join(work, which + ".res")))
                if c("%s: application of the %s result" % (name, which), p.returncode == 0,
                     p.stdout[-800:] + p.stderr):
                    applied[which] = outputs(work, tag, 0)
            c("%s: its application scores as the serial result's" % name,
              len(applied) == 2 and applied["serial"] == applied[name])
    finally:
        if c.failed == 0:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print("files kept in", work)
        print("%d passed, %d failed" % (c.passed, c.failed))
    return 0 if c.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
