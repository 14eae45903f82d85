// ZYRSPAlgorithmn: the input passes of the linear and stepwise polynomial
// regression.
#include "stats/engine/ZYRSPAlgorithmn.h"

#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYROutputCursor.h"
#include "stats/engine/ZYRCAVarList.h"
#include "stats/engine/ZYRSPModelFitting.h"
#include "stats/engine/ZYRSPRegression.h"
#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStOutputs.h"
#include "stats/engine/ZYRStRVector.h"
#include "stats/engine/ZYRStatConfidenceInterval.h"
#include "stats/engine/ZYRStatDurbinWatson.h"
#include "stats/engine/ZYRStatNumberOfVariables.h"
#include "stats/engine/ZYRStatRSquare.h"
#include "stats/engine/ZYRStatTrace.h"
#include "stats/engine/zyrsscmf.h"
#include "stats/result/ZYRStatLinearRegressionResult.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Turns input records into rows of doubles and uses them to fit a regression, to measure the fit
// and to write predictions. calculateRegression sets the column layout in counts and fills the
// model; predictValues and the training form of writePrediction reuse both, so they must follow it
// with the same selection, degree and constant flag. The application form works without a model,
// from coefficients and means alone. fillRow builds the row for all four passes, with DBL_MAX
// standing for a missing value from there to the output.
const char* const Source = "zyrssspa";

enum : long { QualityRSquared = 7422, AdjustedRSquared = 7423 };

void trace(const std::string& text) {
    ZYRStatTrace::trace(Source, text);
}

// A negative code alone counts as failure; the callers test rc < 0 and go on with a positive one,
// unlike the lookup and fillRow codes, where anything but 0 ends the pass.
short openInput(ZYRDataSourceInput* input) {
    short rc = input->open();
    if (rc < 0) {
        trace("Error loading input data ");
    }
    return rc;
}

// The row buffer of a pass, released on every return.
struct Row {
    // The buffer can be null when storage runs out, so each pass tests data before its first
    // record.
    explicit Row(long n) : data(static_cast<double*>(grabvec(n, sizeof(double)))) {}
    ~Row() { freevec(data); }
    // A copy would release the same buffer a second time.
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
    double* data;
};

// The fields of names in their order; 7214 for a name the input lacks.
short lookup(ZYRDataSourceInput* input, ZYRArray<char*>* names,
             std::unique_ptr<ZYRArray<ZYRField*>>& fields) {
    ZYRArray<ZYRField*>* raw = nullptr;
    short rc = ZYRStInput::lookupFields(input, names, raw, Source);
    // The array is taken over before rc is looked at, so it is released even when the lookup
    // failed.
    fields.reset(raw);
    return rc;
}

// Sums the constant and coefficient times value over columns 1 and up; row[0] is never read. A
// missing value is replaced by the mean of its own column, so a missing square takes the mean of
// the squares. With constant 2, coefficient 3 and a missing value whose mean is 4, the result is 2
// + 3 * 4 = 14.
double predict(const double* row, long columns, int constantFlag, const ZYRStRVector& coefficients,
               const double* means) {
    double value = constantFlag != 0 ? coefficients[0] : 0.0;
    for (long k = 1; k < columns; ++k) {
        value += coefficients[k] * (row[k] == DBL_MAX ? means[k] : row[k]);
    }
    return value;
}

std::unique_ptr<ZYRNumericField> newField(const char* name) {
    auto field =
        std::make_unique<ZYRNumericField>(name != nullptr ? name : "", 14L, ZYR_FT_NUMERIC);
    // The writers pass setValue a validity flag with each value, so the field must not count as
    // valid throughout.
    field->setAlwaysValid(0);
    return field;
}

