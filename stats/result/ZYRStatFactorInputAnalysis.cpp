// ZYRStatFactorInputAnalysis: members and items of the input analysis.
#include "stats/result/ZYRStatFactorInputAnalysis.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

namespace {
// These texts are the keys of the file format: writeItems() writes them and readItem() compares
// them whole. After a change to one, the item in an existing file is no longer recognised here.
const char* const TypeItem = "FAC_IA type of diagonal change";
const char* const NamesItem = "FAC_IA names of input variables";
const char* const EigenValuesItem = "FAC_IA eigen values of variables";
const char* const MeansItem = "FAC_IA means of input variables";
const char* const CorrelationsItem = "FAC_IA correlations of variables";
const char* const CovariancesItem = "FAC_IA covariances of variables";
} // namespace

ZYRStatFactorInputAnalysis::ZYRStatFactorInputAnalysis() = default;

// Stands in for the deleted copy constructor and accepts null, which gives the same state as the
// default constructor: no diagonal change and no arrays or matrices. A member added to the class
// must be added here too, or copies made by the result's set() lose it.
ZYRStatFactorInputAnalysis::ZYRStatFactorInputAnalysis(const ZYRStatFactorInputAnalysis* source) {
    if (source == nullptr) {
        return;
    }
    ivDiagonalChange = source->ivDiagonalChange;
    pivNames = copyOf(source->pivNames);
    pivEigenValues = copyOf(source->pivEigenValues);
    pivMeans = copyOf(source->pivMeans);
    pivCorrelations = copyOf(source->pivCorrelations);
    pivCovariances = copyOf(source->pivCovariances);
}

ZYRStatFactorInputAnalysis::~ZYRStatFactorInputAnalysis() = default;

// Has to come before the setters, since it replaces everything they fill, and also before
// setDiagonalChangeType(), whose value it resets. With n = 3 it asks for 3 names, 3 eigenvalues, 3
// means and two 3 x 3 matrices.
void ZYRStatFactorInputAnalysis::setSize(long n) {
    ivDiagonalChange = ZYR_ST_DIAGONAL_NONE;
    pivNames = newNames(n);
    pivEigenValues = newVector(n);
    pivMeans = newVector(n);
    pivCorrelations = newMatrix<double>(n, n);
    pivCovariances = newMatrix<double>(n, n);
}

void ZYRStatFactorInputAnalysis::setVariableName(long i, const char* name) {
    setName(pivNames, i, name);
}
void ZYRStatFactorInputAnalysis::setEigenValue(long i, double value) {
    setValueAt(pivEigenValues, i, value);
}
void ZYRStatFactorInputAnalysis::setMean(long i, double value) {
    setValueAt(pivMeans, i, value);
}
// Passes on one cell only. The matrix is not mirrored here, so a symmetric pair takes two calls,
// for example (0, 1) and (1, 0).
void ZYRStatFactorInputAnalysis::setCorrelation(long row, long column, double value) {
    setCell(pivCorrelations, row, column, value);
}
void ZYRStatFactorInputAnalysis::setCovariance(long row, long column, double value) {
    setCell(pivCovariances, row, column, value);
}

const char* ZYRStatFactorInputAnalysis::getVariableName(long i) const {
    return nameAt(pivNames, i);
}
double ZYRStatFactorInputAnalysis::getEigenValue(long i) const {
    return valueAt(pivEigenValues, i);
}
double ZYRStatFactorInputAnalysis::getMean(long i) const {
    return valueAt(pivMeans, i);
}
double ZYRStatFactorInputAnalysis::getCorrelation(long row, long column) const {
    return cellAt(pivCorrelations, row, column);
}
double ZYRStatFactorInputAnalysis::getCovariance(long row, long column) const {
    return cellAt(pivCovariances, row, column);
}
// No size is stored; the length of the name array stands for it, and the other members are not
// consulted.
long ZYRStatFactorInputAnalysis::getSize() const {
    return countOf(pivNames);
}

void ZYRStatFactorInputAnalysis::writeItems(ZYRCfOutFile& out) const {
    // Written without a condition, so even a part with no arrays leaves this item. The
    // enumerator's number goes into the file, which means renumbering the enumeration changes the
    // meaning of existing files.
    out.writeToken(TypeItem, static_cast<long>(ivDiagonalChange));
    writeIf(out, NamesItem, pivNames);
    writeIf(out, EigenValuesItem, pivEigenValues);
    writeIf(out, MeansItem, pivMeans);
    writeIf(out, CorrelationsItem, pivCorrelations);
    writeIf(out, CovariancesItem, pivCovariances);
}

// Returns 1 when the name belongs to this part and its value has been requested from the file, 0
// when the stream was left untouched and another part may be asked. The 1 does not report whether
// the value was read successfully.
int ZYRStatFactorInputAnalysis::readItem(const std::string& name, ZYRCfInFile& in) {
    if (name == TypeItem) {
        // The value goes through a long because the reader fills a long reference, not an
        // enumeration. The cast does not check that the number is a known type.
        long type = 0;
        in.readTokenValue(type);
        ivDiagonalChange = static_cast<ZYR_StDiagonalChange>(type);
    } else if (name == NamesItem) {
        readInto(in, pivNames);
    } else if (name == EigenValuesItem) {
        readInto(in, pivEigenValues);
    } else if (name == MeansItem) {
        readInto(in, pivMeans);
    } else if (name == CorrelationsItem) {
        readInto(in, pivCorrelations);
    } else if (name == CovariancesItem) {
        readInto(in, pivCovariances);
    } else {
        return 0;
    }
    return 1;
}

// Only the names are text, so the numeric members are not offered. The check gets a plain pointer,
// null if no names exist, and ownership stays here.
void ZYRStatFactorInputAnalysis::addTexts(ZYRStatisticsResult::TextCheck& check) const {
    check.add(pivNames.get());
}
