// ZYRStatCorrelationMatrix: members and items of the correlation part.
#include "stats/result/ZYRStatCorrelationMatrix.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

namespace {
// Keeps names, coefficients and two significance lists in separately allocated arrays, any of
// which may be absent. The setters and getters reach them through the ZYRStatParts helpers.
// writeItems and readItem share the item names below, so a changed name no longer matches files
// already written.
const char* const NamesItem = "MATCOR variable names";
const char* const CoefficientsItem = "MATCOR coefficients";
const char* const LevelsItem = "MATCOR significance levels";
const char* const ValuesItem = "MATCOR significance values";
} // namespace

ZYRStatCorrelationMatrix::ZYRStatCorrelationMatrix() = default;

// A null source gives the same empty part as the default constructor. Otherwise each of the four
// arrays is copied on its own, and a new member has to be added here too.
ZYRStatCorrelationMatrix::ZYRStatCorrelationMatrix(const ZYRStatCorrelationMatrix* source) {
    if (source == nullptr) {
        return;
    }
    pivNames = copyOf(source->pivNames);
    pivCoefficients = copyOf(source->pivCoefficients);
    pivSigLevels = copyOf(source->pivSigLevels);
    pivSigValues = copyOf(source->pivSigValues);
}

ZYRStatCorrelationMatrix::~ZYRStatCorrelationMatrix() = default;

void ZYRStatCorrelationMatrix::setSize(long rows, long columns) {
    // One name per row; the column count plays no part, so a matrix of 3 rows and 2 columns gets 3
    // names.
    pivNames = newNames(rows);
    pivCoefficients = newMatrix<double>(rows, columns);
}
void ZYRStatCorrelationMatrix::setSigArraySize(long k) {
    // Both lists get the same length, which pairs the level at i with the value at i. Earlier
    // contents of both are replaced.
    pivSigLevels = newVector(k);
    pivSigValues = newVector(k);
}
void ZYRStatCorrelationMatrix::setVariableName(long i, const char* name) {
    setName(pivNames, i, name);
}
void ZYRStatCorrelationMatrix::setCoefficient(long row, long column, double value) {
    setCell(pivCoefficients, row, column, value);
}
void ZYRStatCorrelationMatrix::setSigArrayLevel(long i, double value) {
    setValueAt(pivSigLevels, i, value);
}
void ZYRStatCorrelationMatrix::setSigArrayValue(long i, double value) {
    setValueAt(pivSigValues, i, value);
}

const char* ZYRStatCorrelationMatrix::getVariableName(long i) const {
    return nameAt(pivNames, i);
}
double ZYRStatCorrelationMatrix::getCoefficient(long row, long column) const {
    return cellAt(pivCoefficients, row, column);
}
double ZYRStatCorrelationMatrix::getSigArrayLevel(long i) const {
    return valueAt(pivSigLevels, i);
}
double ZYRStatCorrelationMatrix::getSigArrayValue(long i) const {
    return valueAt(pivSigValues, i);
}
void ZYRStatCorrelationMatrix::getSize(long& rows, long& columns) const {
    // Reports 0 by 0 while there are no coefficients, even if names are present.
    rows = pivCoefficients ? pivCoefficients->getNbRows() : 0;
    columns = pivCoefficients ? pivCoefficients->getNbColumns() : 0;
}
void ZYRStatCorrelationMatrix::getSigArraySize(long& k) const {
    // Counts the levels alone; setSigArraySize keeps the values equally long.
    k = countOf(pivSigLevels);
}

void ZYRStatCorrelationMatrix::writeItems(ZYRCfOutFile& out) const {
    writeIf(out, NamesItem, pivNames);
    writeIf(out, CoefficientsItem, pivCoefficients);
    writeIf(out, LevelsItem, pivSigLevels);
    writeIf(out, ValuesItem, pivSigValues);
}

// Items are matched by name and not by position, so this part does not depend on the order in
// which writeItems puts them.
int ZYRStatCorrelationMatrix::readItem(const std::string& name, ZYRCfInFile& in) {
    if (name == NamesItem) {
        readInto(in, pivNames);
    } else if (name == CoefficientsItem) {
        readInto(in, pivCoefficients);
    } else if (name == LevelsItem) {
        readInto(in, pivSigLevels);
    } else if (name == ValuesItem) {
        readInto(in, pivSigValues);
    } else {
        // Nothing has been read from the stream at this point, so the caller can offer the same
        // item to another part.
        return 0;
    }
    return 1;
}

void ZYRStatCorrelationMatrix::addTexts(ZYRStatisticsResult::TextCheck& check) const {
    // The names are the only texts held here; the other members are numbers.
    check.add(pivNames.get());
}