short openOutput(ZYROutputCursor* output, ZYRArray<ZYRField*>* record) {
    std::string table = "Output table: ";
    for (long i = 0; i < record->numberOfElements(); ++i) {
        table += ",";
        table += (*record)[i]->getName();
    }
    trace(table);
    // The record layout has to be known to the cursor before it is opened; a failure in either
    // step gives the same trace and its own code.
    short rc = output->initRecord(record);
    if (rc >= 0) {
        rc = output->open(0);
    }
    if (rc < 0) {
        trace("Error open output data ");
    }
    return rc;
}

} // namespace

// Fills the row in three steps: the values as read, their powers, then the indicators. With a
// dependent variable and m = 3 there are k = 2 independent fields; for degree 3, columns 1 and 2
// hold the values, 3 and 4 the squares, 5 and 6 the cubes, and the indicators start at 7. On an
// error the row is left partly filled.
short ZYRSPAlgorithmn::fillRow(ZYRArray<ZYRField*>* fields, long m, int withDependent, int degree,
                               const ZYRCAVarList& categorical,
                               const ZYRStatNumberOfVariables& counts, double* row, long& missing) {
    missing = 0;
    long offset = withDependent != 0 ? 1 : 0;
    long k = m - offset;
    for (long f = 0; f < m; ++f) {
        ZYRField* field = (*fields)[f];
        if (!ZYRStInput::isNumeric(field)) {
            return ZYRStatTrace::message(-2, ZYRStatTrace::cvFieldNotUsable);
        }
        double x = 0.0;
        if (!field->getRealValue(x)) {
            // A missing dependent variable is counted here as well, which matters where callers
            // compare missing with a limit.
            x = DBL_MAX;
            ++missing;
        }
        // Without a dependent variable the fields move up by one, so the independent ones start at
        // column 1 in both cases; column 0 is then left unwritten.
        long column = withDependent != 0 ? f : f + 1;
        row[column] = x;
    }
    // The powers must be built in ascending order, because each is the value times the column k
    // places before it: 3 gives 9, then 27. A missing value stays DBL_MAX in all its powers
    // instead of being multiplied.
    for (long p = 2; p <= degree; ++p) {
        for (long j = 1; j <= k; ++j) {
            double x = row[j];
            double previous = row[(p - 2) * k + j];
            row[(p - 1) * k + j] = x == DBL_MAX || previous == DBL_MAX ? DBL_MAX : x * previous;
        }
    }
    categorical.mapValues(fields, m, row, counts.ivFirstIndicator);
    return 0;
}

