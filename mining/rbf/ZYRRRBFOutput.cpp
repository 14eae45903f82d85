// The control object's result side: the prediction result with the model's
// fields, figures and regions, the quantile pass after training, the test
// and application pass, and the output table of one record per input record
// with the predicted value, the owning region and the quantile band.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRInSampleFilter.h"
#include "kernel/filters/ZYRLookasideBuffer.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/input/ZYROutputCursor.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "kernel/results/ZYRDPredictionResult.h"
#include "kernel/results/ZYRDRegion.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "mining/rbf/ZYRRRBFControl.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRRegion.h"
#include "mining/rbf/ZYRRRegionModel.h"
#include "mining/rbf/ZYRRStatus.h"
#include "mining/rbf/ZYRRTrainingFilter.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Scores records with the region model and moves that model into and out of a stored prediction
// result. The three passes share one path: open the output table if one is wanted, walk the input
// chain held by pRBFModel, take a prediction as an offset from the predicted mean, find the owning
// region, write a row, then ask checkReadCondition why reading stopped. writeModel lays the fields
// out by position in the record vector, and buildResultRegions finds them again by name. The
// passes also share the global progress counters, where a record count of -1 means that the input
// is asked for its size.
constexpr int K = kRBFComponent;

// A figure that divides by an empty count or a zero variance is stored as
// the "not set" value.
double figure(double value) {
    // Both 0/0 (NaN) and 4/0 (infinity) become -1.0, while a finite value passes unchanged, so
    // callers can divide without testing the count first.
    return std::isfinite(value) ? value : -1.0;
}

} // namespace

// Builds the row as the requested input fields, then the value, the region and the quantile
// limits, and opens the cursor on it. The input fields come from pivInputChain, so a caller that
// changes the head of the chain for its pass sets it before this call where the fields must come
// from the new head. A negative return means that there is no open table.
short ZYRRRBFControl::initializeOutputTable() {
    ZYRRRBFModel* m = pRBFModel;
    ZYROutputCursor* cursor = ZYRMiningParameters::pcvOutputCursor;
    if (cursor == nullptr) {
        return ZYRMsg::exception(-2, K, 3202);
    }
    // The objects of an earlier call are released before their replacements are made, so the
    // method can run again for another pass.
    delete pivOutputRecord;
    pivOutputRecord = m->pivInputChain->getFields(*m->pivOutputFieldNames);
    delete pivValueField;
    pivValueField = new ZYRNumericField(m->pivValueFieldName, 12, ZYR_FT_NUMERIC);
    // Five significant digits in the output.
    pivValueField->setPrecision(5.0);
    delete pivRegionNbField;
    pivRegionNbField = new ZYRCategoricalField(m->pivRegionNbFieldName, 5, ZYR_FT_CATEGORICAL);
    pivOutputRecord->addAsLast(pivValueField);
    pivOutputRecord->addAsLast(pivRegionNbField);
    if (m->ivComputeQuantiles) {
        // Either limit can be asked for alone. A column that was not asked for gets no field here,
        // and putOutputRecord tests the field pointers to decide what to fill.
        if (m->pivLowerQuantileFieldName != nullptr) {
            delete pivLowerQuantileField;
            pivLowerQuantileField =
                new ZYRNumericField(m->pivLowerQuantileFieldName, 4, ZYR_FT_NUMERIC);
            pivOutputRecord->addAsLast(pivLowerQuantileField);
        }
        if (m->pivUpperQuantileFieldName != nullptr) {
            delete pivUpperQuantileField;
            pivUpperQuantileField =
                new ZYRNumericField(m->pivUpperQuantileFieldName, 4, ZYR_FT_NUMERIC);
            pivOutputRecord->addAsLast(pivUpperQuantileField);
        }
    }
    // The cursor has to know the full row before it opens, so all columns are added above this
    // point.
    const short r = cursor->initRecord(pivOutputRecord);
    if (r < 0) {
        return r;
    }
    const short o = cursor->open(gvNumberOfRecords);
    pivValueField->setValid(1);
    pivRegionNbField->setValid(1);
    return o;
}

