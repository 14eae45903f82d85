// ZYRStatLinRegTable: the terms of a regression and their items.
#include "stats/result/ZYRStatLinRegTable.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

namespace {
// The first four items are written independently, each when its member exists; the last four
// describe where the terms come from and are written as a group.
const char* const NamesItem = "LINR matrix names";
const char* const MatrixItem = "LINR matrix";
const char* const ConstantItem = "LINR regression constant";
const char* const MeansItem = "LINR regression variable means";
const char* const FieldNamesItem = "LINR field name of variable";
const char* const MemberNamesItem = "LINR member name of variable";
const char* const TypesItem = "LINR type of variable";
const char* const ExponentsItem = "LINR exponent of variable";
} // namespace

ZYRStatLinRegTable::ZYRStatLinRegTable() = default;

ZYRStatLinRegTable::ZYRStatLinRegTable(const ZYRStatLinRegTable* source) {
    if (source == nullptr) {
        return;
    }
    // Absent members stay absent in the copy. This matters for the types: a table loaded without
    // them treats each term as numeric, and its copy must do the same.
    pivNames = copyOf(source->pivNames);
    pivCoefficients = copyOf(source->pivCoefficients);
    pivConstant = copyOf(source->pivConstant);
    pivMeans = copyOf(source->pivMeans);
    pivFieldNames = copyOf(source->pivFieldNames);
    pivMemberNames = copyOf(source->pivMemberNames);
    pivTypes = copyOf(source->pivTypes);
    pivExponents = copyOf(source->pivExponents);
}

ZYRStatLinRegTable::~ZYRStatLinRegTable() = default;

// Must come before any setter, since writes to absent members are dropped without notice. Calling
// it again discards everything set so far, the constant included.
void ZYRStatLinRegTable::setSize(long n) {
    pivNames = newNames(n);
    // One row per term and five fixed columns: 0 coefficient, 1 standard error, 2 beta, 3 F value,
    // 4 F probability. The setters and getters below share this numbering, and the matrix goes to
    // the file in this layout, so the columns cannot be reordered on one side only.
    pivCoefficients = newMatrix<double>(n, 5);
    // The constant belongs to the model and not to a term, so its vector has two places whatever n
    // is: the value and its standard error.
    pivConstant = newVector(2);
    pivMeans = newVector(n);
    pivFieldNames = newNames(n);
    pivMemberNames = newNames(n);
    // Zero is the type of a numeric term, so a term counts as numeric until setCategoricalVariable
    // marks it with 1.
    pivTypes = newInts(n);
    pivExponents = newInts(n);
}

void ZYRStatLinRegTable::setIndependentVariableName(long i, const char* name) {
    setName(pivNames, i, name);
}

void ZYRStatLinRegTable::setCoefficient(long i, long column, double value) {
    setCell(pivCoefficients, i, column, value);
}

double ZYRStatLinRegTable::coefficient(long i, long column) const {
    return cellAt(pivCoefficients, i, column);
}

void ZYRStatLinRegTable::setRegressionCoefficient(long i, double value) {
    setCoefficient(i, 0, value);
}
void ZYRStatLinRegTable::setStdError(long i, double value) {
    setCoefficient(i, 1, value);
}
void ZYRStatLinRegTable::setBetaCoefficient(long i, double value) {
    setCoefficient(i, 2, value);
}
void ZYRStatLinRegTable::setFValue(long i, double value) {
    setCoefficient(i, 3, value);
}
void ZYRStatLinRegTable::setFProbability(long i, double value) {
    setCoefficient(i, 4, value);
}

void ZYRStatLinRegTable::setMean(long i, double value) {
    setValueAt(pivMeans, i, value);
}

void ZYRStatLinRegTable::setConstant(double value, double standardError) {
    setValueAt(pivConstant, 0, value);
    setValueAt(pivConstant, 1, standardError);
}

// All four describing members are written, so a term that was categorical before loses its
// category. A squared term of field "age" is stored as type 0, field "age", empty member name and
// exponent 2.
void ZYRStatLinRegTable::setNumericVariable(long i, const char* fieldName, long exponent) {
    setValueAt(pivTypes, i, 0L);
    setName(pivFieldNames, i, fieldName);
    setName(pivMemberNames, i, "");
    setValueAt(pivExponents, i, exponent);
}

// The counterpart for an indicator term: field "region" with category "north" is stored as type 1
// with both names, and the exponent is set to 0 because it has no meaning here.
void ZYRStatLinRegTable::setCategoricalVariable(long i, const char* fieldName,
                                                const char* memberName) {
    setValueAt(pivTypes, i, 1L);
    setName(pivFieldNames, i, fieldName);
    setName(pivMemberNames, i, memberName);
    setValueAt(pivExponents, i, 0L);
}