// Fits the model in one pass after categorical.init has supplied the category counts and the mean
// and deviation of the dependent variable. selected[0] is the dependent variable, and fillRow
// relies on the numeric names standing before the categorical ones. On return, records holds the
// number of records that entered the fit.
short ZYRSPAlgorithmn::calculateRegression(ZYRDataSourceInput* input, ZYRArray<char*>* selected,
                                           int type, int constantFlag, int degree, double inLevel,
                                           double outLevel, ZYRSPRegression& model,
                                           ZYRCAVarList& categorical,
                                           ZYRStatNumberOfVariables& counts, long& records) {
    long categoricalCount = 0;
    short rc = categorical.init(input, selected, categoricalCount, 1);
    if (rc != 0) {
        trace("End statistic - init categorical variables");
        return rc;
    }
    long n = selected->numberOfElements();
    long m = n - categoricalCount;
    counts.ivFieldCount = n;
    counts.ivNumericCount = m;
    counts.ivCategoricalCount = categoricalCount;
    // m includes the dependent variable, hence m - 1. With m = 3, degree 2 and five indicators,
    // the first indicator is column 5 and the row has 10 columns, 0 to 9.
    counts.ivFirstIndicator = (m - 1) * degree + 1;
    counts.ivIndicatorCount = categorical.getIndicatorCount();
    counts.ivColumnCount = counts.ivFirstIndicator + counts.ivIndicatorCount;
    long columns = counts.ivColumnCount;
    rc = static_cast<short>(model.createCorrelation(columns));
    if (rc != 0) {
        trace("Error during create of correlation ");
        return rc;
    }
    // The indicators of one categorical field form a group given as a half-open column range.
    // Starting at column 5, fields with 3 and 2 members give 5 to 8 and 8 to 10, the end not
    // included. The groups are registered after createCorrelation and before any record is added.
    long index = 0;
    long first = counts.ivFirstIndicator;
    for (long members = categorical.getNextNbOfMembers(index); members > 0;
         members = categorical.getNextNbOfMembers(index)) {
        model.setGroup(first, first + members);
        first += members;
    }
    std::unique_ptr<ZYRArray<ZYRField*>> fields;
    rc = lookup(input, selected, fields);
    if (rc != 0) {
        return rc;
    }
    rc = openInput(input);
    if (rc < 0) {
        return rc;
    }
    Row row(columns);
    if (row.data == nullptr) {
        input->close();
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    // Values of the dependent variable more than three standard deviations from its mean are
    // pulled to the limit, not dropped: mean 10 and deviation 2 give 4 to 16, so 20 enters the fit
    // as 16.
    double lower = categorical.getDependentMean() - 3.0 * categorical.getDependentStdDev();
    double upper = categorical.getDependentMean() + 3.0 * categorical.getDependentStdDev();
    // The limits are lifted when the upper one lies between 0 and 1 or when categorical reports a
    // bounded range or frequent extremes. Mean 0.5 and deviation 0.1 give an upper limit of 0.8,
    // so nothing is pulled in.
    if ((upper > 0.0 && upper < 1.0) || categorical.getBoundedRange() != 0.0 ||
        categorical.getFrequentExtremes() != 0.0) {
        lower = -DBL_MAX;
        upper = DBL_MAX;
    }
    records = 0;
    trace("Start second loop");
    ZYRMsg::incrementStatusProgress(0.1);
    while (input->getNextRecord()) {
        long missing = 0;
        rc = fillRow(fields.get(), m, 1, degree, categorical, counts, row.data, missing);
        if (rc != 0) {
            input->close();
            return rc;
        }
        double y = row.data[0];
        // This test must come before the limits, or a missing y would be taken for an upper
        // outlier. A record also drops out when no numeric independent value is known. The check
        // missing > 0 keeps records of a model with categorical fields alone, where m - 1 is 0.
        if (y == DBL_MAX || (missing > 0 && missing >= m - 1)) {
            continue;
        }
        ++records;
        if (y > upper) {
            trace("upper outlier:");
            trace(ZYRStatTrace::number(y));
            row.data[0] = upper;
        } else if (y < lower) {
            trace("lower outlier:");
            trace(ZYRStatTrace::number(y));
            row.data[0] = lower;
        }
        // Rows with some values missing get here too, with DBL_MAX in those columns.
        model.addToCorrelation(row.data);
    }
    trace("END second loop");
    input->close();
    ZYRMsg::incrementStatusProgress(0.1);
    trace("Caluclate correlation");
    rc = static_cast<short>(model.calculateCorrelation(constantFlag, degree));
    if (rc != 0) {
        return rc;
    }
    ZYRMsg::incrementStatusProgress(0.1);
    trace("Caluclate regression");
    rc = static_cast<short>(model.calculateRegression(type, inLevel, outLevel));
    // The fit can report success and still name a figure that was lost; that is turned into an
    // error so that no result is built on it.
    if (rc == 0 && model.getLostFigure() != nullptr) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvOutOfRange, model.getLostFigure());
    }
    return rc;
}