// Fills the shared row fields and writes one row. p is the offset from the predicted mean, so with
// a mean of 100 and p = 5 the row shows 105. A record without a prediction or an owner still gives
// a row, with value and region marked missing, which keeps one row per record the pass hands over.
// A band of -1 means no quantile band.
short ZYRRRBFControl::putOutputRecord(int valid, double p, const ZYRRRegion* owner, long band) {
    const bool ok = valid && owner != nullptr;
    if (ok) {
        pivValueField->setValue(pRBFModel->ivPredictedMean + p, 1);
        pivRegionNbField->setValue(std::to_string(owner->ivRegionNumber).c_str());
        pivRegionNbField->setValid(1);
    } else {
        pivValueField->setValue(0.0, 0);
        pivRegionNbField->setValid(0);
    }
    // n labels cut the range into n + 1 bands, numbered 0 to n. Without labels n is 0, and band 0
    // then spans 0 to 100.
    const ZYRArray<double>* labels =
        pivRegionModel != nullptr ? pivRegionModel->pivQuantileLabels : nullptr;
    const long n = labels != nullptr ? labels->numberOfElements() : 0;
    const bool inBand = ok && band >= 0 && band <= n;
    // Band limits are whole percentages; the outer bands end at 0 and 100.
    if (pivLowerQuantileField != nullptr) {
        // With labels 10, 50 and 90, band 0 gives 0 to 10, band 2 gives 50 to 90 and band 3 gives
        // 90 to 100. The tests on band keep the index inside the labels at both ends, and a label
        // of 12.5 is shown as 12.
        const double lower = inBand && band > 0 ? std::trunc(labels->get(band - 1)) : 0.0;
        pivLowerQuantileField->setValue(lower, inBand ? 1 : 0);
    }
    if (pivUpperQuantileField != nullptr) {
        const double upper = inBand && band < n ? std::trunc(labels->get(band)) : 100.0;
        pivUpperQuantileField->setValue(upper, inBand ? 1 : 0);
    }
    if (ZYRMiningParameters::pcvOutputCursor->putRecord2() < 0) {
        return ZYRMsg::exception(-2, K, 3201);
    }
    return 0;
}

// A negative status of the cursor is reported as 3202 and returned as -2, so callers need to test
// just for a negative value.
short ZYRRRBFControl::closeOutputTable() {
    if (ZYRMiningParameters::pcvOutputCursor->close() < 0) {
        return ZYRMsg::exception(-2, K, 3202);
    }
    return 0;
}

// Stores the result first, so a failure in the output pass comes after the model was written. A
// read error returns 2, not a negative code, so callers must test for nonzero to see it.
short ZYRRRBFControl::printResults() {
    ZYRRRBFModel* m = pRBFModel;
    short rc = writeModel();
    if (rc != 0) {
        return rc;
    }
    // With quantiles on, computeQuantileRegions writes the output table during its own pass, and a
    // second pass here would write the rows again.
    if (!ivOutputTable || m->ivComputeQuantiles) {
        return 0;
    }
    // The output pass reads through the training filter, below the sample
    // filter: test records are written too, and every record counts once.
    ZYRDataInput* head = m->pivLookasideBuffer != nullptr
                             ? static_cast<ZYRDataInput*>(m->pivLookasideBuffer)
                             : static_cast<ZYRDataInput*>(m->pivTrainingFilter);
    // initializeOutputTable takes its fields from pivInputChain, so the new head must be in place
    // before that call.
    m->pivInputChain = head;
    rc = initializeOutputTable();
    if (rc < 0) {
        return rc;
    }
    rc = head->rewind();
    if (rc < 0) {
        return rc;
    }
    if (gvNumberOfRecords == -1) {
        gvNumberOfRecords = head->getInputSize();
    }
    gvProgress = 0.0;
    gvRecordNumber = 0;
    gvPhaseId = 3287;
    gvIterationNumber = 1;
    writeProgressIndicator();
    // The training filter counts gvRecordNumber itself as it reads. When the look-aside buffer is
    // the head, this loop does the counting instead; doing both would count a record twice.
    const bool countHere = head != static_cast<ZYRDataInput*>(m->pivTrainingFilter);
    while (head->getNextRecord()) {
        if (countHere) {
            ++gvRecordNumber;
        }
        checkProgressIndicator();
        int valid = 0;
        const double p = pivRegionModel->predict(valid, nullptr);
        const ZYRRRegion* owner = valid ? pivRegionModel->determineOwner() : nullptr;
        // No band is passed, because this pass runs only when quantiles are off.
        rc = putOutputRecord(valid, p, owner, -1);
        if (rc < 0) {
            closeOutputTable();
            return rc;
        }
    }
    const short state = checkReadCondition(head);
    if (state != 1) {
        closeOutputTable();
        return 2;
    }
    return closeOutputTable();
}

