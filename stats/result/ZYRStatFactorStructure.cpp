// ZYRStatFactorStructure: members and items of the factor structure.
#include "stats/result/ZYRStatFactorStructure.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

namespace {
// These texts are both the tags that writeItems puts in the file and the keys that readItem
// compares in full, so changing one makes the same item in files saved earlier go unrecognised.
const char* const NamesItem = "FAC_FS sorted names of input variables";
const char* const LoadingsItem = "FAC_FS sorted factor loading of input variables";
const char* const CorrelationsItem = "FAC_FS sorted correlations of input variables";
} // namespace

ZYRStatFactorStructure::ZYRStatFactorStructure() = default;

ZYRStatFactorStructure::ZYRStatFactorStructure(const ZYRStatFactorStructure* source) {
    if (source == nullptr) {
        return;
    }
    // Each member is copied on its own, so a source without correlations gives a copy without them
    // and hasCorrelations answers the same for both.
    pivNames = copyOf(source->pivNames);
    pivLoadings = copyOf(source->pivLoadings);
    pivCorrelations = copyOf(source->pivCorrelations);
}

ZYRStatFactorStructure::~ZYRStatFactorStructure() = default;

// Has to run before the setters, which change nothing while their member is absent. A second call
// replaces all three members and drops their values. With n = 3 the correlations are 3 x 3; with n
// = 0 they are a 0 x 0 matrix that still exists, so hasCorrelations gives 1.
void ZYRStatFactorStructure::setSize(long n) {
    pivNames = newNames(n);
    pivLoadings = newVector(n);
    pivCorrelations = newMatrix<double>(n, n);
}

void ZYRStatFactorStructure::setRearrangedVariableName(long i, const char* name) {
    setName(pivNames, i, name);
}
void ZYRStatFactorStructure::setRearrangedFactorOfVariable(long i, double value) {
    setValueAt(pivLoadings, i, value);
}
void ZYRStatFactorStructure::setRearrangedCorrelationOfVariables(long row, long column,
                                                                 double value) {
    setCell(pivCorrelations, row, column, value);
}
const char* ZYRStatFactorStructure::getRearrangedVariableName(long i) const {
    return nameAt(pivNames, i);
}
double ZYRStatFactorStructure::getRearrangedFactorOfVariable(long i) const {
    return valueAt(pivLoadings, i);
}
double ZYRStatFactorStructure::getRearrangedCorrelationOfVariables(long row, long column) const {
    return cellAt(pivCorrelations, row, column);
}
// The names alone decide the size, so a structure loaded without its names item reports 0 even if
// loadings were read.
long ZYRStatFactorStructure::getSize() const {
    return countOf(pivNames);
}

void ZYRStatFactorStructure::writeItems(ZYRCfOutFile& out) const {
    writeIf(out, NamesItem, pivNames);
    writeIf(out, LoadingsItem, pivLoadings);
    writeIf(out, CorrelationsItem, pivCorrelations);
}

// A match consumes the item's value and replaces the member; a return of 0 leaves the input
// untouched for the caller to deal with.
int ZYRStatFactorStructure::readItem(const std::string& name, ZYRCfInFile& in) {
    if (name == NamesItem) {
        readInto(in, pivNames);
    } else if (name == LoadingsItem) {
        readInto(in, pivLoadings);
    } else if (name == CorrelationsItem) {
        readInto(in, pivCorrelations);
    } else {
        return 0;
    }
    return 1;
}

void ZYRStatFactorStructure::addTexts(ZYRStatisticsResult::TextCheck& check) const {
    check.add(pivNames.get());
}