// Counted from the display names, so a loaded table that lacks them has size 0 whatever its other
// members hold.
long ZYRStatLinRegTable::getSize() const {
    return countOf(pivNames);
}

const char* ZYRStatLinRegTable::getIndependentVariableName(long i) const {
    return nameAt(pivNames, i);
}
double ZYRStatLinRegTable::getRegressionCoefficient(long i) const {
    return coefficient(i, 0);
}
double ZYRStatLinRegTable::getStdError(long i) const {
    return coefficient(i, 1);
}
double ZYRStatLinRegTable::getBetaCoefficient(long i) const {
    return coefficient(i, 2);
}
double ZYRStatLinRegTable::getFValue(long i) const {
    return coefficient(i, 3);
}
double ZYRStatLinRegTable::getFProbability(long i) const {
    return coefficient(i, 4);
}
double ZYRStatLinRegTable::getMean(long i) const {
    return valueAt(pivMeans, i);
}

void ZYRStatLinRegTable::getConstant(double& value, double& standardError) const {
    value = valueAt(pivConstant, 0);
    standardError = valueAt(pivConstant, 1);
}

// Not the exact opposite of isNumericVariable: a stored type other than 0 or 1 makes both return
// 0. Without types this one gives 0 and the other 1.
int ZYRStatLinRegTable::isCategoricalVariable(long i) const {
    return (pivTypes && pivTypes->get(i) == 1) ? 1 : 0;
}

int ZYRStatLinRegTable::isNumericVariable(long i) const {
    return (!pivTypes || pivTypes->get(i) == 0) ? 1 : 0;
}

// Does not check the type: for a numeric term set by setNumericVariable the member name comes back
// empty, so callers ask isCategoricalVariable first.
void ZYRStatLinRegTable::getCategoricalVariable(long i, const char*& fieldName,
                                                const char*& memberName) const {
    fieldName = nameAt(pivFieldNames, i);
    memberName = nameAt(pivMemberNames, i);
}

void ZYRStatLinRegTable::getNumericVariable(long i, const char*& fieldName, long& exponent) const {
    // Without types the display name doubles as the field name. A term named "age" then gives
    // field "age" and exponent 1, so the caller needs no separate path for such tables.
    if (!pivTypes) {
        fieldName = nameAt(pivNames, i);
        exponent = 1;
        return;
    }
    fieldName = nameAt(pivFieldNames, i);
    exponent = valueAt(pivExponents, i);
}

void ZYRStatLinRegTable::writeItems(ZYRCfOutFile& out) const {
    writeIf(out, NamesItem, pivNames);
    writeIf(out, MatrixItem, pivCoefficients);
    writeIf(out, ConstantItem, pivConstant);
    writeIf(out, MeansItem, pivMeans);
    // The field names stand for the whole group, which setSize creates together. A table loaded
    // without these items is therefore written again without them.
    if (pivFieldNames) {
        writeIf(out, FieldNamesItem, pivFieldNames);
        writeIf(out, MemberNamesItem, pivMemberNames);
        writeIf(out, TypesItem, pivTypes);
        writeIf(out, ExponentsItem, pivExponents);
    }
}

// Each item replaces only its own member, so the items can arrive in any order and a missing one
// leaves its member as it was.
int ZYRStatLinRegTable::readItem(const std::string& name, ZYRCfInFile& in) {
    if (name == NamesItem) {
        readInto(in, pivNames);
    } else if (name == MatrixItem) {
        readInto(in, pivCoefficients);
    } else if (name == ConstantItem) {
        readInto(in, pivConstant);
    } else if (name == MeansItem) {
        readInto(in, pivMeans);
    } else if (name == FieldNamesItem) {
        readInto(in, pivFieldNames);
    } else if (name == MemberNamesItem) {
        readInto(in, pivMemberNames);
    } else if (name == TypesItem) {
        readInto(in, pivTypes);
    } else if (name == ExponentsItem) {
        readInto(in, pivExponents);
    } else {
        return 0;
    }
    return 1;
}

void ZYRStatLinRegTable::addTexts(ZYRStatisticsResult::TextCheck& check) const {
    check.add(pivNames.get());
    // Member names are handed over under the same condition as in writeItems, so the texts checked
    // match the texts written. Types and exponents are numbers and need no check.
    if (pivFieldNames) {
        check.add(pivFieldNames.get());
        check.add(pivMemberNames.get());
    }
}