// Needs a region model with a root region and a result object to fill. The order matters: the
// error field gets its statistics before it is handed to the result, the fields are set up before
// the figures and regions, and save comes last, so an error on the way leaves the result unsaved.
short ZYRRRBFControl::writeModel() {
    ZYRRRBFModel* m = pRBFModel;
    ZYRDPredictionResult* result = m->pivParameterResult;
    ZYRRRegion* root = pivRegionModel->pivRootRegion;
    if (result == nullptr) {
        return ZYRMsg::exception(-2, K, 3202);
    }
    // The figures are completed on a copy, and the error field is given that copy instead of the
    // root region's own statistics.
    ZYRContinuousStatistics errors(*root->pivErrorStats);
    errors.complete();
    m->pivErrorField->setStatistics(errors);

    ZYRArray<ZYRNumericField*> numeric(nullptr, 8);
    ZYRArray<long> numericIndicators(0, 8);
    ZYRArray<ZYRField*> other(nullptr, 8);
    ZYRArray<long> otherIndicators(0, 8);
    // An indicator of 0 or more is an active field's first position in the record vector; -1 marks
    // a supplementary field, -2 the predicted field and -3 the error field. Continuous fields come
    // first, then discrete numeric, then categorical. Two continuous fields, one discrete and two
    // categorical ones with 3 and 2 categories get 0, 1, 2, 3 and 6. Changing the order of these
    // loops changes the stored layout.
    long position = 0;
    for (long i = 0; i < m->pivContActFields->numberOfElements(); ++i) {
        numeric.addAsLast(m->pivContActFields->get(i));
        numericIndicators.addAsLast(position++);
    }
    for (long i = 0; i < m->pivContSupFields->numberOfElements(); ++i) {
        numeric.addAsLast(m->pivContSupFields->get(i));
        numericIndicators.addAsLast(-1);
    }
    // The predicted field goes into exactly one of the two lists: the numeric one for kind 1, the
    // other one for the remaining kinds.
    const bool continuousTarget = m->predictedKind() == 1;
    if (continuousTarget) {
        numeric.addAsLast(m->pivPredictedNumField);
        numericIndicators.addAsLast(-2);
    }
    numeric.addAsLast(m->pivErrorField);
    numericIndicators.addAsLast(-3);
    for (long i = 0; i < m->pivDiscrNumActFields->numberOfElements(); ++i) {
        other.addAsLast(m->pivDiscrNumActFields->get(i));
        otherIndicators.addAsLast(position++);
    }
    for (long i = 0; i < m->pivCatActFields->numberOfElements(); ++i) {
        other.addAsLast(m->pivCatActFields->get(i));
        otherIndicators.addAsLast(position);
        // A categorical field takes one vector position per category, so the next field starts
        // after all of them.
        position += m->pivCategoryCounts->get(i);
    }
    for (long i = 0; i < m->pivDiscrNumSupFields->numberOfElements(); ++i) {
        other.addAsLast(m->pivDiscrNumSupFields->get(i));
        otherIndicators.addAsLast(-1);
    }
    for (long i = 0; i < m->pivCatSupFields->numberOfElements(); ++i) {
        other.addAsLast(m->pivCatSupFields->get(i));
        otherIndicators.addAsLast(-1);
    }
    if (!continuousTarget) {
        other.addAsLast(m->pivPredictedField);
        otherIndicators.addAsLast(-2);
    }
    short rc = result->initialize(&numeric, &other, &numericIndicators, &otherIndicators);
    if (rc < 0) {
        return rc;
    }
    result->setMiningSettings(ZYRMiningParameters::pcvMiningSettings);
    result->ivPredictionCount1 = m->ivPassCounter;
    result->ivUseMode = static_cast<ZYR_UseMode>(m->ivUseMode);

    const double nTrain = root->pivErrorStats != nullptr
                              ? static_cast<double>(root->pivErrorStats->getTotalFrequency())
                              : 0.0;
    const double nTest = root->pivTestTargetStats != nullptr
                             ? static_cast<double>(root->pivTestTargetStats->getTotalFrequency())
                             : 0.0;
    // The square root of the squares sum per record: a sum of 50 over 200 records gives 0.5. No
    // records give 0/0, which figure stores as -1.
    result->ivErrorStatistics[0] = figure(std::sqrt(root->pivErrorStats->getSquaresSum() / nTrain));
    result->ivErrorStatistics[1] = figure(root->ivTestSumAbs / nTest);
    // A maximum involves no division that would show an empty count, so the count is tested here
    // directly.
    result->ivErrorStatistics[2] = nTrain > 0 ? figure(root->pivErrorStats->getMaximum()) : -1.0;
    // The mean squared test error is set against the variance of the target before the root is
    // taken. A sum of 400 over 100 test records is 4; with a variance of 16 that is 0.25, the root
    // is 0.5 and the stored figure 12.5. No test records or a zero variance give -1.
    result->ivErrorStatistics[3] =
        figure(25.0 * std::sqrt(root->testSquaredErrorSum() / nTest / root->ivVarianceY));

    if (m->ivComputeQuantiles) {
        result->setQuantileLabels(pivRegionModel->pivQuantileLabels);
        result->setOriginalQuantiles(pivRegionModel->pivQuantileValuesBefore);
        result->setQuantiles(pivRegionModel->pivQuantileValues);
    }
    result->ivPredictionCount2 = m->ivNbPredictedValues;
    result->ivPredictionValue = m->ivPredictedMean;
    result->setOutlierTreatment(static_cast<int>(m->ivOutlierTreatment));
    rc = pivRegionModel->printRegions(result);
    if (rc < 0) {
        return rc;
    }
    return result->save();
}

