// The control object of an RBF run: the statistics pass over all records and
// the initial decomposition of the input space.
#include "mining/rbf/ZYRRRBFControl.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRInSampleFilter.h"
#include "kernel/filters/ZYROutSortFilter.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRRegion.h"
#include "mining/rbf/ZYRRRegionModel.h"
#include "mining/rbf/ZYRRStatus.h"

#include <string>

namespace {

constexpr int K = kRBFComponent;

} // namespace

ZYRRRBFControl::ZYRRRBFControl() {
    const ZYRArray<char*>* out = pRBFModel != nullptr ? pRBFModel->pivOutputFieldNames : nullptr;
    ivOutputTable = out != nullptr && out->numberOfElements() > 0 ? 1 : 0;
}

ZYRRRBFControl::~ZYRRRBFControl() {
    delete pivRegionModel;
    delete pivValueField;
    delete pivLowerQuantileField;
    delete pivUpperQuantileField;
    delete pivRegionNbField;
}

short ZYRRRBFControl::prepareForStatistics(long pass) {
    ZYRRRBFModel* m = pRBFModel;
    ZYRRRegionModel* rm = pivRegionModel;
    const long first = 2 - m->ivMinPasses;
    if (pass != first) {
        const short r = m->pivInputChain->rewind();
        if (r != 0) {
            return ZYRMsg::exception(-2, K, 3212, std::to_string(r).c_str());
        }
        if (pass > 0 && m->ivComputeQuantiles && m->pivQuantileSortFilter != nullptr) {
            m->pivQuantileSortFilter->forgetRecords();
        }
    }
    if (pass > 0) {
        rm->resetErrors();
        gvInfoMessageId = 3298;
    } else {
        gvInfoMessageId = 3297;
    }
    if (gvNumberOfRecords == -1) {
        gvNumberOfRecords = m->pivInputChain->getInputSize();
    }
    gvProgress = 0.0;
    ++gvIterationNumber;
    gvRecordNumber = 0;
    writeProgressIndicator();

    const long kind = m->predictedKind();
    ZYRRRegion* root = rm->pivRootRegion;
    while (true) {
        if (!m->pivInputChain->getNextRecord()) {
            const short state = checkReadCondition(m->pivInputChain);
            return state == 1 ? 0 : state;
        }
        checkProgressIndicator();
        double y = 0.0;
        if (kind == 0) {
            long index = 0;
            const int valid = m->pivPredictedField->getIndexValue(index);
            y = valid && index < m->ivNbPredictedValues ? 1.0 : 0.0;
        } else {
            m->checkOutlierTreatment(m->pivPredictedNumField, y);
        }
        if (pass == first) {
            m->setEffectiveDimensions();
        }
        ZYRRRegion* owner = rm->determineOwner();
        if (owner == nullptr) {
            continue;
        }
        int inSample = 1;
        if (pass > 0) {
            inSample = m->pivSampleFilter != nullptr ? m->pivSampleFilter->recordIsInSample() : 1;
            int valid = 0;
            const double p = rm->predict(valid, nullptr);
            if (valid) {
                const double t = y - m->ivPredictedMean;
                owner->updateErrors(p, t, inSample);
                if (owner != root) {
                    root->updateErrors(p, t, inSample);
                }
                if (inSample) {
                    const double e = p - t;
                    root->pivErrorStats->update(e, 1, 1);
                    if (owner != root) {
                        owner->pivErrorStats->update(e, 1, 1);
                    }
                    if (m->ivComputeQuantiles && m->pivQuantileField != nullptr) {
                        m->pivQuantileField->setValue(m->ivPredictedMean + p, 1);
                        if (m->pivQuantileSortFilter->putRecord() == 0) {
                            return ZYRMsg::exception(-2, K, 3201);
                        }
                    }
                }
            }
        } else {
            ++owner->ivTrainCount;
        }
        if (owner->ivCollecting && inSample == 1) {
            owner->addRecord(y);
        }
    }
}

short ZYRRRBFControl::doInitialDecomposition() {
    ZYRRRBFModel* m = pRBFModel;
    gvProgress = 0.0;
    gvPhaseId = 3282;
    gvRecordNumber = 0;
    gvIterationNumber = 0;
    if (m->predictedKind() == 0) {
        m->ivPredictedMin = 0.0;
        m->ivPredictedMax = 1.0;
    } else {
        long count = 0;
        double mean = 0, variance = 0, minimum = 0, maximum = 0;
        if (m->pivPredictedNumField->numericStats(count, mean, variance, minimum, maximum)) {
            m->ivPredictedMin = minimum;
            m->ivPredictedMax = maximum;
        }
    }
    delete pivRegionModel;
    pivRegionModel = new ZYRRRegionModel();
    m->ivPassCounter = 1;
    short rc = 0;
    for (long p = 2 - m->ivMinPasses; p <= 0; ++p) {
        const short s = prepareForStatistics(p);
        // A read error leaves the statistics incomplete: nothing is refined
        // on them.
        if (s < 0 || s == 2) {
            return s;
        }
        ++m->ivPassCounter;
        if (p == 2 - m->ivMinPasses && m->pivSampleFilter != nullptr) {
            m->pivInputChain = m->pivSampleFilter;
        }
        int noSplit = 0;
        rc = pivRegionModel->updateAndRefineRegions(p, &noSplit);
        if (rc != 0) {
            break;
        }
    }
    if (rc < 0) {
        return rc;
    }
    if (pivRegionModel->pivRegionList->numberOfElements() < 2) {
        return ZYRMsg::exception(-2, K, 3273);
    }
    delete m->pivUniversalVariances;
    m->pivUniversalVariances = new ZYRArray<double>(*pivRegionModel->getUniversalVariances());
    return rc;
}
