// ZYRSPModelFitting: sampling of the records of the prediction pass into
// the model-fitting table.
#include "stats/engine/ZYRSPModelFitting.h"

#include "kernel/fields/ZYRField.h"
#include "stats/result/ZYRStatLinearRegressionResult.h"

#include <algorithm>
#include <cfloat>

// Fills a table with an evenly spaced sample of the records passed to add. set has to run first:
// it lays out the columns and resets the sampling state. add then counts each call and appends a
// row only when the count reaches the next chosen record. Both work from the same ivFirst offset,
// so a heading and its field stay paired.
void ZYRSPModelFitting::set(const char* dependentHeading, const char* fittedHeading,
                            ZYRArray<char*>* names, long first, long numericCount, long records) {
    long available = names != nullptr ? names->numberOfElements() - first : 0;
    ivValueColumns = std::clamp(available, 0L, 50L);
    ivFirst = first;
    setSize(3 + ivValueColumns);
    setColumnHeading(0, "");
    setDecimalColumn(0);
    setColumnHeading(1, dependentHeading != nullptr ? dependentHeading : "");
    setDecimalColumn(1);
    setColumnHeading(2, fittedHeading != nullptr ? fittedHeading : "");
    setDecimalColumn(2);
    for (long v = 0; v < ivValueColumns; ++v) {
        setColumnHeading(3 + v, (*names)[first + v]);
        if (v < numericCount) {
            setDecimalColumn(3 + v);
        } else {
            setStringColumn(3 + v);
        }
    }
    // With a step below 1 the next record could be one already passed, and nothing more would be
    // sampled.
    rvStep = std::max(static_cast<double>(records) / 150.0, 1.0);
    ivNextRecord = 1;
    ivSampleCounter = 1;
    ivRecordCounter = 0;
}

void ZYRSPModelFitting::add(double observed, double predicted, ZYRArray<ZYRField*>* fields) {
    ++ivRecordCounter;
    if (ivRecordCounter != ivNextRecord) {
        return;
    }
    ++ivSampleCounter;
    // With 1500 records the step is 10, so records 1, 20, 30 and so on up to 1500 are taken, 150
    // rows.
    ivNextRecord = static_cast<long>(static_cast<double>(ivSampleCounter) * rvStep + 0.5);
    append(0, static_cast<double>(ivRecordCounter));
    append(1, observed);
    append(2, predicted);
    for (long v = 0; v < ivValueColumns; ++v) {
        const ZYRField* field = (*fields)[ivFirst + v];
        if (isDecimalColumn(3 + v)) {
            double x = 0.0;
            append(3 + v, field != nullptr && field->getRealValue(x) ? x : DBL_MAX);
        } else {
            const char* text = nullptr;
            append(3 + v,
                   field != nullptr && field->getStringValue(text) && text != nullptr ? text : "");
        }
    }
}

void ZYRSPModelFitting::addToResult(ZYRStatLinearRegressionResult& result) {
    result.set(static_cast<const ZYRStatTable*>(this));
}