// Rebuilds the region model from a stored result. The model's active fields may stand in another
// order than the result's, so each is looked up by name and the region model receives the
// positions. An active field that the result lacks ends the call with 3226 before the old region
// model is touched.
short ZYRRRBFControl::buildResultRegions(ZYRDPredictionResult* result) {
    ZYRRRBFModel* m = pRBFModel;
    gvProgress = 0.0;
    gvPhaseId = 3289;
    // Setting -1 makes the next pass ask its own input for the size instead of using a count left
    // from before.
    gvNumberOfRecords = -1;
    gvIterationNumber = 1;
    gvRecordNumber = 0;
    writeProgressIndicator();
    // Gives the first position with exactly this name, case included, and -1 when the list is null
    // or has no such field.
    const auto positionOf = [](const auto* list, const char* name) {
        for (long i = 0; list != nullptr && i < list->numberOfElements(); ++i) {
            const char* n = list->get(i)->getName();
            if (n != nullptr && std::string(n) == name) {
                return i;
            }
        }
        return -1L;
    };
    ZYRArray<long> discrete(0, 4), categorical(0, 4), continuous(0, 4);
    // Entry i of the target list is the result position of the model's field i. For model fields
    // b, a and result fields a, b it holds 1, 0.
    const auto map = [&](const auto* fields, const auto* resultList, ZYRArray<long>& to) {
        for (long i = 0; fields != nullptr && i < fields->numberOfElements(); ++i) {
            const char* name = fields->get(i)->getName();
            const long p = positionOf(resultList, name);
            if (p < 0) {
                return ZYRMsg::exception(-2, K, 3226, name);
            }
            to.addAsLast(p);
        }
        return short{0};
    };
    short rc = map(m->pivDiscrNumActFields, result->getDiscreteFields(), discrete);
    if (rc >= 0) {
        // Discrete numeric and categorical fields are both looked up in the discrete list, since
        // writeModel stores the two kinds together there.
        rc = map(m->pivCatActFields, result->getDiscreteFields(), categorical);
    }
    if (rc >= 0) {
        rc = map(m->pivContActFields, result->getContinuousFields(), continuous);
    }
    if (rc < 0) {
        return rc;
    }
    // The stored regions are the result's; the model takes them from its
    // own list of them.
    ZYRArray<ZYRDRegion*> regions(nullptr, result->numberOfPartitions() + 2);
    for (long i = 0; i < result->numberOfPartitions(); ++i) {
        if (auto* r = dynamic_cast<ZYRDRegion*>(result->getPartition(i))) {
            regions.addAsLast(r);
        }
    }
    delete pivRegionModel;
    pivRegionModel = new ZYRRRegionModel(rc, &discrete, &categorical, &continuous,
                                         result->getDiscreteIndicators(),
                                         result->getContinuousIndicators(), &regions);
    if (rc >= 0) {
        delete m->pivUniversalVariances;
        // The model keeps its own copy, so its variances do not depend on how long this region
        // model lives.
        m->pivUniversalVariances = new ZYRArray<double>(*pivRegionModel->getUniversalVariances());
    }
    return rc;
}

