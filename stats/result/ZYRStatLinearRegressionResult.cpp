// ZYRStatLinearRegressionResult: the figures of a regression and the items
// of its result file.
#include "stats/result/ZYRStatLinearRegressionResult.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

namespace {
// save and load pass the same module and end marker, and the item names serve both directions too,
// so a change here affects reading existing files as well as writing new ones.
const char* const Module = "zyrsrlin";
const char* const EndMarker = "End of linear regression result";
const char* const DependentItem = "LINR dependent variable name";
const char* const RSquaredItem = "LINR r squared";
const char* const StandardErrorItem = "LINR standard error";
const char* const DurbinWatsonItem = "LINR regression durbin-watson probability";
const char* const ConfidenceItem = "LINR confidence level";
const char* const ThroughOriginItem = "LINR through origin";
const char* const ANOVAItem = "LINR ANOVA";
const char* const ModelFittingItem = "LINR model fitting";
} // namespace

// Only the Durbin-Watson pair exists from the start; the table, the analysis of variance and the
// model fitting stay null until set or load provides them.
ZYRStatLinearRegressionResult::ZYRStatLinearRegressionResult(short& rc, const char* fileName,
                                                             ZYR_UseMode useMode)
    : ZYRStatisticsResult(rc, fileName, useMode), pivDurbinWatson(newVector(2)) {}

ZYRStatLinearRegressionResult::~ZYRStatLinearRegressionResult() = default;

void ZYRStatLinearRegressionResult::setDependentVariableName(const char* name) {
    ivDependentName = name != nullptr ? name : "";
}
void ZYRStatLinearRegressionResult::setRSquared(double value) {
    ivRSquared = value;
}
void ZYRStatLinearRegressionResult::setStandardError(double value) {
    ivStandardError = value;
}
void ZYRStatLinearRegressionResult::setConfidenceLevel(double value) {
    ivConfidenceLevel = value;
}
void ZYRStatLinearRegressionResult::setThroughOrigin(int value) {
    ivThroughOrigin = value;
}

void ZYRStatLinearRegressionResult::setDurbinWatsonProbability(long lag, double probability) {
    // load drops the pair and brings it back only if the file has the item, so it may be absent
    // here and is created again.
    if (!pivDurbinWatson) {
        pivDurbinWatson = newVector(2);
    }
    // The lag shares a vector of doubles with the probability: lag 1 and probability 0.4 are kept
    // as 1.0 and 0.4, and the getter casts the first back to long.
    pivDurbinWatson->replaceAtPosition(0, static_cast<double>(lag));
    pivDurbinWatson->replaceAtPosition(1, probability);
}

void ZYRStatLinearRegressionResult::getDurbinWatsonProbability(long& lag,
                                                               double& probability) const {
    lag = static_cast<long>(valueAt(pivDurbinWatson, 0));
    probability = valueAt(pivDurbinWatson, 1);
}

// The copy is built before reset deletes the old table, so passing this result's own table works.
// A null argument removes the part, and save then leaves out its items.
void ZYRStatLinearRegressionResult::set(const ZYRStatLinRegTable* table) {
    pivTable.reset(table != nullptr ? new ZYRStatLinRegTable(table) : nullptr);
}

void ZYRStatLinearRegressionResult::set(const ZYRStatLinRegANOVA* anova) {
    pivANOVA.reset(anova != nullptr ? new ZYRStatLinRegANOVA(anova) : nullptr);
}

void ZYRStatLinearRegressionResult::set(const ZYRStatTable* modelFitting) {
    pivModelFitting.reset(modelFitting != nullptr ? new ZYRStatTable(modelFitting) : nullptr);
}

short ZYRStatLinearRegressionResult::save() {
    return saveFile(
        ZYR_SR_LINEAR_REGRESSION, Module, EndMarker,
        [this](TextCheck& check) {
            // Covers the texts that the write step below puts out: the dependent name, the table's
            // names and the model fitting. A new text item has to be added in both places.
            check.add(ivDependentName);
            if (pivTable) {
                pivTable->addTexts(check);
            }
            check.add(pivModelFitting.get());
        },
        [this](ZYRCfOutFile& out) {
            // The single figures are written unconditionally, even when 0.0, whereas the parts are
            // written only when they exist.
            out.writeToken(DependentItem, ivDependentName);
            out.writeToken(RSquaredItem, ivRSquared);
            out.writeToken(StandardErrorItem, ivStandardError);
            writeIf(out, DurbinWatsonItem, pivDurbinWatson);
            out.writeToken(ConfidenceItem, ivConfidenceLevel);
            out.writeToken(ThroughOriginItem, ivThroughOrigin);
            if (pivTable) {
                pivTable->writeItems(out);
            }
            // The object can exist without a matrix, since replaceMatrix accepts null, so both are
            // tested.
            if (pivANOVA && pivANOVA->getMatrix() != nullptr) {
                out.writeToken(ANOVAItem, pivANOVA->getMatrix());
            }
            writeIf(out, ModelFittingItem, pivModelFitting);
        });
}

short ZYRStatLinearRegressionResult::load() {
    return loadFile(
        ZYR_SR_LINEAR_REGRESSION, Module, EndMarker,
        [this]() {
            // Figures of an earlier state must not survive when the file has no such item; an
            // absent pair reads as lag 0 and probability 0.0.
            pivDurbinWatson.reset();
            // The item step uses pivANOVA and pivTable without a null test, so both must exist
            // before the first item is read.
            pivANOVA = std::make_unique<ZYRStatLinRegANOVA>();
            pivTable = std::make_unique<ZYRStatLinRegTable>();
            pivModelFitting = std::make_unique<ZYRStatTable>();
        },
        [this](const std::string& name, ZYRCfInFile& in) {
            long flag = 0;
            if (name == DependentItem) {
                in.readTokenValue(ivDependentName);
            } else if (name == RSquaredItem) {
                in.readTokenValue(ivRSquared);
            } else if (name == StandardErrorItem) {
                in.readTokenValue(ivStandardError);
            } else if (name == DurbinWatsonItem) {
                readInto(in, pivDurbinWatson);
            } else if (name == ConfidenceItem) {
                in.readTokenValue(ivConfidenceLevel);
            } else if (name == ThroughOriginItem) {
                // The value is read through a long and then narrowed to the int member.
                in.readTokenValue(flag);
                ivThroughOrigin = static_cast<int>(flag);
            } else if (name == ANOVAItem) {
                // The matrix read here is handed to the analysis of variance, which owns it from
                // then on; if the pointer stays null, that object is left without a matrix.
                ZYRMatrix0<double>* matrix = nullptr;
                in.readTokenValue(matrix);
                pivANOVA->replaceMatrix(matrix);
            } else if (name == ModelFittingItem) {
                readInto(in, pivModelFitting);
            } else {
                // Names not matched above are offered to the table last, and its 0 or 1 becomes
                // the answer, so a name unknown to both yields 0.
                return pivTable->readItem(name, in);
            }
            return 1;
        },
        [this]() {
            // A model fitting with no columns is the empty one created before reading, or one read
            // as empty. Dropping it makes the getter return null, as for a result that never had
            // one. The table and the analysis of variance are kept even if the file held none of
            // their items: the table then has size 0 and the other holds zeros.
            if (pivModelFitting && pivModelFitting->getNumberOfColumns() == 0) {
                pivModelFitting.reset();
            }
        });
}
