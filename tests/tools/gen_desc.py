#!/usr/bin/env python3
"""gen_desc: seeded records for the descriptive-statistics benchmark.

    gen_desc.py N OUTDIR [SEED]

Writes OUTDIR/desc.dat (N fixed-width records: four continuous fields a to d
and a categorical field e of five values), its per-task partitions
OUTDIR/np2/desc.dat.I<k> and OUTDIR/np4/desc.dat.I<k> (consecutive slices),
and the parameter files OUTDIR/serial.par, OUTDIR/np2.par and OUTDIR/np4.par
(statistics of all five fields split by e; messages, status and result in
OUTDIR). Python standard library only.
"""
import os
import random
import sys

FIELDS = ("recllen 44\ndatafields 5\n"
          "a\ncont single 1 1 8\nb\ncont single 1 10 17\nc\ncont single 1 19 26\n"
          "d\ncont single 1 28 35\ne\ncat single 1 37 43\n")


def par(out, name, data):
    text = ("Version   6.0\nTB-Version  6.1.0\nsettings-name\nBenchmark\n"
            "algorithm desc-quant-sample\n"
            "message-file {o}/{n}.msg\nlast-message-file {o}/{n}.lst\n"
            "trace-file {o}/{n}.trc\ntrace-level 0\nstatus-file {o}/{n}.sts\n"
            "mining-class-type 34\nresult-type 20\n"
            "value-mappings 0\ndiscretizations 0\nname-mappings 0\ndata-source\nBenchmark\n"
            "datatype UVXFILE\ndatafiles 1\n{d}\n{f}"
            "computed-fields 0\nrecord-filter-disjunctions 0\n"
            "statistics-fields 5\na\nb\nc\nd\ne\nbivar-stat-field e\n"
            "quantile-fields 0\nquantiles 0\nnb-extreme-values 0\noutput-fields 0\n"
            "sample-fields 0\nsample-size 0\nsample-type no-sampling\n"
            "result-file {o}/{n}.res\n").format(o=out, n=name, d=data, f=FIELDS)
    with open(os.path.join(out, name + ".par"), "w") as f:
        f.write(text)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    n, out = int(argv[1]), os.path.abspath(argv[2])
    rng = random.Random(int(argv[3]) if len(argv) > 3 else 7)
    os.makedirs(out, exist_ok=True)
    rows = []
    for _ in range(n):
        values = (rng.gauss(50, 10), rng.uniform(0, 100), rng.expovariate(0.1),
                  rng.gauss(0, 1))
        rows.append("%8.3f %8.3f %8.3f %8.3f v%-6d\n"
                    % (values + (rng.randrange(1, 6),)))
    with open(os.path.join(out, "desc.dat"), "w") as f:
        f.writelines(rows)
    par(out, "serial", os.path.join(out, "desc.dat"))
    for np_ in (2, 4):
        d = os.path.join(out, "np%d" % np_)
        os.makedirs(d, exist_ok=True)
        for k in range(np_):
            with open(os.path.join(d, "desc.dat.I%d" % k), "w") as f:
                f.writelines(rows[k * n // np_:(k + 1) * n // np_])
        par(out, "np%d" % np_, os.path.join(d, "desc.dat"))


if __name__ == "__main__":
    main(sys.argv)
