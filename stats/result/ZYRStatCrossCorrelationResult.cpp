// ZYRStatCrossCorrelationResult: the figures of a cross-correlation and the
// items of its result file.
#include "stats/result/ZYRStatCrossCorrelationResult.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

namespace {
// Keeps the two variable names, three single figures and a table of a cross-correlation, and saves
// and loads them through the base class. saveFile and loadFile receive the same kind, module and
// end marker, and the callbacks given to them handle the single items. The table is a matrix of
// doubles with three columns, which setTableMembers and getTableMembers present as rows of a lag
// and two values.
const char* const Module = "zyrsrcro";
const char* const EndMarker = "End of cross correlation result";
const char* const Variable1Item = "CROCOR first variable name";
const char* const Variable2Item = "CROCOR second variable name";
const char* const ObservationsItem = "CROCOR number of observations";
const char* const MaximumLagItem = "CROCOR maximum lag";
const char* const StandardErrorItem = "CROCOR approximated std error";
const char* const TableItem = "CROCOR correlation table";
} // namespace

ZYRStatCrossCorrelationResult::ZYRStatCrossCorrelationResult(short& rc, const char* fileName,
                                                             ZYR_UseMode useMode)
    : ZYRStatisticsResult(rc, fileName, useMode) {}

ZYRStatCrossCorrelationResult::~ZYRStatCrossCorrelationResult() = default;

void ZYRStatCrossCorrelationResult::setVariable1Name(const char* name) {
    // A std::string must not be assigned a null pointer, so null is stored as an empty name.
    ivVariable1 = name != nullptr ? name : "";
}
void ZYRStatCrossCorrelationResult::setVariable2Name(const char* name) {
    ivVariable2 = name != nullptr ? name : "";
}

void ZYRStatCrossCorrelationResult::setTableSize(long k) {
    // One row per entry and three fixed columns. The table is made anew, so it has to be sized
    // before any row is set.
    pivTable = newMatrix<double>(k, 3);
}

void ZYRStatCrossCorrelationResult::setTableMembers(long row, long lag, double a, double b) {
    // The lag shares the matrix with the reals and is stored as a double: lag -3 becomes -3.0.
    // Whole numbers up to 2 to the power 53 in size are held exactly.
    setCell(pivTable, row, 0, static_cast<double>(lag));
    setCell(pivTable, row, 1, a);
    setCell(pivTable, row, 2, b);
}

long ZYRStatCrossCorrelationResult::getTableSize() const {
    // Gives 0 when no table was sized or loaded.
    return pivTable ? pivTable->getNbRows() : 0;
}

void ZYRStatCrossCorrelationResult::getTableMembers(long row, long& lag, double& a,
                                                    double& b) const {
    // The cast cuts off any fraction, which changes nothing for lags stored by setTableMembers:
    // -3.0 comes back as -3.
    lag = static_cast<long>(cellAt(pivTable, row, 0));
    a = cellAt(pivTable, row, 1);
    b = cellAt(pivTable, row, 2);
}

short ZYRStatCrossCorrelationResult::save() {
    return saveFile(
        ZYR_SR_CROSS_CORRELATION, Module, EndMarker,
        [this](TextCheck& check) {
            // These two names are the only texts of the result that come from the caller; item
            // names are constants.
            check.add(ivVariable1);
            check.add(ivVariable2);
        },
        [this](ZYRCfOutFile& out) {
            // The type of each member picks the writeToken overload and with it the type word in
            // the file, so changing a member's type changes the file format.
            out.writeToken(Variable1Item, ivVariable1);
            out.writeToken(Variable2Item, ivVariable2);
            out.writeToken(ObservationsItem, ivObservations);
            out.writeToken(MaximumLagItem, ivMaximumLag);
            out.writeToken(StandardErrorItem, ivStandardError);
            writeIf(out, TableItem, pivTable);
        });
}

short ZYRStatCrossCorrelationResult::load() {
    // Drops the old table first, so that a file without a table item does not leave the previous
    // one in place.
    return loadFile(
        ZYR_SR_CROSS_CORRELATION, Module, EndMarker, [this]() { pivTable.reset(); },
        [this](const std::string& name, ZYRCfInFile& in) {
            if (name == Variable1Item) {
                in.readTokenValue(ivVariable1);
            } else if (name == Variable2Item) {
                in.readTokenValue(ivVariable2);
            } else if (name == ObservationsItem) {
                in.readTokenValue(ivObservations);
            } else if (name == MaximumLagItem) {
                in.readTokenValue(ivMaximumLag);
            } else if (name == StandardErrorItem) {
                in.readTokenValue(ivStandardError);
            } else if (name == TableItem) {
                readInto(in, pivTable);
            } else {
                // Tells loadFile that the name is not one of this result's items; nothing has been
                // read for it here.
                return 0;
            }
            return 1;
        },
        []() {});
}
