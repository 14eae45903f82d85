#!/usr/bin/env python3
"""What a failing or refused statistics run leaves: the earlier outputs.

Usage: outputs_kept_check.py <zyrstats> <group>

Every mode of every method that writes output (taken from the table of
offsets_scales_check.py) first runs well, then again where the run must
fail; the failing run must end non-zero with the message that names the
cause and leave the earlier result file, output table and its description
byte for byte.

Groups:
  lines   an over-long input line at the first, a middle and the last record
          (2136), for training and application modes alike;
  late    refusals that come after the figures: a confidence level without a
          t quantile (7273), figures out of the double range (7302);
  guard   a stored figure that makes the output inf (2263), a stored row with
          one value more than its header gives, or one fewer of a figure the
          application uses (7304, 2038), and choices outside their lists
          (2241, 7285, 7364).
Exit 0 when every check holds, 1 otherwise.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import offsets_scales_check as table  # noqa: E402
import spine_check as base  # noqa: E402
from spine_check import check  # noqa: E402

RECORDS = 40
LONG_LINE = 2136


def rows():
    unit = table.unit_rows()
    return (unit * (RECORDS // len(unit) + 1))[:RECORDS]


def source(directory, name, data, long_at=None):
    lines = table.write_source(directory, name, data)
    if long_at is not None:
        path = os.path.join(directory, name + ".dat")
        with open(path) as f:
            text = f.read().splitlines()
        text[long_at - 1] += "0"
        with open(path, "w") as f:
            f.write("\n".join(text) + "\n")
    return lines


class Mode:
    """One mode of one method: a training run, or the application of a
    trained result (trained by the method's own training part)."""

    def __init__(self, directory, method, application):
        self.directory = directory
        self.name, self.number, self.part, _, self.apply = method
        self.application = application
        self.label = self.name.replace(" ", "_") + ("_app" if application else "")
        self.training = None

    def files(self):
        names = [self.label + ".out.dat", self.label + ".out.par"]
        if not self.application:
            names.append(self.label + ".cf")
        return names

    def snapshot(self):
        kept = {}
        for name in self.files():
            path = os.path.join(self.directory, name)
            kept[name] = open(path, "rb").read() if os.path.exists(path) else None
        return kept

    def method_part(self, part=None):
        if part is not None:
            return part
        if self.application:
            return self.apply(self.label, self.training)
        return self.part(self.label)

    def run(self, lines, part=None):
        par = base.parameter_file(self.directory, self.method_part(part), lines, name=self.label)
        return base.zyrstats(self.directory, par, self.number, self.label)

    def prepare(self, data):
        """The trained result an application reads, and a good run whose
        outputs the failing runs must keep."""
        lines = source(self.directory, self.label + "_good", data)
        if self.application:
            name = self.label + "_trained"
            par = base.parameter_file(self.directory, self.part(name), lines, name=name)
            trained = base.zyrstats(self.directory, par, self.number, name)
            check(trained.rc == 0, "%s: training for the application ended %d"
                  % (self.label, trained.rc))
            self.training = os.path.join(self.directory, name + ".cf")
        good = self.run(lines)
        check(good.rc == 0, "%s: the good run ended %d (last message %s)"
              % (self.label, good.rc, good.last_message()))
        return self.snapshot()


def modes(directory):
    for method in table.METHODS:
        yield Mode(directory, method, False)
        if method[4] is not None:
            yield Mode(directory, method, True)


RUNS = []


def kept(mode, before, run, what, numbers):
    """The failing run ended non-zero with one of numbers among its
    messages, and every earlier output is as it was."""
    RUNS.append(what)
    check(run.rc != 0 and any(n in run.numbers() for n in numbers),
          "%s, %s: exit %d, messages %s (expected one of %s)"
          % (mode.label, what, run.rc, run.numbers(), numbers))
    after = mode.snapshot()
    for name, text in before.items():
        check(after[name] == text, "%s, %s: %s was %s" % (
            mode.label, what, name, "removed" if after[name] is None else "replaced"))


# --- groups -----------------------------------------------------------------

def group_lines(directory):
    data = rows()
    for mode in modes(directory):
        before = mode.prepare(data)
        for at in (1, RECORDS // 2, RECORDS):
            lines = source(directory, "%s_long%d" % (mode.label, at), data, long_at=at)
            kept(mode, before, mode.run(lines), "a long line at record %d" % at, [LONG_LINE])


def group_late(directory):
    data = rows()
    methods = {m.label: m for m in modes(directory)}
    # The regression's intervals are computed after its figures.
    mode = methods["regression"]
    before = mode.prepare(data)
    part = mode.part(mode.label)
    part[part.index("0 0.95 1")] = "0 1.0 1"
    kept(mode, before, mode.run(source(directory, "level", data), part), "confidence level 1",
         [7273])
    # Figures that no double holds, for every method whose figures carry
    # the scale.
    for label, column in (("regression", "Y"), ("factors", "X1"),
                          ("covariance_components", "X1")):
        mode = methods[label]
        before = mode.prepare(data)
        scaled = table.transformed(data, {column: (table.Fraction(1e200), 0.0)})
        kept(mode, before, mode.run(source(directory, label + "_large", scaled)),
             "%s scaled by 1e200" % column, [table.OUT_OF_RANGE])


# The figures an application builds its scores or predictions from: a row
# of them with a value fewer is refused as well.
APPLIED = {"LINR matrix", "LINR regression constant", "LINR regression variable means",
           "LINR exponent of variable", "FAC_FREG regression matrix",
           "FAC_IA means of input variables", "FAC_IA covariances of variables"}


def damaged_copies(path):
    """(what, text) of copies of a result file: the first row of numbers of
    each numeric item with one value more, and of each applied figure with
    one fewer."""
    with open(path) as f:
        lines = f.read().splitlines()
    for k, line in enumerate(lines):
        parts = line.split(",")
        if len(parts) < 4 or parts[1] not in ("array", "matrix") or parts[2] == "string":
            continue
        if int(parts[3]) < 1 or k + 1 >= len(lines):
            continue
        longer = lines[:k + 1] + [lines[k + 1] + ",1"] + lines[k + 2:]
        yield "%s with a value more" % parts[0], "\n".join(longer) + "\n"
        values = lines[k + 1].split(",")
        if parts[0] in APPLIED and len(values) > 1:
            shorter = lines[:k + 1] + [",".join(values[:-1])] + lines[k + 2:]
            yield "%s with a value fewer" % parts[0], "\n".join(shorter) + "\n"


def group_guard(directory):
    data = rows()
    for mode in modes(directory):
        if not mode.application:
            continue
        before = mode.prepare(data)
        lines = source(directory, mode.label + "_guard", data)
        trained = mode.training
        with open(trained) as f:
            original = f.read()
        # Stored figures near the ends of the range that are finite each but
        # take the predictions or scores past the largest double: a slope of
        # 1e308, or a coefficient of 1e308 over a variance of 1e-300.
        edits = {"regression": {"LINR matrix,": "1e308"},
                 "factors": {"FAC_FREG regression matrix,": "1e308",
                             "FAC_IA covariances of variables,": "1e-300"}}[mode.name]
        text = original.splitlines()
        for item, figure in edits.items():
            k = next(i for i, line in enumerate(text) if line.startswith(item))
            values = text[k + 1].split(",")
            values[0] = figure
            text[k + 1] = ",".join(values)
        with open(trained, "w") as f:
            f.write("\n".join(text) + "\n")
        kept(mode, before, mode.run(lines), "a stored figure of 1e308", [2263])
        for what, copy in damaged_copies(trained_copy(trained, original)):
            with open(trained, "w") as f:
                f.write(copy)
            kept(mode, before, mode.run(lines), what, [7304, 2038])
        with open(trained, "w") as f:
            f.write(original)
    # Choices outside their lists, just below and just above.
    choices = {"factors": [(-1, 3)] * 3, "components": [(-1, 2)], "curve 0": [(-1, 7)]}
    for mode in modes(directory):
        if mode.application or mode.name not in choices:
            continue
        before = mode.prepare(data)
        lines = source(directory, mode.label + "_choice", data)
        for position, bad in enumerate(choices[mode.name]):
            for value in bad:
                part = choice_part(mode, position, value)
                kept(mode, before, mode.run(lines, part), "choice %d = %d" % (position, value),
                     [2241, 7285, 7364])


def trained_copy(trained, original):
    path = trained + ".orig"
    with open(path, "w") as f:
        f.write(original)
    return path


def choice_part(mode, position, value):
    """The method part with one of its fixed-list choices set to value."""
    part = mode.part(mode.label)
    if mode.name == "factors":
        # Diagonal change, factor rule and rotation follow the names.
        offset = part.index(table.COLUMNS[-1]) + 1
        index = offset + [0, 1, 4][position]
    elif mode.name == "components":
        index = part.index(table.COLUMNS[-1]) + 1
    else:
        index = 3
    part[index] = str(value)
    return part


GROUPS = {"lines": group_lines, "late": group_late, "guard": group_guard}

if __name__ == "__main__":
    base.ZYRSTATS = os.path.abspath(sys.argv[1])
    group = sys.argv[2]
    work = tempfile.mkdtemp(prefix="outputs_kept_%s_" % group, dir=os.getcwd())
    GROUPS[group](work)
    print("%d failing runs" % len(RUNS))
    if base.FAILURES:
        print("%d checks failed; files kept in %s" % (len(base.FAILURES), work))
        sys.exit(1)
    shutil.rmtree(work)
    sys.exit(0)
