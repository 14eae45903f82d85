// ZYRStatUnivariateCurveResult: the figures of a curve fit and the items of
// its result file.
#include "stats/result/ZYRStatUnivariateCurveResult.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

namespace {
// Keeps the figures of one curve fit and moves them to and from a file made of named items. save
// and load hand lambdas to the base class, which opens the file, handles the kind and the end
// marker and calls them back in its own order. The item names below link the two directions: load
// compares the name it reads to choose the member to fill, so the items may come in any order. The
// equation, the table and the autocorrelations may each be absent, which is a null pointer.
const char* const Module = "zyrsruni";
const char* const EndMarker = "End of univariate curve fitting result";
const char* const VariableItem = "UNIC variable name";
const char* const CorrelationItem = "UNIC correlation";
const char* const DeviationItem = "UNIC standard deviation";
const char* const SeasonalItem = "UNIC seasonal periods";
const char* const ForecastItem = "UNIC number of forecast periods";
const char* const WithoutTrendsItem = "UNIC curve without seasonal trends";
const char* const CurveTypeItem = "UNIC curve type";
const char* const EquationItem = "UNIC equation coefficients";
const char* const CurveFittingItem = "UNIC curve fitting";
const char* const AutoCorrelationItem = "UNIC auto correlation";
} // namespace

ZYRStatUnivariateCurveResult::ZYRStatUnivariateCurveResult(short& rc, const char* fileName,
                                                           ZYR_UseMode useMode)
    : ZYRStatisticsResult(rc, fileName, useMode), pivEquation(newVector(4)) {}

ZYRStatUnivariateCurveResult::~ZYRStatUnivariateCurveResult() = default;

void ZYRStatUnivariateCurveResult::setVariableName(const char* name) {
    ivVariableName = name != nullptr ? name : "";
}

void ZYRStatUnivariateCurveResult::setEquation(double a, double b, double c, double d) {
    // load drops the vector, and a file without the equation item leaves it null, so it is made
    // anew before positions 0 to 3 are replaced.
    if (!pivEquation) {
        pivEquation = newVector(4);
    }
    pivEquation->replaceAtPosition(0, a);
    pivEquation->replaceAtPosition(1, b);
    pivEquation->replaceAtPosition(2, c);
    pivEquation->replaceAtPosition(3, d);
}

void ZYRStatUnivariateCurveResult::getEquation(double& a, double& b, double& c, double& d) const {
    a = valueAt(pivEquation, 0);
    b = valueAt(pivEquation, 1);
    // A vector read from a file can have another length. With three coefficients the third is not
    // handed out: a and b are read, c and d are 0.0.
    bool four = countOf(pivEquation) == 4;
    c = four ? valueAt(pivEquation, 2) : 0.0;
    d = four ? valueAt(pivEquation, 3) : 0.0;
}

void ZYRStatUnivariateCurveResult::set(const ZYRStatTable* curveFitting) {
    // The copy is made before reset deletes the former table, so handing in the result's own
    // getCurveFitting() works.
    pivCurveFitting.reset(curveFitting != nullptr ? new ZYRStatTable(curveFitting) : nullptr);
}

void ZYRStatUnivariateCurveResult::set(const ZYRStatAutoCorrelation* autoCorrelation) {
    pivAutoCorrelation.reset(
        autoCorrelation != nullptr ? new ZYRStatAutoCorrelation(autoCorrelation) : nullptr);
}

short ZYRStatUnivariateCurveResult::save() {
    return saveFile(
        ZYR_SR_UNIVARIATE_CURVE, Module, EndMarker,
        [this](TextCheck& check) {
            check.add(ivVariableName);
            check.add(pivCurveFitting.get());
        },
        [this](ZYRCfOutFile& out) {
            out.writeToken(VariableItem, ivVariableName);
            out.writeToken(CorrelationItem, ivCorrelation);
            out.writeToken(DeviationItem, ivStandardDeviation);
            out.writeToken(SeasonalItem, ivSeasonalPeriods);
            out.writeToken(ForecastItem, ivForecastPeriods);
            out.writeToken(WithoutTrendsItem, ivWithoutSeasonalTrends);
            out.writeToken(CurveTypeItem, static_cast<long>(ivCurveType));
            writeIf(out, EquationItem, pivEquation);
            writeIf(out, CurveFittingItem, pivCurveFitting);
            // Both the part and its array may be null; the item is written only when there is an
            // array to write.
            if (pivAutoCorrelation && pivAutoCorrelation->getCorrelations() != nullptr) {
                out.writeToken(AutoCorrelationItem, pivAutoCorrelation->getCorrelations());
            }
        });
}

short ZYRStatUnivariateCurveResult::load() {
    return loadFile(
        ZYR_SR_UNIVARIATE_CURVE, Module, EndMarker,
        [this]() {
            // Runs once the kind of the file is confirmed, so a file of another kind leaves the
            // old parts in place. The autocorrelation part must exist before the items come,
            // because its branch below calls replaceCorrelations on it without a null test.
            pivEquation.reset();
            pivCurveFitting = std::make_unique<ZYRStatTable>();
            pivAutoCorrelation = std::make_unique<ZYRStatAutoCorrelation>();
        },
        [this](const std::string& name, ZYRCfInFile& in) {
            long value = 0;
            if (name == VariableItem) {
                in.readTokenValue(ivVariableName);
            } else if (name == CorrelationItem) {
                in.readTokenValue(ivCorrelation);
            } else if (name == DeviationItem) {
                in.readTokenValue(ivStandardDeviation);
            } else if (name == SeasonalItem) {
                in.readTokenValue(ivSeasonalPeriods);
            } else if (name == ForecastItem) {
                in.readTokenValue(ivForecastPeriods);
            } else if (name == WithoutTrendsItem) {
                // Read through a long, since the member is an int; the curve type below goes the
                // same way, and a code such as 7 stays 7.
                in.readTokenValue(value);
                ivWithoutSeasonalTrends = static_cast<int>(value);
            } else if (name == CurveTypeItem) {
                in.readTokenValue(value);
                ivCurveType = static_cast<ZYR_StCurveType>(value);
            } else if (name == EquationItem) {
                readInto(in, pivEquation);
            } else if (name == CurveFittingItem) {
                readInto(in, pivCurveFitting);
            } else if (name == AutoCorrelationItem) {
                ZYRArray<double>* correlations = nullptr;
                in.readTokenValue(correlations);
                pivAutoCorrelation->replaceCorrelations(correlations);
            } else {
                // loadFile does not look at this result, so an unknown name does not end the load.
                return 0;
            }
            return 1;
        },
        [this]() {
            // Parts still empty after the last item become null again, so that the getters give
            // null and existsAutoCorrelation gives 0 for a file that held none.
            if (pivCurveFitting->getNumberOfColumns() == 0) {
                pivCurveFitting.reset();
            }
            if (pivAutoCorrelation->getSize() == 0) {
                pivAutoCorrelation.reset();
            }
        });
}
