// ZYRStatFactorRegression: members and items of the factor-score regression.
#include "stats/result/ZYRStatFactorRegression.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

namespace {
// Other parts use the same wording for their name items; the FAC_FREG prefix is what keeps the
// keys apart.
const char* const VariableNamesItem = "FAC_FREG names of input variables";
const char* const FactorNamesItem = "FAC_FREG names of factors";
const char* const MatrixItem = "FAC_FREG regression matrix";
} // namespace

ZYRStatFactorRegression::ZYRStatFactorRegression() = default;

// A null source leaves all three members null, as after default construction. Any member added
// later needs its own copy line here.
ZYRStatFactorRegression::ZYRStatFactorRegression(const ZYRStatFactorRegression* source) {
    if (source == nullptr) {
        return;
    }
    pivVariableNames = copyOf(source->pivVariableNames);
    pivFactorNames = copyOf(source->pivFactorNames);
    pivMatrix = copyOf(source->pivMatrix);
}

ZYRStatFactorRegression::~ZYRStatFactorRegression() = default;

// Discards all names and coefficients, so it comes before the setters. With n = 5 and m = 2 it
// asks for 5 variable names, 2 factor names and a 5 x 2 matrix.
void ZYRStatFactorRegression::setSize(long n, long m) {
    pivVariableNames = newNames(n);
    pivFactorNames = newNames(m);
    pivMatrix = newMatrix<double>(n, m);
}

void ZYRStatFactorRegression::setVariableName(long i, const char* name) {
    setName(pivVariableNames, i, name);
}
void ZYRStatFactorRegression::setFactorName(long j, const char* name) {
    setName(pivFactorNames, j, name);
}
// The row i is the variable and the column j the factor; swapping them compiles, as both are long.
void ZYRStatFactorRegression::setRegressionCoefficient(long i, long j, double value) {
    setCell(pivMatrix, i, j, value);
}
const char* ZYRStatFactorRegression::getVariableName(long i) const {
    return nameAt(pivVariableNames, i);
}
const char* ZYRStatFactorRegression::getFactorName(long j) const {
    return nameAt(pivFactorNames, j);
}
double ZYRStatFactorRegression::getRegressionCoefficient(long i, long j) const {
    return cellAt(pivMatrix, i, j);
}
// Both counts come from the name arrays, not from the dimensions of the matrix.
void ZYRStatFactorRegression::getSize(long& n, long& m) const {
    n = countOf(pivVariableNames);
    m = countOf(pivFactorNames);
}

// n and m are not written as items of their own; after a load getSize() derives them from the name
// arrays.
void ZYRStatFactorRegression::writeItems(ZYRCfOutFile& out) const {
    writeIf(out, VariableNamesItem, pivVariableNames);
    writeIf(out, FactorNamesItem, pivFactorNames);
    writeIf(out, MatrixItem, pivMatrix);
}

// A result of 0 means the name is unknown here and nothing was taken from the stream.
int ZYRStatFactorRegression::readItem(const std::string& name, ZYRCfInFile& in) {
    if (name == VariableNamesItem) {
        readInto(in, pivVariableNames);
    } else if (name == FactorNamesItem) {
        readInto(in, pivFactorNames);
    } else if (name == MatrixItem) {
        readInto(in, pivMatrix);
    } else {
        return 0;
    }
    return 1;
}

// Offers both name lists, the only text in this part, in the order in which they are written.
void ZYRStatFactorRegression::addTexts(ZYRStatisticsResult::TextCheck& check) const {
    check.add(pivVariableNames.get());
    check.add(pivFactorNames.get());
}
