// Training and test errors of a region's records.
#include "mining/rbf/ZYRRErrorAdministrator.h"

#include "kernel/fields/ZYRNumericField.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "mining/rbf/ZYRRRBFModel.h"

#include <cmath>

// Gathers the errors of one region on two separate paths. Training errors go into plain sums, from
// which the training variance is worked out, while test errors go into the statistics of an error
// field owned here, with the test targets kept beside them. The error statistics copy bucket count
// and limits from the model's error field where that has any; updateErrors does not fill them, the
// control's statistics pass does.
ZYRRErrorAdministrator::ZYRRErrorAdministrator() {
    ZYRRRBFModel* m = pRBFModel;
    const ZYRContinuousStatistics* model =
        m->pivErrorField != nullptr ? m->pivErrorField->getContinuousStatistics() : nullptr;
    if (model != nullptr) {
        pivErrorStats =
            new ZYRContinuousStatistics(model->getNumberOfBuckets(), 0.0, model->getLowestLimit(),
                                        model->getHighestLimit(), ZYR_WU_ABSOLUTE);
    } else {
        pivErrorStats = new ZYRContinuousStatistics();
    }
    pivErrorField = new ZYRNumericField("<Error>", 0, ZYR_FieldType(1));
    pivErrorField->setAlwaysValid(0);
    double lo = m->ivPredictedMin;
    double hi = m->ivPredictedMax;
    // A range without width, as with a constant target, is replaced by 0 to 1 so that the bucket
    // limits differ.
    if (!(lo < hi)) {
        lo = 0.0;
        hi = 1.0;
    }
    pivTestTargetStats = new ZYRContinuousStatistics(100, 0.0, lo, hi, ZYR_WU_ABSOLUTE);
    // Comes last because it works on the three objects created above.
    resetErrors();
}

ZYRRErrorAdministrator::~ZYRRErrorAdministrator() {
    delete pivErrorStats;
    delete pivErrorField;
    delete pivTestTargetStats;
}

void ZYRRErrorAdministrator::updateErrors(double p, double t, int inSample) {
    const double e = p - t;
    if (inSample != 0) {
        ++ivTrainCount;
        ivTrainSumE += e;
        ivTrainSumE2 += e * e;
        ivTrainSumAbs += std::fabs(e);
        // The error relative to the target; a target of 0 cannot divide, so the size of the
        // prediction stands in. p 3 with t 2 gives 0.5, p 3 with t 0 gives 3.
        const double r = t != 0.0 ? std::fabs(e / t) : std::fabs(p);
        ivTrainSumRel += r;
        ivTrainSumRel2 += r * r;
        return;
    }
    pivErrorField->setValue(e, 1);
    pivErrorField->updateContStatistics();
    pivTestTargetStats->update(t, 1, 1);
    ivTestSumAbs += std::fabs(e);
    ++ivTestCount;
}

void ZYRRErrorAdministrator::resetErrors() {
    ivTrainCount = 0;
    ivTrainSumE = 0.0;
    ivTrainSumE2 = 0.0;
    ivTrainSumRel = 0.0;
    ivTrainSumRel2 = 0.0;
    ivTrainSumAbs = 0.0;
    ivTestCount = 0;
    ivTestSumAbs = 0.0;
    pivErrorStats->resetAll();
    pivTestTargetStats->resetAll();
    pivErrorField->setStatistics(ZYRContinuousStatistics());
}

double ZYRRErrorAdministrator::testSquaredErrorSum() const {
    const ZYRContinuousStatistics* s = pivErrorField->getContinuousStatistics();
    return s != nullptr ? s->getSquaresSum() : 0.0;
}

double ZYRRErrorAdministrator::getErrorVariance(int which) const {
    if (which == 0) {
        const ZYRContinuousStatistics* s = pivErrorField->getContinuousStatistics();
        return s != nullptr ? s->getVariance() : 0.0;
    }
    if (ivTrainCount == 0) {
        return 0.0;
    }
    const double n = static_cast<double>(ivTrainCount);
    // Mean of the squares less the square of the mean: errors 1 and 3 give 10 / 2 - 16 / 4 = 1.
    return ivTrainSumE2 / n - ivTrainSumE * ivTrainSumE / (n * n);
}
