// ZYRStatFactorRotation: members and items of the rotated solution.
#include "stats/result/ZYRStatFactorRotation.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

namespace {
// FAC_FR is also the beginning of FAC_FREG, the prefix of the regression items. The names must
// therefore be compared whole, as readItem() does; a test on the prefix alone would also claim
// "FAC_FREG names of factors".
const char* const TypeItem = "FAC_FR rotation type";
const char* const VariableNamesItem = "FAC_FR names of input variables";
const char* const FactorNamesItem = "FAC_FR names of factors";
const char* const PercentagesItem = "FAC_FR percentage of variance";
const char* const LoadingsItem = "FAC_FR factors of variables";
const char* const CommunalitiesItem = "FAC_FR communalities of variables";
const char* const IterationsItem = "FAC_FR iterations";
} // namespace

ZYRStatFactorRotation::ZYRStatFactorRotation() = default;

// Copies the type and all six members, including the iteration variances that setSize() leaves
// alone. With a null source the type stays at none and hasLoadings() gives 0.
ZYRStatFactorRotation::ZYRStatFactorRotation(const ZYRStatFactorRotation* source) {
    if (source == nullptr) {
        return;
    }
    ivRotationType = source->ivRotationType;
    pivVariableNames = copyOf(source->pivVariableNames);
    pivFactorNames = copyOf(source->pivFactorNames);
    pivPercentages = copyOf(source->pivPercentages);
    pivLoadings = copyOf(source->pivLoadings);
    pivCommunalities = copyOf(source->pivCommunalities);
    pivIterations = copyOf(source->pivIterations);
}

ZYRStatFactorRotation::~ZYRStatFactorRotation() = default;

// Call this before setRotationType() and the other setters, because it resets what they store.
// With n = 6 and m = 2 it asks for 6 variable names, 2 factor names, 2 percentages, 6 x 2 loadings
// and 6 x 3 communalities.
void ZYRStatFactorRotation::setSize(long n, long m) {
    ivRotationType = ZYR_ST_ROTATION_NONE;
    pivVariableNames = newNames(n);
    pivFactorNames = newNames(m);
    pivPercentages = newVector(m);
    pivLoadings = newMatrix<double>(n, m);
    pivCommunalities = newMatrix<double>(n, 3);
}

// Separate from setSize() because the number of iterations does not depend on n or m. An object
// that is sized again keeps its earlier variances until this is called.
void ZYRStatFactorRotation::setNbOfIterations(long k) {
    pivIterations = newVector(k);
}

void ZYRStatFactorRotation::setVariableName(long i, const char* name) {
    setName(pivVariableNames, i, name);
}
void ZYRStatFactorRotation::setFactorName(long j, const char* name) {
    setName(pivFactorNames, j, name);
}
void ZYRStatFactorRotation::setPercentageOfVariance(long j, double value) {
    setValueAt(pivPercentages, j, value);
}
void ZYRStatFactorRotation::setFactorOfVariable(long i, long j, double value) {
    setCell(pivLoadings, i, j, value);
}
// The column order 0 before, 1 after, 2 difference is shared with getCommunalityOfVariable() and
// with the file, so it must change in all places or none. The difference is stored as given and
// not computed: for 0.62 before and 0.60 after, the caller supplies the third figure and its sign.
void ZYRStatFactorRotation::setCommunalityOfVariable(long i, double beforeRotation,
                                                     double afterRotation, double difference) {
    setCell(pivCommunalities, i, 0, beforeRotation);
    setCell(pivCommunalities, i, 1, afterRotation);
    setCell(pivCommunalities, i, 2, difference);
}
void ZYRStatFactorRotation::setIterationVariance(long t, double value) {
    setValueAt(pivIterations, t, value);
}

const char* ZYRStatFactorRotation::getVariableName(long i) const {
    return nameAt(pivVariableNames, i);
}
const char* ZYRStatFactorRotation::getFactorName(long j) const {
    return nameAt(pivFactorNames, j);
}
double ZYRStatFactorRotation::getPercentageOfVariance(long j) const {
    return valueAt(pivPercentages, j);
}
double ZYRStatFactorRotation::getFactorOfVariable(long i, long j) const {
    return cellAt(pivLoadings, i, j);
}
void ZYRStatFactorRotation::getCommunalityOfVariable(long i, double& beforeRotation,
                                                     double& afterRotation,
                                                     double& difference) const {
    beforeRotation = cellAt(pivCommunalities, i, 0);
    afterRotation = cellAt(pivCommunalities, i, 1);
    difference = cellAt(pivCommunalities, i, 2);
}
double ZYRStatFactorRotation::getIterationVariance(long t) const {
    return valueAt(pivIterations, t);
}
// Taken from the array length set by setNbOfIterations() or by reading the file, not from the
// number of setIterationVariance() calls.
long ZYRStatFactorRotation::getNbOfIterations() const {
    return countOf(pivIterations);
}
// The name arrays define n and m; the loadings and percentages are not compared with them.
void ZYRStatFactorRotation::getSize(long& n, long& m) const {
    n = countOf(pivVariableNames);
    m = countOf(pivFactorNames);
}

void ZYRStatFactorRotation::writeItems(ZYRCfOutFile& out) const {
    // Written even when there are no loadings. A rotation holding only its type therefore reaches
    // the file, but the result's load() drops it again.
    out.writeToken(TypeItem, static_cast<long>(ivRotationType));
    writeIf(out, VariableNamesItem, pivVariableNames);
    writeIf(out, FactorNamesItem, pivFactorNames);
    writeIf(out, PercentagesItem, pivPercentages);
    writeIf(out, LoadingsItem, pivLoadings);
    writeIf(out, CommunalitiesItem, pivCommunalities);
    writeIf(out, IterationsItem, pivIterations);
}

// Each name is matched on its own, so the items may arrive in a different order from the one
// writeItems() uses. An unknown name gives 0 and leaves the stream to the next part.
int ZYRStatFactorRotation::readItem(const std::string& name, ZYRCfInFile& in) {
    if (name == TypeItem) {
        // Read as a long and then cast without a range check, the counterpart of the cast in
        // writeItems().
        long type = 0;
        in.readTokenValue(type);
        ivRotationType = static_cast<ZYR_StFactorRotation>(type);
    } else if (name == VariableNamesItem) {
        readInto(in, pivVariableNames);
    } else if (name == FactorNamesItem) {
        readInto(in, pivFactorNames);
    } else if (name == PercentagesItem) {
        readInto(in, pivPercentages);
    } else if (name == LoadingsItem) {
        // This item decides whether the part survives a load, since hasLoadings() tests only this
        // pointer.
        readInto(in, pivLoadings);
    } else if (name == CommunalitiesItem) {
        readInto(in, pivCommunalities);
    } else if (name == IterationsItem) {
        readInto(in, pivIterations);
    } else {
        return 0;
    }
    return 1;
}

// The rotation keeps its own copy of both name lists, separate from those of the other parts, so
// they are offered for checking here as well.
void ZYRStatFactorRotation::addTexts(ZYRStatisticsResult::TextCheck& check) const {
    check.add(pivVariableNames.get());
    check.add(pivFactorNames.get());
}