// Reads the input again to compare the fitted model with the observed values as they stand,
// without the outlier limits of the fitting pass. It overwrites R squared, the adjusted R squared
// and the standard error in the model's anova, so whatever reports them has to run afterwards.
short ZYRSPAlgorithmn::predictValues(ZYRDataSourceInput* input, ZYRArray<char*>* selected,
                                     int constantFlag, int degree, ZYRSPRegression& model,
                                     ZYRCAVarList& categorical, ZYRStatNumberOfVariables& counts,
                                     long lag, long records, const char* fittedName,
                                     ZYRStatDurbinWatson& durbinWatson,
                                     ZYRStatLinearRegressionResult& result) {
    // Without the statistic the pass still computes everything else.
    durbinWatson.init(lag, records);
    std::unique_ptr<ZYRArray<ZYRField*>> fields;
    short rc = lookup(input, selected, fields);
    if (rc != 0) {
        return rc;
    }
    rc = openInput(input);
    if (rc < 0) {
        return rc;
    }
    long columns = counts.ivColumnCount;
    long m = counts.ivNumericCount;
    Row row(columns);
    if (row.data == nullptr) {
        input->close();
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    ZYRSPModelFitting fitting;
    fitting.set((*selected)[0], fittedName, selected, 1, m - 1, records);
    ZYRStatRSquare rSquare;
    double sse = 0.0;
    long count = 0;
    const ZYRStRVector& coefficients = model.getEquation()->ivCoefficient;
    while (input->getNextRecord()) {
        long missing = 0;
        rc = fillRow(fields.get(), m, 1, degree, categorical, counts, row.data, missing);
        if (rc != 0) {
            input->close();
            return rc;
        }
        double observed = row.data[0];
        // The figures of the fit are formed about the dependent variable's
        // reference value: an offset of the data would otherwise round the
        // predictions by more than their spread.
        double f = model.predictAboutReference(row.data, constantFlag, coefficients);
        // As in the fitting pass, a record without any known numeric independent value gets no
        // prediction; other gaps are left to the model.
        double predicted = missing > 0 && missing >= m - 1 ? DBL_MAX : model.getReference() + f;
        fitting.add(observed, predicted, fields.get());
        if (observed != DBL_MAX && predicted != DBL_MAX) {
            // Both sides are taken relative to the reference value. With reference 1000000,
            // observed 1000003 and f = 2.5, y is 3 and the residual 0.5, with no large numbers
            // subtracted after rounding.
            double y = observed - model.getReference();
            rSquare.add(y, f);
            double e = y - f;
            durbinWatson.appendResidual(e);
            sse += e * e;
            ++count;
        } else {
            // A record without a residual still hands over a marker, so the residuals before and
            // after it are not presented as neighbours.
            durbinWatson.appendResidual(DBL_MAX);
        }
    }
    fitting.addToResult(result);
    ZYRLIAnova& anova = model.getAnova();
    long p = anova.ivRegression.ivDegreesOfFreedom;
    rSquare.calculate(p);
    anova.rvRSquared = rSquare.getRSquare();
    anova.rvAdjusted = rSquare.getAdjustedRSquare();
    ZYRMsg::updateStatusQuality(QualityRSquared, anova.rvRSquared);
    std::ostringstream adjusted;
    // The classic locale keeps the decimal point whatever the global locale is.
    adjusted.imbue(std::locale::classic());
    adjusted << anova.rvAdjusted;
    ZYRMsg::updateStatusMessage(AdjustedRSquared, adjusted.str().c_str());
    // The residual degrees of freedom of this pass, as for any estimate of
    // the error's standard deviation (dividing by count + 1 would bias it).
    long dfe = count - p - constantFlag;
    // With 20 records, 2 regression degrees of freedom and a constant, dfe is 17; a squared error
    // sum of 68 then gives 2. Without degrees of freedom left the value is 0.0, which
    // writePrediction takes as no standard error.
    anova.rvStandardError = dfe > 0 ? std::sqrt(sse / static_cast<double>(dfe)) : 0.0;
    input->close();
    return 0;
}

// Writes one output record per input record, including those the fit left out. A confidence level
// above 0 adds residuals and interval bounds to the observed and fitted values. Without an output
// cursor there is nothing to do and the result is 0.
short ZYRSPAlgorithmn::writePrediction(
    ZYRDataSourceInput* input, ZYRArray<char*>* selected, ZYRArray<char*>* additional,
    int constantFlag, double residualMeanSquare, double standardError, double confidenceLevel,
    int degree, ZYRSPRegression& model, ZYRCAVarList& categorical, ZYRStatNumberOfVariables& counts,
    const char* dependentName, const char* fitted, const char* residual, const char* stdResidual,
    const char* lowerMean, const char* upperMean, const char* lowerIndividual,
    const char* upperIndividual, ZYROutputCursor* output) {
    if (output == nullptr) {
        return 0;
    }
    int intervals = confidenceLevel > 0.0;
    ZYRStatConfidenceInterval interval;
    if (intervals) {
        int* active = model.getActiveVariables();
        if (active == nullptr) {
            return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
        }
        // The design matrix is calculated from the same input, so this has to be finished before
        // the input is opened below.
        short rc = static_cast<short>(interval.calculateDesignMatrix(
            input, selected, active, constantFlag, degree, categorical, counts));
        if (rc == 0) {
            rc = static_cast<short>(interval.setConfidenceLevel(confidenceLevel));
        }
        if (rc != 0) {
            return rc;
        }
    }
    std::unique_ptr<ZYRArray<ZYRField*>> fields;
    short rc = lookup(input, selected, fields);
    if (rc != 0) {
        return rc;
    }
    rc = openInput(input);
    if (rc < 0) {
        return rc;
    }
    ZYRArray<char*> none(nullptr, 2);
    std::unique_ptr<ZYRArray<ZYRField*>> record(
        input->getFields(additional != nullptr ? *additional : none));
    // created owns the new fields while record holds bare pointers to them, so created must live
    // until the output is closed.
    std::vector<std::unique_ptr<ZYRNumericField>> created;
    // The order fixes the indexes used below: 0 observed, 1 fitted, 2 and 3 residuals, 4 and 5
    // bounds of the mean, 6 and 7 bounds of the individual value. Without intervals just the first
    // two are created.
    const char* names[] = {dependentName, fitted,    residual,        stdResidual,
                           lowerMean,     upperMean, lowerIndividual, upperIndividual};
    for (long i = 0; i < (intervals ? 8 : 2); ++i) {
        created.push_back(newField(names[i]));
        record->addAsLast(created.back().get());
    }
    rc = openOutput(output, record.get());
    if (rc < 0) {
        input->close();
        return rc;
    }
    long columns = counts.ivColumnCount;
    long m = counts.ivNumericCount;
    Row row(columns);
    if (row.data == nullptr) {
        ZYRStOutputs::abandon(output);
        input->close();
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    const ZYRStRVector& coefficients = model.getEquation()->ivCoefficient;
    while (input->getNextRecord()) {
        long missing = 0;
        rc = fillRow(fields.get(), m, 1, degree, categorical, counts, row.data, missing);
        if (rc != 0) {
            ZYRStOutputs::abandon(output);
            input->close();
            return rc;
        }
        double observed = row.data[0];
        double f = model.predictAboutReference(row.data, constantFlag, coefficients);
        double predicted = missing > 0 && missing >= m ? DBL_MAX : model.getReference() + f;
        created[1]->setValue(predicted, predicted != DBL_MAX);
        // Without an observed value the fitted one is still written, and all other fields are
        // marked invalid so that they don't keep values of the previous record.
        if (observed == DBL_MAX) {
            for (size_t i = 0; i < created.size(); ++i) {
                if (i != 1) {
                    created[i]->setValue(DBL_MAX, 0);
                }
            }
        } else {
            created[0]->setValue(observed, 1);
            if (intervals) {
                // The half widths lie on both sides of the prediction: 50 with halves 2 and 5
                // gives 48 to 52 for the mean and 45 to 55 for the individual value.
                double meanHalf = 0.0;
                double individualHalf = 0.0;
                int bounded = interval.getRecordInterval(row.data, residualMeanSquare, meanHalf,
                                                         individualHalf) == 0;
                if (predicted == DBL_MAX) {
                    for (size_t i = 2; i < created.size(); ++i) {
                        created[i]->setValue(DBL_MAX, 0);
                    }
                } else {
                    double e = (observed - model.getReference()) - f;
                    created[2]->setValue(e, 1);
                    // A standard error of 0.0 would mean a division by zero, so the standardized
                    // residual is marked invalid; otherwise a residual of 3 with error 2 gives
                    // 1.5.
                    if (standardError == 0.0) {
                        created[3]->setValue(DBL_MAX, 0);
                    } else {
                        created[3]->setValue(e / standardError, 1);
                    }
                    // Without an interval the bounds are unknown, not the
                    // prediction itself.
                    created[4]->setValue(predicted - meanHalf, bounded);
                    created[5]->setValue(predicted + meanHalf, bounded);
                    created[6]->setValue(predicted - individualHalf, bounded);
                    created[7]->setValue(predicted + individualHalf, bounded);
                }
            }
        }
        if (output->putRecord2() < 0) {
            ZYRStOutputs::abandon(output);
            input->close();
            return -2;
        }
    }
    input->close();
    return ZYRStOutputs::close(output);
}

// Applies an equation as readRegressionTable2 delivers it. No dependent variable is expected in
// the input, so ivNumericCount counts independent fields alone: two predictors make it 2 here but
// 3 in a training run.
short ZYRSPAlgorithmn::writePrediction(ZYRDataSourceInput* input, ZYRArray<char*>* termNames,
                                       ZYRArray<char*>* additional, int degree, double* means,
                                       ZYRStRVector& coefficients, ZYRCAVarList& categorical,
                                       ZYRStatNumberOfVariables& counts, const char* fitted,
                                       ZYROutputCursor* output) {
    if (output == nullptr) {
        return 0;
    }
    std::unique_ptr<ZYRArray<ZYRField*>> fields;
    short rc = lookup(input, termNames, fields);
    if (rc != 0) {
        return rc;
    }
    rc = openInput(input);
    if (rc < 0) {
        return rc;
    }
    ZYRArray<char*> none(nullptr, 2);
    std::unique_ptr<ZYRArray<ZYRField*>> record(
        input->getFields(additional != nullptr ? *additional : none));
    std::unique_ptr<ZYRNumericField> fittedField = newField(fitted);
    record->addAsLast(fittedField.get());
    rc = openOutput(output, record.get());
    if (rc < 0) {
        input->close();
        return rc;
    }
    long columns = counts.ivColumnCount;
    Row row(columns);
    if (row.data == nullptr) {
        ZYRStOutputs::abandon(output);
        input->close();
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNoStorage);
    }
    long polynomial = counts.ivFirstIndicator - 1;
    while (input->getNextRecord()) {
        long missing = 0;
        rc = fillRow(fields.get(), counts.ivNumericCount, 0, degree, categorical, counts, row.data,
                     missing);
        if (rc != 0) {
            ZYRStOutputs::abandon(output);
            input->close();
            return rc;
        }
        // The constant is added unconditionally: a model through the origin has 0.0 stored as its
        // constant, so its predictions are unchanged.
        double predicted = missing > 0 && missing >= polynomial
                               ? DBL_MAX
                               : predict(row.data, columns, 1, coefficients, means);
        fittedField->setValue(predicted, predicted != DBL_MAX);
        if (output->putRecord2() < 0) {
            ZYRStOutputs::abandon(output);
            input->close();
            return -2;
        }
    }
    // The code of closing the output becomes the result, so a failure at that late point still
    // reaches the caller.
    input->close();
    return ZYRStOutputs::close(output);
}
