#!/usr/bin/env python3
"""Writes the parameter files and the per-task partition files of the
descriptive-statistics tests from iris.dat and iris.fields (which
tests/tools/arff2flat.py made). Run from the repository root:

    python3 tests/descstat/make_fixtures.py

Every parameter file names its inputs relative to the repository root and
writes its message, status, result and output files under
build/tests/descstat/. Python standard library only.
"""
import os

HERE = "tests/descstat"
OUT = "build/tests/descstat"
FIELDS = open(os.path.join(HERE, "iris.fields")).read()
# Petal length split at two explicit limits.
NUM_FIELDS = FIELDS.replace("petallength\ncont single 1 9 11\n",
                            "petallength\ncont single 1 9 11 bucket-limits 2 2.45 4.95\n")
ROWS = open(os.path.join(HERE, "iris.dat")).read().splitlines(True)
STATS = ["sepallength", "sepalwidth", "petallength", "petalwidth", "class"]


def names(keyword, items):
    return "%s %d\n" % (keyword, len(items)) + "".join(i + "\n" for i in items)


def par(name, datafile="tests/descstat/iris.dat", fields=FIELDS, options=None, stats=STATS,
        split=None, quant=(), limits=(), extremes=0, output=(), output_part=True,
        sample=(), size=0, stype="no-sampling", complement=None):
    h = ("Version   6.0\nTB-Version  6.1.0\nsettings-name\nIris statistics\n"
         "algorithm desc-quant-sample\n"
         "message-file %s/%s.msg\nlast-message-file %s/%s.lst\n"
         "trace-file %s/%s.trc\ntrace-level 0\nstatus-file %s/%s.sts\n"
         % ((OUT, name) * 4))
    h += "mining-class-type 34\n"
    if options:
        h += "options 0\n%s\n" % options
    h += "result-type 20\n"
    h += ("value-mappings 0\ndiscretizations 0\nname-mappings 0\ndata-source\nIris\n"
          "datatype UVXFILE\ndatafiles 1\n%s\n" % datafile + fields +
          "computed-fields 0\nrecord-filter-disjunctions 0\n")
    if output and output_part:
        h += ("output\nIris output\ndatatype UVXFILE\noutput-parameter-file %s/%s.opar\n"
              "%s/%s.out\n" % (OUT, name, OUT, name))
    h += names("statistics-fields", stats)
    if split:
        h += "bivar-stat-field %s\n" % split
    h += names("quantile-fields", quant)
    h += "quantiles %d%s\n" % (len(limits), "".join(" %g" % l for l in limits))
    h += "nb-extreme-values %d\n" % extremes
    h += names("output-fields", output)
    h += names("sample-fields", sample)
    h += "sample-size %d\nsample-type %s\n" % (size, stype)
    if complement is not None:
        h += "sample-complement %d\n" % complement
    h += "result-file %s/%s.res\n" % (OUT, name)
    with open(os.path.join(HERE, name + ".par"), "w") as f:
        f.write(h)


def write_rows(path, rows):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.writelines(rows)


def blank_species(row):
    return row[:16] + " " * 15 + "\n"


def main():
    full = dict(split="class", quant=["petallength"], limits=[0, 25, 50, 75, 100], extremes=3,
                output=["sepallength", "class"], sample=STATS, size=10, stype="first-records")
    par("iris_desc", **full)
    par("iris_complement", **dict(full, complement=1))
    par("iris_nosample", **dict(full, sample=(), size=0, stype="no-sampling"))
    par("iris_nostats", stats=(), output=["sepallength", "class"], sample=STATS, size=10,
        stype="first-records")
    par("iris_num", fields=NUM_FIELDS, split="petallength")
    par("iris_random", sample=STATS, size=10, stype="random-fixed-size-rep")
    par("iris_explore", options="-explore", stats=STATS)
    # The unit tests of the partition message set the model up from these.
    par("unit_class", split="class")
    par("unit_num", stats=["sepallength"], fields=NUM_FIELDS, split="petallength")
    # The statistics pre-pass of the clustering programs (doPass).
    par("dopass_mpi", datafile="tests/descstat/mpi/split/iris.dat")
    par("dopass_serial")
    # Refusals.
    par("fail_limit", quant=["petallength"], limits=[-0.5, 50])
    par("pass_limits", quant=["petallength"], limits=[0, 100])
    par("fail_nothing", stats=())
    par("fail_quant_only", stats=(), quant=["petallength"], limits=[50])
    par("fail_output_part", output=["class"], output_part=False)
    par("fail_extremes", extremes=-1)
    write_rows(os.path.join(HERE, "empty", "iris.dat"), [])
    par("fail_empty", datafile="tests/descstat/empty/iris.dat")

    # MPI: three partitions, and the variants of the table.
    cuts = [(0, 40), (40, 100), (100, 150)]
    sets = {
        "split": [ROWS[a:b] for a, b in cuts],
        "inv2": [ROWS[0:40], ROWS[40:100],
                 [blank_species(r) if i < 2 else r for i, r in enumerate(ROWS[100:150])]],
        "inv0": [[blank_species(r) if i < 2 else r for i, r in enumerate(ROWS[0:40])],
                 ROWS[40:100], ROWS[100:150]],
        "empty1": [ROWS[0:40], [], ROWS[100:150]],
        "empty0": [[], ROWS[40:100], ROWS[100:150]],
        "allempty": [[], [], []],
    }
    for key, parts in sets.items():
        for k, rows in enumerate(parts):
            write_rows(os.path.join(HERE, "mpi", key, "iris.dat.I%d" % k), rows)
        data = "tests/descstat/mpi/%s/iris.dat" % key
        par("mpi_%s_class" % key, datafile=data, split="class")
        par("mpi_%s_num" % key, datafile=data, fields=NUM_FIELDS, split="petallength")
        # The serial runs over the same records, one file.
        write_rows(os.path.join(HERE, "mpi", key, "whole.dat"), [r for p in parts for r in p])
        whole = "tests/descstat/mpi/%s/whole.dat" % key
        par("serial_%s_class" % key, datafile=whole, split="class")
        par("serial_%s_num" % key, datafile=whole, fields=NUM_FIELDS, split="petallength")
    # Task 1's partition file is missing.
    for k in (0, 2):
        write_rows(os.path.join(HERE, "mpi", "missing", "iris.dat.I%d" % k), sets["split"][k])
    par("mpi_missing", datafile="tests/descstat/mpi/missing/iris.dat", split="class")
    par("mpi_refuse_sample", sample=STATS, size=10, stype="first-records")
    par("mpi_refuse_quant", quant=["petallength"], limits=[50])
    par("mpi_refuse_explore", options="-exploreAll")


if __name__ == "__main__":
    main()
