// ZYRSPFunction: the regression table, analysis of variance and run data of
// a training result, and the reading back of the table for application.
#include "stats/engine/ZYRSPFunction.h"

#include "kernel/params/ZYRMiningParameters.h"
#include "stats/engine/ZYRCAVarList.h"
#include "stats/engine/ZYRLIEquation.h"
#include "stats/engine/ZYRSPRegression.h"
#include "stats/engine/ZYRStDriver.h"
#include "stats/engine/ZYRStatNumberOfVariables.h"
#include "stats/engine/ZYRStatTrace.h"
#include "stats/engine/zyrsscmf.h"
#include "stats/result/ZYRStatLinearRegressionResult.h"

#include <cassert>
#include <cfloat>
#include <cstring>
#include <memory>

namespace {

// Stores a fitted regression in a training result and rebuilds it from there for application.
// writeRegressionTable2 turns the active columns of the model into named table rows, and
// readRegressionTable2 maps those rows back to columns laid out as ZYRSPAlgorithmn::fillRow
// expects. The column arithmetic of the two must therefore agree with fillRow; a change to one
// needs the others changed. checkInputVariables then compares the names read back with those of
// the new input.
const char* const Source = "zyrssspf";

enum : long {
    ResultNotReadable = 2038,
    FewerInputFields = 7274,
    TrainedFieldsMissing = 7275,
    InputFieldsUnused = 7276
};

// The copy includes the terminating zero. It is needed because the names outlive the result object
// they are read from.
char* copyText(const char* text) {
    size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

} // namespace

// The exponent is shown from 2 on: age with 1 stays "age", with 2 it becomes "age **2".
std::string ZYRSPFunction::numericName(const char* field, long exponent) {
    std::string name = field != nullptr ? field : "";
    if (exponent > 1) {
        name += " **" + std::to_string(exponent);
    }
    return name;
}

// Joins field and member, as in "colour(red)"; a null part becomes empty text.
std::string ZYRSPFunction::categoricalName(const char* field, const char* member) {
    return std::string(field != nullptr ? field : "") + "(" + (member != nullptr ? member : "") +
           ")";
}

// The answer 0 means either the first entry or no entry at all, so membership has to be settled
// with isContainedIn. The comparison is exact, including case.
int ZYRSPFunction::hasIndex(const char* name, ZYRArray<char*>* list) {
    for (long i = 0; list != nullptr && i < list->numberOfElements(); ++i) {
        if (std::strcmp((*list)[i], name) == 0) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

int ZYRSPFunction::isContainedIn(const char* name, ZYRArray<char*>* list) {
    for (long i = 0; list != nullptr && i < list->numberOfElements(); ++i) {
        if (std::strcmp((*list)[i], name) == 0) {
            return 1;
        }
    }
    return 0;
}

// Writes one row per active term, numeric terms first and indicators after them, so the terms that
// were not selected leave no trace in the table. The rows are counted beforehand because the table
// needs its size before any row is set.
void ZYRSPFunction::writeRegressionTable2(ZYRStatLinearRegressionResult& result,
                                          ZYRArray<char*>* selected, int constantFlag,
                                          int /*degree*/, ZYRSPRegression& model,
                                          ZYRCAVarList& categorical,
                                          ZYRStatNumberOfVariables& counts) {
    int* active = model.getActiveVariables();
    long n = counts.ivColumnCount;
    long rows = 0;
    for (long k = 1; active != nullptr && k < n; ++k) {
        rows += active[k] ? 1 : 0;
    }
    ZYRStatLinRegTable table;
    // The table gets at least one row, even if no term is active.
    table.setSize(rows > 0 ? rows : 1);
    ZYRLIEquation& e = *model.getEquation();
    long row = 0;
    // row is captured by reference, so the figures go to the current row; it must be advanced
    // after the call, not before.
    auto figures = [&](long k, double mean) {
        table.setRegressionCoefficient(row, e.ivCoefficient[k]);
        table.setStdError(row, e.ivStdError[k]);
        table.setBetaCoefficient(row, e.ivBeta[k]);
        table.setFValue(row, e.ivFValue[k]);
        table.setFProbability(row, e.ivFProbability[k]);
        table.setMean(row, mean);
    };
    // The dependent variable is part of ivNumericCount and is taken off here. If that leaves 0,
    // ivFirstIndicator is 1 and the loop below never reaches the division by k1.
    long k1 = counts.ivNumericCount - 1;
    for (long k = 1; active != nullptr && k < counts.ivFirstIndicator; ++k) {
        if (!active[k]) {
            continue;
        }
        // Undoes the column layout of fillRow. With k1 = 2, column 4 gives q = 1, so it is the
        // square of selected[2].
        long q = (k - 1) / k1;
        const char* field = (*selected)[k - k1 * q];
        table.setNumericVariable(row, field, q + 1);
        table.setIndependentVariableName(row, numericName(field, q + 1).c_str());
        figures(k, model.getMeans()[k]);
        ++row;
    }
    for (long i = 0; active != nullptr && i < counts.ivIndicatorCount; ++i) {
        // The call gets a copy of the counter, so i stays in step with column k whatever happens
        // to index.
        long index = i;
        const char* field = nullptr;
        const char* member = nullptr;
        categorical.getNextMappingName(index, field, member);
        long k = counts.ivFirstIndicator + i;
        if (!active[k]) {
            continue;
        }
        table.setCategoricalVariable(row, field, member);
        table.setIndependentVariableName(row, categoricalName(field, member).c_str());
        // Indicators are stored with mean 0.0, so a value replaced by its mean in the application
        // run adds nothing.
        figures(k, 0.0);
        ++row;
    }
    if (constantFlag != 0) {
        table.setConstant(e.ivCoefficient[0], e.ivStdError[0]);
    } else {
        // A model through the origin stores a zero constant, which the application run can add
        // without knowing the flag.
        table.setConstant(0.0, 0.0);
    }
    result.set(&table);
    // The vector from getActiveVariables is released here, after its last use.
    freevec(active);
}

// R squared and the standard error come from predictValues, which writes them into the model's
// anova, so that pass has to be done first.
void ZYRSPFunction::writeRegressionAnova(ZYRStatLinearRegressionResult& result, ZYRLIAnova& anova) {
    result.setRSquared(anova.rvRSquared);
    result.setStandardError(anova.rvStandardError);
    ZYRStatLinRegANOVA table;
    table.setRegression(static_cast<double>(anova.ivRegression.ivDegreesOfFreedom),
                        anova.ivRegression.rvSumOfSquares, anova.ivRegression.rvMeanSquare,
                        anova.ivRegression.rvFValue, anova.ivRegression.rvFProbability);
    table.setResidual(static_cast<double>(anova.ivResidual.ivDegreesOfFreedom),
                      anova.ivResidual.rvSumOfSquares, anova.ivResidual.rvMeanSquare);
    table.setTotal(static_cast<double>(anova.ivTotal.ivDegreesOfFreedom),
                   anova.ivTotal.rvSumOfSquares);
    result.set(&table);
}

void ZYRSPFunction::writeRegressionData(ZYRStatLinearRegressionResult& result,
                                        const char* dependentName, double confidenceLevel, long lag,
                                        double durbinWatson, int throughOrigin) {
    result.setDependentVariableName(dependentName);
    result.setDurbinWatsonProbability(lag, durbinWatson);
    result.setConfidenceLevel(confidenceLevel);
    result.setThroughOrigin(throughOrigin);
}

// Rebuilds names, layout and coefficients from the table: it collects the fields, derives the
// counts, then places the rows. termNames, equation and means are allocated here and pass to the
// caller. An early failure leaves the three pointers as they came in, a later one may leave some
// of them set, so they should be null before the call and be released after a failure too.
short ZYRSPFunction::readRegressionTable2(const char* file, ZYRArray<char*>*& termNames,
                                          int& degree, double*& means, ZYRLIEquation*& equation,
                                          ZYRCAVarList& categorical,
                                          ZYRStatNumberOfVariables& counts) {
    short rc = 0;
    auto result = std::make_unique<ZYRStatLinearRegressionResult>(rc, file, ZYR_USE_TRAINING);
    if (rc < 0) {
        ZYRStatTrace::trace(Source,
                            std::string("Invalid training result file:") + (file ? file : ""));
        return rc;
    }
    rc = result->load();
    if (rc != 0) {
        ZYRStatTrace::trace(Source, std::string("Error reading result file: ") +
                                        (file ? file : "") + " rc =" + std::to_string(rc));
        return ZYRMsg::exception(-2, 0, ResultNotReadable, file);
    }
    const ZYRStatLinRegTable* table = result->getLinRegTable();
    // Without a table there are no rows, and the equation has the constant's column alone.
    long rows = table != nullptr ? table->getSize() : 0;
    // Figures that would turn every prediction into nan or inf, and an
    // exponent past the largest degree (its columns are allocated), are
    // refused before anything is built from them.
    rc = ZYRStDriver::checkFigures(
        file, {{"LINR matrix", -DBL_MAX, DBL_MAX},
               {"LINR regression constant", -DBL_MAX, DBL_MAX},
               {"LINR regression variable means", -DBL_MAX, DBL_MAX},
               {"LINR exponent of variable", 0.0, static_cast<double>(cvMaxDegree)}});
    if (rc != 0) {
        return rc;
    }
    termNames = new ZYRArray<char*>(nullptr, 16);
    counts = ZYRStatNumberOfVariables();
    degree = 1;
    // Numeric fields are collected in a loop of their own because fillRow needs them ahead of the
    // categorical ones. Rows for age, colour(red), income and age **2 give the names age, income,
    // colour, with ivNumericCount 2 and degree 2.
    for (long i = 0; i < rows; ++i) {
        if (!table->isNumericVariable(i)) {
            continue;
        }
        const char* field = nullptr;
        long exponent = 1;
        table->getNumericVariable(i, field, exponent);
        if (exponent < 1) {
            // A numeric term has a power of at least 1: its column lies after
            // the constant.
            return ZYRMsg::exception(-2, 0, ResultNotReadable, file);
        }
        // A field with several powers has several rows but must be counted once.
        if (!isContainedIn(field, termNames)) {
            termNames->addAsLast(copyText(field));
            ++counts.ivNumericCount;
        }
        degree = static_cast<int>(std::max<long>(degree, exponent));
    }
    for (long i = 0; i < rows; ++i) {
        if (!table->isCategoricalVariable(i)) {
            continue;
        }
        const char* field = nullptr;
        const char* member = nullptr;
        table->getCategoricalVariable(i, field, member);
        if (!isContainedIn(field, termNames)) {
            termNames->addAsLast(copyText(field));
            ++counts.ivCategoricalCount;
        }
        // This runs for each categorical row, since further rows of a known field bring new
        // members.
        categorical.updateVariable(field, member);
    }
    counts.ivFieldCount = counts.ivNumericCount + counts.ivCategoricalCount;
    // The offsets depend on all members, so they are set after the last updateVariable and before
    // any indicator is counted or mapped.
    categorical.initArrayOffsets();
    counts.ivIndicatorCount = categorical.getIndicatorCount();
    // No 1 is taken off as in training, because the dependent variable is not among these fields.
    // Two fields and degree 2 put the first indicator at column 5.
    counts.ivFirstIndicator = counts.ivNumericCount * degree + 1;
    counts.ivColumnCount = counts.ivFirstIndicator + counts.ivIndicatorCount;
    equation = new ZYRLIEquation(counts.ivColumnCount);
    // The vector comes from grabvec, so it has to be released with freevec, not delete.
    means = static_cast<double*>(grabvec(counts.ivColumnCount, sizeof(double)));
    if (means == nullptr) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    for (long i = 0; i < rows; ++i) {
        long column = 0;
        if (table->isNumericVariable(i)) {
            const char* field = nullptr;
            long exponent = 1;
            table->getNumericVariable(i, field, exponent);
            // The names come from this table: a field always has its entry.
            assert(isContainedIn(field, termNames));
            // Columns are grouped by power: the second field has index 1, so its square goes to 1
            // + 1 + 2 * 1 = 4 when there are two numeric fields.
            column = 1 + hasIndex(field, termNames) + counts.ivNumericCount * (exponent - 1);
        } else {
            const char* field = nullptr;
            const char* member = nullptr;
            table->getCategoricalVariable(i, field, member);
            long index = categorical.getMapping(field, member);
            assert(index >= 0);
            column = counts.ivFirstIndicator + index;
        }
        equation->ivCoefficient[column] = table->getRegressionCoefficient(i);
        equation->ivStdError[column] = table->getStdError(i);
        equation->ivBeta[column] = table->getBetaCoefficient(i);
        equation->ivFValue[column] = table->getFValue(i);
        equation->ivFProbability[column] = table->getFProbability(i);
        means[column] = table->getMean(i);
    }
    double constant = 0.0;
    double constantError = 0.0;
    if (table != nullptr) {
        table->getConstant(constant, constantError);
    }
    equation->ivCoefficient[0] = constant;
    equation->ivStdError[0] = constantError;
    return 0;
}

// Returns 0 when all trained fields are present, even if the input has more; too few or missing
// fields are errors. Null lists count as empty.
short ZYRSPFunction::checkInputVariables(ZYRArray<char*>* input, ZYRArray<char*>* training) {
    long nInput = input != nullptr ? input->numberOfElements() : 0;
    long nTraining = training != nullptr ? training->numberOfElements() : 0;
    for (long i = 0; i < nInput; ++i) {
        ZYRStatTrace::trace(Source, std::string("Input =") + (*input)[i]);
    }
    for (long i = 0; i < nTraining; ++i) {
        ZYRStatTrace::trace(Source, std::string("Training =") + (*training)[i]);
    }
    // A smaller input cannot hold all the trained names, so this is reported without comparing
    // them.
    if (nInput < nTraining) {
        return ZYRStatTrace::message(-2, FewerInputFields);
    }
    std::string missing;
    for (long i = 0; i < nTraining; ++i) {
        if (!isContainedIn((*training)[i], input)) {
            missing += std::string((*training)[i]) + ",";
        }
    }
    if (!missing.empty()) {
        return ZYRStatTrace::message(-2, TrainedFieldsMissing, missing.c_str());
    }
    // All trained names were found by now, so with distinct names equal counts mean equal sets.
    // Input a, b, c against training a, b reports "c," and still returns 0.
    if (nInput != nTraining) {
        std::string unused;
        for (long i = 0; i < nInput; ++i) {
            if (!isContainedIn((*input)[i], training)) {
                unused += std::string((*input)[i]) + ",";
            }
        }
        ZYRStatTrace::message(1, InputFieldsUnused, unused.c_str());
        ZYRMsg::updateStatusMessage(InputFieldsUnused, unused.c_str());
    }
    return 0;
}
