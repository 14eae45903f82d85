// ZYRStatFactorStatistic: members and items of the unrotated solution.
#include "stats/result/ZYRStatFactorStatistic.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

namespace {
// Keys shared by writeItems() and readItem(). The loadings key says "factor of variables" where
// the rotation says "factors of variables"; the exact spelling counts, because the comparison
// covers the whole text.
const char* const VariableNamesItem = "FAC_FA names of input variables";
const char* const FactorNamesItem = "FAC_FA names of factors";
const char* const PercentagesItem = "FAC_FA factor percentages";
const char* const EigenVectorsItem = "FAC_FA factor eigenvectors";
const char* const LoadingsItem = "FAC_FA factor of variables";
const char* const CommunalitiesItem = "FAC_FA communalities of variables";
} // namespace

ZYRStatFactorStatistic::ZYRStatFactorStatistic() = default;

// A null source gives an empty part with all six pointers null. Otherwise each member is copied
// separately, so the copy and the source can be changed or destroyed independently of each other's
// pointers.
ZYRStatFactorStatistic::ZYRStatFactorStatistic(const ZYRStatFactorStatistic* source) {
    if (source == nullptr) {
        return;
    }
    pivVariableNames = copyOf(source->pivVariableNames);
    pivFactorNames = copyOf(source->pivFactorNames);
    pivPercentages = copyOf(source->pivPercentages);
    pivEigenVectors = copyOf(source->pivEigenVectors);
    pivLoadings = copyOf(source->pivLoadings);
    pivCommunalities = copyOf(source->pivCommunalities);
}

ZYRStatFactorStatistic::~ZYRStatFactorStatistic() = default;

// Replaces every member, so sizing comes before filling. The eigenvectors are stored factor by
// variable, the loadings variable by factor: with n = 4 and m = 2 that is 2 x 4 against 4 x 2,
// beside 2 x 2 percentages and 4 communalities.
void ZYRStatFactorStatistic::setSize(long n, long m) {
    pivVariableNames = newNames(n);
    pivFactorNames = newNames(m);
    pivPercentages = newMatrix<double>(m, 2);
    pivEigenVectors = newMatrix<double>(m, n);
    pivLoadings = newMatrix<double>(n, m);
    pivCommunalities = newVector(n);
}

void ZYRStatFactorStatistic::setVariableName(long i, const char* name) {
    setName(pivVariableNames, i, name);
}
void ZYRStatFactorStatistic::setFactorName(long j, const char* name) {
    setName(pivFactorNames, j, name);
}
// Column 0 holds the factor's own share, column 1 the running total, which is stored as given and
// not summed here. For shares of 40 and 25 the caller passes (0, 40, 40) and (1, 25, 65).
void ZYRStatFactorStatistic::setPercentageOfFactor(long j, double percentage, double cumulative) {
    setCell(pivPercentages, j, 0, percentage);
    setCell(pivPercentages, j, 1, cumulative);
}
// The factor index comes first here, while setFactorOfVariable() takes the variable first. Both
// are long, so the compiler does not notice swapped arguments.
void ZYRStatFactorStatistic::setEigenVectorOfFactor(long j, long i, double value) {
    setCell(pivEigenVectors, j, i, value);
}
void ZYRStatFactorStatistic::setFactorOfVariable(long i, long j, double value) {
    setCell(pivLoadings, i, j, value);
}
// One figure per variable, held in a vector; the rotation keeps three per variable in a matrix.
void ZYRStatFactorStatistic::setCommunalityOfVariable(long i, double value) {
    setValueAt(pivCommunalities, i, value);
}

const char* ZYRStatFactorStatistic::getVariableName(long i) const {
    return nameAt(pivVariableNames, i);
}
const char* ZYRStatFactorStatistic::getFactorName(long j) const {
    return nameAt(pivFactorNames, j);
}
// Reads the same two columns that setPercentageOfFactor() fills, so the two methods must agree on
// their order.
void ZYRStatFactorStatistic::getPercentageOfFactor(long j, double& percentage,
                                                   double& cumulative) const {
    percentage = cellAt(pivPercentages, j, 0);
    cumulative = cellAt(pivPercentages, j, 1);
}
double ZYRStatFactorStatistic::getEigenVectorOfFactor(long j, long i) const {
    return cellAt(pivEigenVectors, j, i);
}
double ZYRStatFactorStatistic::getFactorOfVariable(long i, long j) const {
    return cellAt(pivLoadings, i, j);
}
double ZYRStatFactorStatistic::getCommunalityOfVariable(long i) const {
    return valueAt(pivCommunalities, i);
}
// Reports the lengths of the two name arrays, so n and m need no items of their own in the file.
void ZYRStatFactorStatistic::getSize(long& n, long& m) const {
    n = countOf(pivVariableNames);
    m = countOf(pivFactorNames);
}

// There is no type item here, unlike in the input analysis and the rotation, so every item goes
// through writeIf().
void ZYRStatFactorStatistic::writeItems(ZYRCfOutFile& out) const {
    writeIf(out, VariableNamesItem, pivVariableNames);
    writeIf(out, FactorNamesItem, pivFactorNames);
    writeIf(out, PercentagesItem, pivPercentages);
    writeIf(out, EigenVectorsItem, pivEigenVectors);
    writeIf(out, LoadingsItem, pivLoadings);
    writeIf(out, CommunalitiesItem, pivCommunalities);
}

// Tries the names one after another and returns 1 once a member has been handed to the reader. A
// new item needs a key, a line in writeItems() and a branch here, or it is written but not
// recognised on loading.
int ZYRStatFactorStatistic::readItem(const std::string& name, ZYRCfInFile& in) {
    if (name == VariableNamesItem) {
        readInto(in, pivVariableNames);
    } else if (name == FactorNamesItem) {
        readInto(in, pivFactorNames);
    } else if (name == PercentagesItem) {
        readInto(in, pivPercentages);
    } else if (name == EigenVectorsItem) {
        readInto(in, pivEigenVectors);
    } else if (name == LoadingsItem) {
        readInto(in, pivLoadings);
    } else if (name == CommunalitiesItem) {
        readInto(in, pivCommunalities);
    } else {
        return 0;
    }
    return 1;
}

// Passes borrowed pointers to the names; each is null if setSize() has not run and no names were
// copied or read.
void ZYRStatFactorStatistic::addTexts(ZYRStatisticsResult::TextCheck& check) const {
    check.add(pivVariableNames.get());
    check.add(pivFactorNames.get());
}
