// ZYRStUnivariateCurve: reads the curve-fit part of the parameter file,
// reports it, and runs the fit.
#include "stats/engine/ZYRStUnivariateCurve.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "stats/engine/ZYRStDriver.h"
#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStatCmdOptions.h"
#include "stats/engine/ZYRStatTrace.h"
#include "stats/engine/ZYRUNAlgorithmn.h"
#include "stats/engine/ZYRUNAutoCorrelation.h"
#include "stats/engine/ZYRUNFunction.h"
#include "stats/engine/zyrsscmf.h"
#include "stats/result/ZYRStatUnivariateCurveResult.h"

#include <cfloat>
#include <iostream>
#include <memory>
#include <new>

namespace {

// Fits a curve to a series of numbers and extends it by the forecast periods. The parameter file
// fills the static members, which show prints and run hands to runTrainingMode, so reading has to
// come before both. runTrainingMode itself works on its arguments: it reads the series into
// memory, estimates the curves, picks one, computes fitted values and residuals, saves the result
// and only then writes the output records. Series, fitted values and residuals are all indexed by
// the period number from 1, with element 0 unused as data.
const char* const Source = "zyrssuni";

enum : long {
    MissingValue = 7223,
    BadSeason = 7281,
    BadForecast = 7282,
    CurveNotFittable = 7285,
    InvalidFile = 7298,
    InvalidOrdered = 7299,
    InvalidAdditional = 7300,
    StartPhase = 7430,
    EndPhase = 7431
};

// Indexed by the curve type, so the order of the words must follow the numeric values of
// ZYR_StCurveType.
const char* const Words[ZYRUNAlgorithmn::cvSlots] = {
    "Linear", "Exponential", "Power", "Hyperbola", "Reciprocal", "Rational", "Bestfit"};

// Common way out for a bad parameter file: it drops whatever was already read, so no half-filled
// set of parameters is left, closes the stream, and gives back a code that the caller returns at
// once.
short invalid(long number, const char* traceText) {
    ZYRStUnivariateCurve::reset();
    ZYRStDriver::closeStream();
    if (traceText != nullptr) {
        ZYRStatTrace::trace(Source, traceText);
    }
    return ZYRStatTrace::message(-2, number);
}

// Lets a unique_ptr own the matrix, so that each early return of runTrainingMode releases it. The
// 1 is the row count and must match the one given to grabmat.
struct MatrixRelease {
    void operator()(double** m) const { freemat(m, 1); }
};

} // namespace

ZYRArray<char*>* ZYRStUnivariateCurve::pcvOrderedByFields = nullptr;
ZYRArray<char*>* ZYRStUnivariateCurve::pcvAddOutputFields = nullptr;
char* ZYRStUnivariateCurve::pcvDependentVariable = nullptr;
char* ZYRStUnivariateCurve::pcvPeriodField = nullptr;
char* ZYRStUnivariateCurve::pcvFittedField = nullptr;
char* ZYRStUnivariateCurve::pcvResidualField = nullptr;
char* ZYRStUnivariateCurve::pcvResultFile = nullptr;
int ZYRStUnivariateCurve::ivRemoveSeasonalTrends = 0;
ZYR_StCurveType ZYRStUnivariateCurve::ivCurveType = ZYR_ST_CURVE_BEST_FIT;
long ZYRStUnivariateCurve::ivForecastPeriods = 0;
long ZYRStUnivariateCurve::ivSeasonalPeriods = 0;

// The values set here must stay equal to the initialisers of the static members above, or a reset
// would leave a state that differs from program start.
void ZYRStUnivariateCurve::reset() {
    ZYRMiningParameters::reinitStaticVars();
    ZYRMiningParameters::reinit(pcvOrderedByFields);
    ZYRMiningParameters::reinit(pcvAddOutputFields);
    ZYRMiningParameters::reinit(pcvDependentVariable);
    ZYRMiningParameters::reinit(pcvPeriodField);
    ZYRMiningParameters::reinit(pcvFittedField);
    ZYRMiningParameters::reinit(pcvResidualField);
    ZYRMiningParameters::reinit(pcvResultFile);
    ivRemoveSeasonalTrends = 0;
    ivCurveType = ZYR_ST_CURVE_BEST_FIT;
    ivForecastPeriods = 0;
    ivSeasonalPeriods = 0;
}

