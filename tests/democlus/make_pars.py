#!/usr/bin/python3
"""Writes the parameter files of the clustering program's tests
(tests/democlus/*.par): run from the repository root,

    /usr/bin/python3 tests/democlus/make_pars.py

The files name their inputs relative to the repository root and write under
build/tests/democlus/."""
import os

HERE = "tests/democlus/"
OUT = "build/tests/democlus/"


def fields_of(data):
    return open(HERE + data + ".fields").read()


def names_of(data):
    lines = fields_of(data).split("\n")
    return [lines[i] for i in range(2, len(lines) - 1, 2)]


def par(name, active, suppl=(), data="vote", use="training", workdir=True, output=(),
        cluster="Cluster", score="Score", second="Second", second_score="SecondScore",
        confidence="Confidence", output_part=None, clusters=9, passes=0, accuracy=2,
        threshold=0.5, weights=None, types=None, inres=None, result=None, datafile=None,
        options=None, fields=None, pardir=HERE, outdir=OUT, npara=None, nstripe=None,
        nspan=None):
    OUT = outdir
    head = ""
    if workdir:
        head += "working-directory " + OUT + "\n"
    if options:
        head += "options " + options + "\n"
    s = ("Version   6.0\nTB-Version  6.1.0\nsettings-name\n%s\nalgorithm demo-clustering\n"
         "message-file %s%s.msg\nlast-message-file %s%s.lst\ntrace-file %s%s.trc\n"
         "trace-level 0\nstatus-file %s%s.sts\nmining-class-type 11\n%s"
         "value-mappings 0\ndiscretizations 0\nname-mappings 0\n"
         % (name, OUT, name, OUT, name, OUT, name, OUT, name, head))
    s += "data-source\n%s data\ndatatype UVXFILE\ndatafiles 1\n%s\n" % (
        name, datafile or HERE + data + ".dat")
    s += (fields or fields_of(data)) + "computed-fields 0\nrecord-filter-disjunctions 0\n"
    if output_part if output_part is not None else bool(output):
        s += ("output\n%s output\ndatatype UVXFILE\noutput-parameter-file %s%s.opar\n%s%s.out\n"
              % (name, OUT, name, OUT, name))
    s += "use-mode %s\n" % use
    for key, lst in (("active-fields", active), ("supplementary-fields", suppl),
                     ("output-fields", output)):
        s += "%s %d\n" % (key, len(lst)) + "".join(x + "\n" for x in lst)
    if output:
        for key, v in (("cluster-output-field", cluster), ("score-output-field", score),
                       ("confidence-field", confidence), ("second-cluster-field", second),
                       ("second-score-field", second_score)):
            if v:
                s += "%s %s\n" % (key, v)
    if weights is not None:
        s += "field-weights %d\n%s\n" % (len(weights), " ".join(str(w) for w in weights))
    s += "max-number-of-clusters %d\nmax-number-of-passes %d\n" % (clusters, passes)
    s += "outlier-treatment as-valid-values\nresult-file %s%s.res\n" % (OUT, result or name)
    if inres:
        s += "input-result-file %s%s.res\n" % (OUT, inres)
    s += "accuracy %s\nsimilarity-threshold %s\n" % (accuracy, threshold)
    t = types or []
    s += "weighting-flags %d\n%s\n" % (len(t), " ".join(str(x) for x in t))
    s += "distance-units 0\nwidth-units 0\n"
    s += "similarity-matrix-vmps %d\n" % len(active) + "\n" * len(active)
    s += "similarity-functions 0\n"
    for key, v in (("npara", npara), ("nstripe", nstripe), ("nspan", nspan)):
        if v is not None:
            s += "%s %d\n" % (key, v)
    with open(pardir + name + ".par", "w") as f:
        f.write(s)
    return pardir + name + ".par"