short ZYRRRBFControl::saveResultsAndCloseDataSamples() {
    return writeModel();
}

// Runs over the data once more after training to collect errors per quantile region, and writes
// the output table in the same pass if one is wanted. Returns 0 at the end of the data, 2 after a
// read error and a negative code for other failures.
short ZYRRRBFControl::computeQuantileRegions() {
    ZYRRRBFModel* m = pRBFModel;
    ZYRRRegionModel* rm = pivRegionModel;
    short rc = 0;
    if (ivOutputTable) {
        rc = initializeOutputTable();
        if (rc < 0) {
            return rc;
        }
        gvPhaseId = 3286;
    } else {
        gvPhaseId = 3285;
    }
    // The sample filter is preferred as head because the loop asks it whether the current record
    // belongs to the training sample.
    ZYRDataInput* head = m->pivSampleFilter != nullptr
                             ? static_cast<ZYRDataInput*>(m->pivSampleFilter)
                             : m->pivInputChain;
    if (gvNumberOfRecords == -1) {
        gvNumberOfRecords = head->getInputSize();
    }
    gvProgress = 0.0;
    gvRecordNumber = 0;
    gvIterationNumber = 1;
    writeProgressIndicator();
    m->pivInputChain = head;
    rc = head->rewind();
    if (rc >= 0) {
        rc = rm->initializeQuantiles();
    }
    // The table is already open at this point, so it has to be closed before leaving.
    if (rc < 0) {
        if (ivOutputTable) {
            closeOutputTable();
        }
        return rc;
    }
    const long kind = m->predictedKind();
    while (head->getNextRecord()) {
        checkProgressIndicator();
        int valid = 0;
        const double p = rm->predict(valid, nullptr);
        const ZYRRRegion* owner = valid ? rm->determineOwner() : nullptr;
        long band = -1;
        if (valid) {
            // The band follows from the predicted value, not from the real one, so a record
            // without a usable target still gets its band in the output row.
            ZYRRRegion* q = rm->determineQuantile(m->ivPredictedMean + p, band);
            double y = 0.0;
            const bool target = readTarget(kind, y);
            if (q != nullptr && target) {
                const int inSample =
                    m->pivSampleFilter != nullptr ? m->pivSampleFilter->recordIsInSample() : 1;
                // Prediction and target are both compared as offsets from the mean: with mean 100,
                // p = 5 and y = 103, t is 3 and the error p - t is 2.
                const double t = y - m->ivPredictedMean;
                q->updateErrors(p, t, inSample);
                // updateErrors takes both samples and is told which one the record belongs to. The
                // error statistics and the region's records take the training sample alone.
                if (inSample) {
                    q->pivErrorStats->update(p - t, 1, 1);
                    q->addRecord(y, false);
                }
            }
        } else if (!ivOutputTable) {
            continue;
        }
        if (ivOutputTable) {
            rc = putOutputRecord(valid, p, owner, band);
            if (rc < 0) {
                closeOutputTable();
                return rc;
            }
        }
    }
    rc = checkReadCondition(head) == 1 ? 0 : 2;
    if (ivOutputTable) {
        const short c = closeOutputTable();
        if (c < 0) {
            return c;
        }
    }
    // Whether a region stayed empty is known only after the last record, so this must follow the
    // loop.
    rm->eliminateEmptyQuantiles();
    return rc;
}

// Gives the target value of the current record and returns false if it can't be used. For kind 0
// the target is 1 when the category index is below ivNbPredictedValues and 0 otherwise: with two
// predicted values, indexes 0 and 1 give 1 and index 2 gives 0. A missing category counts as 0 and
// still returns true. Other kinds go through the outlier treatment, which can change y or refuse
// it.
bool ZYRRRBFControl::readTarget(long kind, double& y) const {
    ZYRRRBFModel* m = pRBFModel;
    y = 0.0;
    if (kind == 0) {
        long index = 0;
        const int valid = m->pivPredictedField->getIndexValue(index);
        y = valid && index < m->ivNbPredictedValues ? 1.0 : 0.0;
        return true;
    }
    return m->checkOutlierTreatment(m->pivPredictedNumField, y) != 0;
}