// The file is read by position: dependent variable, ordering fields, curve type, forecast periods,
// seasonal periods, result file, period field, one line that is skipped, fitted field, residual
// field, additional output fields. A changed order of the reads changes the file format. On
// success the stream is closed and the members keep their values for show and run.
short ZYRStUnivariateCurve::readParameterFile(long argc, char** argv) {
    std::istream* in = nullptr;
    short rc = ZYRStDriver::readCommon(argc, argv, in, Source, "UnivariateCurveFit", InvalidFile);
    if (rc != 0) {
        return rc;
    }
    if (ZYRMiningParameters::pcvOptions != nullptr) {
        ZYRStatCmdOptions options(ZYRMiningParameters::pcvOptions);
        std::string name;
        std::string value;
        int hasValue = 0;
        // Only the first option of the string is compared, by its full name with the dash; a value
        // after it is not looked at.
        if (options.getNextOption(name, hasValue, value) != 0 && name == "-removetrend") {
            ivRemoveSeasonalTrends = 1;
        }
    }
    ZYRMiningParameters::reinit(pcvDependentVariable);
    if (ZYRBuffer::getLine(*in, pcvDependentVariable, 1, 1) != 0) {
        reset();
        ZYRStDriver::closeStream();
        return -2;
    }
    const char* badFile = "End of parameter reading: invalid parameter file";
    int lrc = ZYRStDriver::readNames(*in, pcvOrderedByFields);
    // readNames tells two failures apart: 1 is reported as an invalid file, 2 as an invalid list
    // of names with a message number of its own.
    if (lrc == 1) {
        return invalid(InvalidFile, badFile);
    }
    if (lrc == 2) {
        return invalid(InvalidOrdered, "End of parameter reading: invalid selected fields");
    }
    long type = 0;
    if (ZYRStDriver::readNumber(*in, type) != 0 ||
        ZYRStDriver::readNumber(*in, ivForecastPeriods) != 0) {
        return invalid(InvalidFile, badFile);
    }
    // Only the upper bound is tested here. A negative count is turned down by runTrainingMode,
    // except when seasonal trends are removed, where the count is replaced by 0.
    if (ivForecastPeriods > cvMaxForecastPeriods) {
        // Every period takes its place in memory and in the output.
        ZYRStDriver::outOfRange(*in, "the number of forecast periods", ivForecastPeriods, 0,
                                cvMaxForecastPeriods);
        return invalid(InvalidFile, badFile);
    }
    if (ZYRStDriver::readNumber(*in, ivSeasonalPeriods) != 0) {
        return invalid(InvalidFile, badFile);
    }
    // Removing seasonal trends works with the linear type, whatever number the file holds. As this
    // comes before the range test, the file's own number cannot fail it in that case.
    if (ivRemoveSeasonalTrends != 0) {
        type = ZYR_ST_CURVE_LINEAR;
    }
    if (type < ZYR_ST_CURVE_LINEAR || type > ZYR_ST_CURVE_BEST_FIT) {
        // The slot arrays know only the seven curve types.
        return invalid(CurveNotFittable, "End of parameter reading: invalid curve type");
    }
    ivCurveType = static_cast<ZYR_StCurveType>(type);
    char* discarded = nullptr;
    ZYRStDriver::readLine(*in, pcvResultFile, 1);
    ZYRStDriver::readLine(*in, pcvPeriodField, 1);
    // The line has to be consumed although its text is dropped; otherwise the fitted and residual
    // field names would each be taken from the wrong line.
    ZYRStDriver::readLine(*in, discarded, 1);
    ZYRMiningParameters::reinit(discarded);
    ZYRStDriver::readLine(*in, pcvFittedField, 1);
    ZYRStDriver::readLine(*in, pcvResidualField, 1);
    lrc = ZYRStDriver::readNames(*in, pcvAddOutputFields);
    if (lrc == 1) {
        return invalid(InvalidFile, badFile);
    }
    if (lrc == 2) {
        return invalid(InvalidAdditional,
                       "End of parameter reading: invalid addional output fields");
    }
    ZYRMiningParameters::completeOutputFields(pcvAddOutputFields);
    ZYRStDriver::closeStream();
    return 0;
}