def main():
    votes = names_of("vote")[:16]
    out = ["Class"]
    par("vote_train", votes, ["Class"], output=out)
    par("vote_apply", votes, [], use="application", output=out, inres="vote_train",
        result="vote_apply_none")
    # Refusals.
    par("fail_testmode", votes, ["Class"], use="test")
    par("fail_apply_nooutput", votes, [], use="application", inres="vote_train",
        result="fail_apply_nooutput_none")
    par("fail_nooutputpart", votes, ["Class"], output=out, output_part=False)
    par("fail_apply_suppl", votes + ["Class"], [], use="application", output=out,
        inres="vote_train", result="fail_apply_suppl_none")
    par("vote_weighted_noclass", votes, [], weights=[2.0] + [1.0] * 15, passes=2)
    par("fail_apply_lacking", votes + ["Class"], [], use="application", output=out,
        inres="vote_weighted_noclass", result="fail_apply_lacking_none")
    # The MPI program (mpi_check.py): the partitions of vote.dat and every
    # output under build/tests/democlus/mpi/; the serial runs beside them
    # give what the MPI runs must equal.
    mpi = OUT + "mpi/"
    part = mpi + "vote.dat"
    par("vote_serial_train", votes, ["Class"], output=out, outdir=mpi)
    par("vote_serial_apply", votes, [], use="application", output=out,
        inres="vote_serial_train", result="vote_serial_apply_none", outdir=mpi)
    par("vote_train_mpi", votes, ["Class"], output=out, datafile=part, outdir=mpi)
    par("vote_train_mpi_1pass", votes, ["Class"], output=out, datafile=part, passes=1,
        outdir=mpi)
    par("vote_apply_mpi", votes, [], use="application", output=out, inres="vote_serial_train",
        result="vote_apply_mpi_none", datafile=part, outdir=mpi)
    # The same on data with invalid records and an unknown value (mpi_check.py
    # writes vote_mod.dat).
    par("vote_serial_apply_mod", votes, [], use="application", output=out,
        inres="vote_serial_train", result="vote_serial_apply_mod_none",
        datafile=mpi + "vote_mod.dat", outdir=mpi)
    par("vote_apply_mpi_mod", votes, [], use="application", output=out,
        inres="vote_serial_train", result="vote_apply_mpi_mod_none",
        datafile=mpi + "vote_mod.dat", outdir=mpi)
    par("mpi_apply_nooutput", votes, [], use="application", inres="vote_serial_train",
        result="mpi_apply_nooutput_none", datafile=part, outdir=mpi)
    par("mpi_testmode", votes, ["Class"], use="test", datafile=part, outdir=mpi)
    # Training on several tasks: one record per task and read, and without a
    # working directory (score mode 1).
    par("vote_train_mpi_npara1", votes, ["Class"], output=out, datafile=part, npara=1,
        outdir=mpi)
    # A sampled initial model (every fifth record) in stripes of 5 records.
    par("vote_train_mpi_sampled", votes, ["Class"], output=out, datafile=part, nstripe=5,
        nspan=100, outdir=mpi)
    par("vote_train_mpi_nowd", votes, ["Class"], output=out, datafile=part, workdir=False,
        outdir=mpi)
    # The known segments of peer/make_segments.py.
    par("segments_train", ["F%d" % i for i in range(8)] + ["X0", "X1"], output=["X0"],
        second=None, second_score=None, confidence=None, data="segments",
        datafile=HERE + "peer/segments.dat")
    # The same on four tasks (segments_check.py --mpi cuts the partitions).
    par("segments_train_mpi", ["F%d" % i for i in range(8)] + ["X0", "X1"], output=["X0"],
        second=None, second_score=None, confidence=None, data="segments",
        datafile=mpi + "segments.dat", outdir=mpi)


def bench(directory):
    """The benchmark's run over DIR/segments.dat, writing into DIR."""
    d = directory.rstrip("/") + "/"
    par("bench", ["F%d" % i for i in range(8)] + ["X0", "X1"], data="segments", clusters=9,
        passes=5, datafile=d + "segments.dat", pardir=d, outdir=d)


if __name__ == "__main__":
    import sys
    if len(sys.argv) > 2 and sys.argv[1] == "--bench":
        bench(sys.argv[2])
    else:
        main()
