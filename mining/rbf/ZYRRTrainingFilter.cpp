// The training filter of the RBF program: the bottom of its input chain.
#include "mining/rbf/ZYRRTrainingFilter.h"

#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRStatus.h"

// Passes on only the records the model can use, by reading from the lower input until one
// qualifies or the input ends. Outliers are invalidated first, so they already count as missing
// when the predicted field and the share of valid active fields are checked. initialize must run
// before records are read in modes other than 2, since an empty field list rejects every record
// there.
ZYRRTrainingFilter::ZYRRTrainingFilter(ZYRDataInput* lower) : ZYRInputFilter(lower) {}

ZYRRTrainingFilter::~ZYRRTrainingFilter() {
    delete pivFieldList;
}

void ZYRRTrainingFilter::initialize() {
    // Frees the list of an earlier call, so initialize can be repeated.
    delete pivFieldList;
    pivFieldList = pRBFModel->pivDataSourceInput->getFields(*pRBFModel->pivActiveNames);
    ivFieldListLength = pivFieldList->numberOfElements();
}

short ZYRRTrainingFilter::open() {
    const long state = pivLowerInput->getState();
    // An input in state 0 or 1 is rewound instead of opened again; gvRecordNumber is not reset
    // here.
    return state == 0 || state == 1 ? pivLowerInput->rewind() : pivLowerInput->open();
}

int ZYRRTrainingFilter::getNextRecord() {
    ZYRRRBFModel* m = pRBFModel;
    while (true) {
        if (!pivLowerInput->getNextRecord()) {
            return 0;
        }
        ++gvRecordNumber;
        if (m->ivOutlierTreatment == 2 && m->pivOutlierFields != nullptr) {
            for (long i = 0; i < m->pivOutlierFields->numberOfElements(); ++i) {
                ZYRNumericField* f = m->pivOutlierFields->get(i);
                // In mode 1 the predicted value is kept even when it lies outside its limits.
                if (m->ivUseMode == 1 && f == m->pivPredictedNumField) {
                    continue;
                }
                ZYRContinuousStatistics* s = f->getContinuousStatistics();
                double v = 0.0;
                // The lower limit is inside the range and the upper one outside: with limits 0 and
                // 10, 0 stays valid and 10 does not.
                if (s != nullptr && f->getRealValue(v) &&
                    (v < s->getLowestLimit() || !(v < s->getHighestLimit()))) {
                    f->setValid(0);
                }
            }
        }
        if (m->ivUseMode == 2) {
            return 1;
        }
        if (m->pivPredictedField == nullptr || !m->pivPredictedField->hasValidValue()) {
            continue;
        }
        long valid = 0;
        for (long i = 0; i < ivFieldListLength; ++i) {
            valid += pivFieldList->get(i)->hasValidValue() ? 1 : 0;
        }
        // The share must exceed a quarter: 1 valid field of 4 drops the record, 2 of 4 keep it.
        if (ivFieldListLength > 0 &&
            static_cast<double>(valid) / static_cast<double>(ivFieldListLength) > 0.25) {
            return 1;
        }
    }
}

// Counts records that pass the filter, so more than n may be read from the lower input.
int ZYRRTrainingFilter::skipRecord(long n) {
    if (n < 1) {
        return 1;
    }
    int rc = 0;
    for (long k = 0; k < n; ++k) {
        rc = getNextRecord();
        if (rc == 0) {
            return 0;
        }
    }
    return rc;
}