void ZYRStUnivariateCurve::show() {
    if (ZYRMsg::cvTraceLevel != 0) {
        ZYRMiningParameters::show();
    }
    std::cout << " \nUnivariate curve fitting\n\n";
    std::cout << "Dependent Variable       : "
              << (pcvDependentVariable != nullptr ? pcvDependentVariable : "") << "\n";
    if (pcvOrderedByFields != nullptr && pcvOrderedByFields->numberOfElements() > 0) {
        ZYRStDriver::showNames("Ordered by Fields            : ", pcvOrderedByFields);
    }
    std::cout << "Curve type               : ";
    // Keeps the index into Words within the table.
    if (ivCurveType >= ZYR_ST_CURVE_LINEAR && ivCurveType <= ZYR_ST_CURVE_BEST_FIT) {
        // The linear type stands for two requests, a plain line and the removal of seasonal
        // trends, and the flag tells which one to print.
        if (ivCurveType == ZYR_ST_CURVE_LINEAR && ivRemoveSeasonalTrends != 0) {
            std::cout << "Remove seasonal trends\n";
        } else {
            std::cout << Words[ivCurveType] << "\n";
        }
    }
    std::cout << "Forecast period          : " << ivForecastPeriods << "\n";
    // A period of 0 means that none was given, so no line is printed for it.
    if (ivSeasonalPeriods != 0) {
        std::cout << "Seasonal period          : " << ivSeasonalPeriods << "\n";
    }
    std::cout << "Result File Name: " << (pcvResultFile != nullptr ? pcvResultFile : "") << "\n";
    // Optional names get a line only when they are present and not empty, unlike the dependent
    // variable and the result file, whose labels are printed in any case.
    auto named = [](const char* label, const char* name) {
        if (name != nullptr && name[0] != '\0') {
            std::cout << label << name << "\n";
        }
    };
    named("Period field name: ", pcvPeriodField);
    named("Fitted field name: ", pcvFittedField);
    named("Residual field name: ", pcvResidualField);
    if (pcvAddOutputFields != nullptr && pcvAddOutputFields->numberOfElements() > 0) {
        ZYRStDriver::showNames("Additional output fields: ", pcvAddOutputFields);
    }
    std::cout.flush();
}

short ZYRStUnivariateCurve::run() {
    ZYRStDriver::startRun(StartPhase);
    short rc =
        runTrainingMode(ZYRMiningParameters::getDataCursor(), ZYRMiningParameters::pcvOutputCursor,
                        pcvAddOutputFields, pcvDependentVariable, ivRemoveSeasonalTrends,
                        ivCurveType, ivForecastPeriods, ivSeasonalPeriods, pcvResultFile,
                        pcvPeriodField, pcvFittedField, pcvResidualField);
    // The end phase is reported whether or not the run succeeded; the caller sees a failure
    // through rc.
    ZYRMsg::updateStatusPhase(EndPhase, 1, 0.0);
    return rc;
}

short ZYRStUnivariateCurve::readSeries(ZYRDataSourceInput* input, char* dependent,
                                       std::vector<double>& values, int& missing) {
    // Element 0 is a placeholder, so that the value of period t stands at index t. Inputs 5, 7 and
    // 9 give 0, 5, 7, 9, and the caller takes the size less 1 as the number of records.
    values.assign(1, 0.0);
    missing = 0;
    ZYRArray<char*> names(nullptr, 1);
    names.addAsLast(dependent);
    ZYRArray<ZYRField*>* raw = nullptr;
    short rc = ZYRStInput::lookupFields(input, &names, raw, Source);
    if (rc != 0) {
        return rc;
    }
    std::unique_ptr<ZYRArray<ZYRField*>> fields(raw);
    ZYRField* field = (*fields)[0];
    if (!ZYRStInput::isNumeric(field)) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvFieldNotUsable);
    }
    rc = input->open();
    if (rc < 0) {
        ZYRStatTrace::trace(Source, "End of run: can not read input data");
        return rc;
    }
    // The size that the input announces may count records that a filter
    // drops, or be unknown for a pipe: the records read are the series.
    try {
        while (input->getNextRecord()) {
            double x = 0.0;
            if (field->getRealValue(x)) {
                values.push_back(x);
            } else {
                // A missing value still takes its place, so the count and the later period numbers
                // stay right. DBL_MAX is not meant for calculation: the caller must test missing
                // before it uses the values.
                values.push_back(DBL_MAX);
                missing = 1;
            }
        }
    } catch (const std::bad_alloc&) {
        // Caught here rather than further up because the input is open and has to be closed before
        // the error is reported.
        input->close();
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    input->close();
    return 0;
}

