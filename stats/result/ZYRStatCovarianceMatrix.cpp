// ZYRStatCovarianceMatrix: members and items of the covariance part.
#include "stats/result/ZYRStatCovarianceMatrix.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

namespace {
// Keeps variable names and a covariance matrix, both optional, and maps each to one named item of
// the result file. The same two constants serve writing and reading, so the two directions cannot
// drift apart.
const char* const NamesItem = "MATCOV variable names";
const char* const CoefficientsItem = "MATCOV coefficients";
} // namespace

ZYRStatCovarianceMatrix::ZYRStatCovarianceMatrix() = default;

// With a null source both members stay null; otherwise the new part gets its own names and matrix.
ZYRStatCovarianceMatrix::ZYRStatCovarianceMatrix(const ZYRStatCovarianceMatrix* source) {
    if (source == nullptr) {
        return;
    }
    pivNames = copyOf(source->pivNames);
    pivCovariances = copyOf(source->pivCovariances);
}

ZYRStatCovarianceMatrix::~ZYRStatCovarianceMatrix() = default;

void ZYRStatCovarianceMatrix::setSize(long rows, long columns) {
    // Names follow the rows only. Both members are made anew, so names and covariances set before
    // this call are lost.
    pivNames = newNames(rows);
    pivCovariances = newMatrix<double>(rows, columns);
}
void ZYRStatCovarianceMatrix::setVariableName(long i, const char* name) {
    setName(pivNames, i, name);
}
void ZYRStatCovarianceMatrix::setCovariance(long row, long column, double value) {
    setCell(pivCovariances, row, column, value);
}
const char* ZYRStatCovarianceMatrix::getVariableName(long i) const {
    return nameAt(pivNames, i);
}
double ZYRStatCovarianceMatrix::getCovariance(long row, long column) const {
    return cellAt(pivCovariances, row, column);
}
void ZYRStatCovarianceMatrix::getSize(long& rows, long& columns) const {
    // Without a matrix both outputs are set to 0, so the caller's variables are assigned in either
    // case.
    rows = pivCovariances ? pivCovariances->getNbRows() : 0;
    columns = pivCovariances ? pivCovariances->getNbColumns() : 0;
}

void ZYRStatCovarianceMatrix::writeItems(ZYRCfOutFile& out) const {
    writeIf(out, NamesItem, pivNames);
    writeIf(out, CoefficientsItem, pivCovariances);
}

int ZYRStatCovarianceMatrix::readItem(const std::string& name, ZYRCfInFile& in) {
    if (name == NamesItem) {
        readInto(in, pivNames);
    } else if (name == CoefficientsItem) {
        readInto(in, pivCovariances);
    } else {
        // An unknown name leaves the stream and both members untouched, and the 0 lets the caller
        // try the next part.
        return 0;
    }
    return 1;
}

void ZYRStatCovarianceMatrix::addTexts(ZYRStatisticsResult::TextCheck& check) const {
    // Covers the one member that holds text; the covariances are numbers.
    check.add(pivNames.get());
}