// Mode 1 is the test run, which compares predictions with the target; other modes just predict.
// Several tasks may run this together, so a local failure is kept in rc instead of returned:
// leaving early would skip the collective calls that the other tasks wait in.
short ZYRRRBFControl::doPassTestAndApplication(long mode) {
    ZYRRRBFModel* m = pRBFModel;
    ZYRRRegionModel* rm = pivRegionModel;
    gvPhaseId = mode == 1 ? 3292 : 3293;
    gvRecordNumber = 0;
    gvProgress = 0.0;
    gvIterationNumber = 1;
    if (gvNumberOfRecords == -1) {
        gvNumberOfRecords = m->pivInputChain->getInputSize();
    }
    writeProgressIndicator();
    short rc = 0;
    if (ivOutputTable) {
        rc = initializeOutputTable();
    }
    // A task whose output did not open writes nothing, but it still meets
    // the others where they close theirs.
    const bool writing = ivOutputTable && rc >= 0;
    const long kind = m->predictedKind();
    ZYRRRegion* root = rm->pivRootRegion;
    // A task that fails on its own goes on reading, so that it meets the
    // others at the collectives below.
    while (m->pivInputChain->getNextRecord()) {
        checkProgressIndicator();
        if (rc < 0) {
            continue;
        }
        int valid = 0;
        const double p = rm->predict(valid, nullptr);
        ZYRRRegion* owner = valid ? rm->determineOwner() : nullptr;
        long band = -1;
        if (valid && owner != nullptr) {
            double y = 0.0;
            // In a test run every record is a test record.
            const bool target = mode == 1 && readTarget(kind, y);
            const double t = y - m->ivPredictedMean;
            const double e = p - t;
            if (target) {
                owner->pivErrorStats->update(e, 1, 1);
                owner->addYOnly(y);
                owner->updateErrors(p, t, 0);
                // The root gathers the errors of the whole run. When it is itself the owner it was
                // updated just above, and a second update would count the record twice.
                if (owner != root) {
                    root->updateErrors(p, t, 0);
                    root->pivErrorStats->update(e, 1, 1);
                }
            }
            // The band is also needed in application mode for the output row, while the region's
            // statistics change only when there is a target.
            if (m->ivComputeQuantiles) {
                ZYRRRegion* q = rm->determineQuantile(m->ivPredictedMean + p, band);
                if (q != nullptr && target) {
                    q->updateErrors(p, t, 0);
                    q->pivErrorStats->update(e, 1, 1);
                    q->addYOnly(y);
                }
            }
        }
        if (writing) {
            // A failed write makes rc negative, and from then on the loop reads the remaining
            // records without scoring them.
            rc = putOutputRecord(valid, p, owner, m->ivComputeQuantiles ? band : -1);
        }
    }
    short state = checkReadCondition(m->pivInputChain);
    // The records of all tasks: all tasks report 3270 together.
    const int64_t mine = m->pivInputChain->getRecordNumber();
    int64_t all = mine;
    // The sum decides, so a task without records of its own is no error while another task has
    // some: 0, 0 and 12 give 12. Each task has to reach this call, whatever its rc.
    ZYRDMPI::allreduce(&mine, &all, 1, ZYRReduceOp::Sum);
    if (rc >= 0 && state == 1 && all == 0) {
        rc = ZYRMsg::exception(-2, K, 3270);
    }
    if (rc >= 0 && state != 1) {
        // A failed read is a failure of the run: the other tasks say so too.
        rc = -2;
    }
    if (ivOutputTable) {
        // The close is where the tasks agree on their output files; a cursor
        // that never opened has no close of its own, so its task gives its
        // failure to that agreement directly.
        const ZYROutputCursor* cursor = ZYRMiningParameters::pcvOutputCursor;
        const short c = cursor != nullptr && cursor->getState() != 3 ? closeOutputTable()
                                                                     : ZYRDMPI::agreeStatus(-2);
        // An earlier failure keeps its code; the status of the close counts only if all went well
        // until then.
        if (rc >= 0 && c < 0) {
            rc = c;
        }
    }
    return ZYRDMPI::agreeStatus(rc);
}