// The order of the checks decides which error is reported: result file first, then seasonal and
// forecast periods, then the input. The output may be null, in which case the result is saved and
// no records are written.
short ZYRStUnivariateCurve::runTrainingMode(ZYRDataSourceInput* input, ZYROutputCursor* output,
                                            ZYRArray<char*>* additional, char* dependent,
                                            int removeSeasonalTrends, ZYR_StCurveType type,
                                            long forecastPeriods, long seasonalPeriods,
                                            char* resultFile, char* periodField, char* fittedField,
                                            char* residualField) {
    ZYRStatTrace::trace(Source, "Run statistic");
    short rc = 0;
    // The constructor reports through rc, so rc has to be tested before the result object is used.
    ZYRStatUnivariateCurveResult result(rc, resultFile, ZYR_USE_TRAINING);
    if (rc < 0) {
        ZYRStatTrace::trace(Source, std::string("End statistic - invalid result file:") +
                                        (resultFile != nullptr ? resultFile : ""));
        return rc;
    }
    long p = seasonalPeriods;
    // Accepts 0, meaning no period given, and 2 to 99. A season of one period would have no
    // pattern within it.
    if (p < 0 || p == 1 || p > 99) {
        return ZYRStatTrace::message(-2, BadSeason);
    }
    long f = forecastPeriods;
    // The forecast count is set to 0 before its range would be tested, so with trend removal any
    // count is accepted and ignored.
    if (removeSeasonalTrends != 0) {
        f = 0;
    } else if (f < 0 || f > cvMaxForecastPeriods) {
        return ZYRStatTrace::message(-2, BadForecast);
    }
    if (input == nullptr) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvTooFewRecords);
    }
    ZYRStatTrace::trace(Source, "Run statistic - read data");
    std::vector<double> values;
    int missing = 0;
    rc = readSeries(input, dependent, values, missing);
    if (rc != 0) {
        if (rc > 0) {
            ZYRStatTrace::trace(Source, "End statistic - get input data rc =" + std::to_string(rc));
        }
        return rc;
    }
    // Takes off the placeholder at index 0. Missing values are counted too: two numbers and one
    // missing value pass the length test and are then turned down as a missing value.
    long n = static_cast<long>(values.size()) - 1;
    if (n < 3) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvTooFewRecords);
    }
    if (missing != 0) {
        return ZYRStatTrace::message(-2, MissingValue);
    }
    // One row with the columns 0 to n + f. With 12 records and 3 forecast periods that is 16
    // columns: the series fills 1 to 12, and 13 to 15 are room for the forecast periods.
    std::unique_ptr<double*, MatrixRelease> matrix(grabmat(1, n + f + 1));
    if (!matrix) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    double* series = matrix.get()[0];
    for (long t = 1; t <= n; ++t) {
        series[t] = values[static_cast<size_t>(t)];
    }
    // The series now lives in the matrix, so this copy is released before the vectors for fitted
    // values and residuals are allocated.
    values.clear();
    values.shrink_to_fit();
    ZYRMsg::incrementStatusProgress(0.1);

    ZYRUNAutoCorrelation autocorrelation;
    autocorrelation.set(series, series, n);
    // A given season length is used as it is; only removal without one looks for it, by taking the
    // most significant lag of the autocorrelation as the season length.
    if (removeSeasonalTrends != 0 && p == 0) {
        long lag = 0;
        double value = 0.0;
        autocorrelation.getMostSignificant(lag, value);
        p = lag > 0 ? lag : 0;
        if (p == 0) {
            // Without seasons there is no seasonal pattern to remove.
            return ZYRStatTrace::message(-2, BadSeason);
        }
    }

    ZYRStatTrace::trace(Source, "Run statistic - calculate curve parameters");
    const int slots = ZYRUNAlgorithmn::cvSlots;
    // Each array has one slot per curve type, so the same index picks a curve's parameters,
    // correlation, deviation and validity. They start uninitialised and may be read only after
    // curve has returned 0.
    double a[slots];
    double b[slots];
    double c[slots];
    double d[slots];
    double correlation[slots];
    double deviation[slots];
    int valid[slots];
    rc = ZYRUNAlgorithmn::curve(matrix.get(), 1, n, removeSeasonalTrends, static_cast<int>(p), a, b,
                                c, d, correlation, deviation, valid);
    if (rc != 0) {
        ZYRStatTrace::trace(Source,
                            "End statistic - calculate curve parameters rc =" + std::to_string(rc));
        return rc;
    }
    int chosen = type;
    if (type == ZYR_ST_CURVE_BEST_FIT) {
        // The search starts at slot 0, and a later valid curve replaces the choice only with a
        // strictly smaller deviation, so a tie keeps the lower type. With valid curves and
        // deviations 2.0, 1.5, 1.5 in the first three slots, slot 1 leads after them.
        chosen = 0;
        for (int k = 1; k < slots; ++k) {
            if (valid[k] != 0 && deviation[k] < deviation[chosen]) {
                chosen = k;
            }
        }
    } else if (valid[type] == 0) {
        // A type that was asked for by name is not exchanged for another one when its fit is not
        // valid; the run ends instead.
        ZYRStatTrace::trace(Source, "End statistic - invalid data for selected curve");
        return ZYRStatTrace::message(-2, CurveNotFittable);
    }
    ZYRMsg::incrementStatusProgress(0.1);

    std::vector<double> fitted;
    std::vector<double> residuals;
    try {
        // Fitted values cover the forecast periods as well, indices 0 to n + f. Residuals stop at
        // n, because a forecast period has no observed value to compare with.
        fitted.assign(static_cast<size_t>(n + f + 1), 0.0);
        residuals.assign(static_cast<size_t>(n + 1), 0.0);
    } catch (const std::bad_alloc&) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    ZYRStatTrace::trace(Source, "Run statistic - calculate forecast values");
    // From here on the chosen curve is passed, not the requested type, so a best-fit run reports
    // the curve that won.
    ZYR_StCurveType curveType = static_cast<ZYR_StCurveType>(chosen);
    rc = ZYRUNAlgorithmn::curveFit(matrix.get(), 1, n, removeSeasonalTrends, f, static_cast<int>(p),
                                   curveType, a[chosen], b[chosen], c[chosen], d[chosen],
                                   fitted.data(), residuals.data(), dependent, periodField,
                                   fittedField, &result);
    if (rc != 0) {
        ZYRStatTrace::trace(Source,
                            "End statistic - calculate forecast values rc=" + std::to_string(rc));
        return rc;
    }
    ZYRUNFunction::writeResult(result, autocorrelation, dependent, correlation[chosen],
                               deviation[chosen], p, f, removeSeasonalTrends, curveType, a[chosen],
                               b[chosen], c[chosen], d[chosen]);
    // Stands before the save, so that a failure here leaves neither a saved result nor output
    // records from this run.
    if (ZYRStInput::readsWhole() != 0) {
        return -2;
    }
    ZYRStatTrace::trace(Source, "Run statistic - save result");
    rc = result.save();
    if (rc != 0) {
        // The result class has reported why; without a result no records.
        ZYRStatTrace::trace(Source, "End statistic - save result rc=" + std::to_string(rc));
        return rc;
    }
    ZYRMsg::incrementStatusProgress(0.1);
    if (output != nullptr) {
        ZYRStatTrace::trace(Source, "Run statistic - write predicted values");
        // readSeries has closed the input by now, and writePrediction is handed it again for the
        // additional fields, while the series and the computed values come from memory.
        rc = ZYRUNAlgorithmn::writePrediction(input, additional, n, static_cast<int>(f), series,
                                              fitted.data(), residuals.data(), periodField,
                                              dependent, fittedField, residualField, output);
        if (rc != 0) {
            ZYRStatTrace::trace(Source, "End statistic - calculate forecast values rc=" +
                                            std::to_string(rc));
            return rc;
        }
    }
    return 0;
}
