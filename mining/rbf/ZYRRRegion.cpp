// Regions of the RBF model: identity, weight and flags, the basis function,
// the combination of the record statistics, and the split, overtraining and
// error-report tests.
#include "mining/rbf/ZYRRRegion.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/results/ZYRDPredictionResult.h"
#include "kernel/results/ZYRDRegion.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRStatus.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A value too long for the buffer is cut to 63 characters by snprintf and does not overrun it; the
// magnitude of a huge error would then be unreadable in the message.
std::string fix3(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

} // namespace

// The value is exp(-d / k), so it falls from 1 at the centre: d = 6 with k = 3 gives exp(-2),
// about 0.135. The cut is on the natural exponent, so d = 1000 with k = 3 (exponent -333) yields
// exactly 0.
double gaussian(double d, long k) {
    if (k <= 0) {
        return 0.0;
    }
    const double x = -d / static_cast<double>(k);
    return x < -307.0 ? 0.0 : std::exp(x);
}

ZYRRRegion::ZYRRRegion(long number, long position)
    : ZYRRDivisibleObject(), ivRegionNumber(number), ivListPosition(position) {}

// The base takes the vectors in the order covariance, centre, variance; keep that order when
// changing the call.
ZYRRRegion::ZYRRRegion(ZYRRRegion* parent, long number, long position)
    : ZYRRDivisibleObject(parent->pivCovarianceVector, parent->pivCentreVector,
                          parent->pivVarianceVector, nullptr),
      ivRegionNumber(number), ivListPosition(position) {}

// A constructor cannot return a code, so the caller must test rc before using the new half.
ZYRRRegion::ZYRRRegion(short& rc, ZYRRRegion* parent, long child, long number, long position)
    : ZYRRDivisibleObject(rc, parent, child, parent->ivRegionNumber), ivRegionNumber(number),
      ivListPosition(position) {}

ZYRRRegion::~ZYRRRegion() = default;

// Needs pRBFModel to be set, since the effective dimension comes from the model. The weight is not
// applied here; distance may be null when only the function value is wanted.
double ZYRRRegion::rbf(double* distance) const {
    const double d = getNormSqDistToCentre();
    if (distance != nullptr) {
        *distance = d;
    }
    return gaussian(d, pRBFModel->ivEffectiveDimension);
}

// Turns the collected sums into geometry. The vectors are laid out as continuous fields, then
// discrete numeric fields, with k running on across both loops; categorical fields are placed
// through the model's start table. That layout must match the one the vectors were built with.
void ZYRRRegion::combineSums() {
    const ZYRRRBFModel* m = pRBFModel;
    long k = 0;
    for (long i = 0; i < m->ivContCount; ++i, ++k) {
        if (pivContActStats->get(i)->getValidValues() >= 1) {
            pivCentreVector->replaceAtPosition(k, getCNMean(i));
            const double v = getCNVariance(i);
            // A zero variance is not stored: the previous value stays, so a field that is constant
            // within the region does not bring a zero into the variance vector.
            if (v > 0) {
                pivVarianceVector->replaceAtPosition(k, v);
            }
            pivCovarianceVector->replaceAtPosition(k, getCNCovariance(i));
        } else {
            // Without a valid value the centre and variance keep what they had, and only the
            // covariance is cleared.
            pivCovarianceVector->replaceAtPosition(k, 0.0);
        }
    }
    for (long j = 0; j < m->ivDiscrCount; ++j, ++k) {
        if (pivDiscrNumActStats->get(j)->getSumOfFrequencies() >= 1) {
            pivCentreVector->replaceAtPosition(k, getDNMean(j));
            const double v = getDNVariance(j);
            if (v > 0) {
                pivVarianceVector->replaceAtPosition(k, v);
            }
            pivCovarianceVector->replaceAtPosition(k, getDNCovariance(j));
        } else {
            pivCovarianceVector->replaceAtPosition(k, 0.0);
        }
    }
    for (long c = 0; c < m->ivCatCount; ++c) {
        if (pivCatActStats->get(c)->getTotalFrequency() < 1) {
            continue;
        }
        // A categorical field owns one slot per category: a start of 5 with 3 categories fills
        // slots 5, 6 and 7.
        const long b = m->pivCategoryStarts->get(c);
        for (long q = 0; q < m->pivCategoryCounts->get(c); ++q) {
            pivCentreVector->replaceAtPosition(b + q, getDNNMean(c, q));
            const double v = getDNNVariance(c, q);
            if (v > 0) {
                pivVarianceVector->replaceAtPosition(b + q, v);
            }
            pivCovarianceVector->replaceAtPosition(b + q, getDNNCovariance(c, q));
        }
    }
    const long valid = pivYContStats != nullptr ? pivYContStats->getValidValues() : 0;
    // The target statistics serve only when they cover every counted record. The factor (n - 1) /
    // n turns the sample variance into the population variance that the fallback yields: targets
    // 1, 2, 3 give 1 * 2 / 3 = 0.667, and below 14 / 3 - 36 / 9 = 0.667.
    if (ivCount > 0 && valid == static_cast<long>(ivCount)) {
        // From the target's statistics, whose moments do not cancel: the
        // sums less the square of the mean lose every digit at an offset.
        ivVarianceY = valid > 1 ? pivYContStats->getVariance() * (valid - 1) / valid : 0.0;
    } else if (ivCount > 0) {
        ivVarianceY = ivSumY2 / ivCount - ivSumY * ivSumY / (ivCount * ivCount);
        // Rounding must not leave a region of equal targets with a negative
        // variance: it would count neither as constant nor as divisible.
        if (ivVarianceY < 0.0) {
            ivVarianceY = 0.0;
        }
    } else {
        ivVarianceY = 0.0;
    }
}

// Each term is a quarter of the root of mean squared error over v, a for test and b for training
// records. A zero count or zero v makes the term 0 and avoids the division.
void ZYRRRegion::overtrainingTerms(double v, double& a, double& b) const {
    const double sseTest = testSquaredErrorSum();
    const double denTest = static_cast<double>(ivTestCount) * v;
    const double denTrain = static_cast<double>(ivTrainCount) * v;
    a = denTest != 0.0 ? 0.25 * std::sqrt(sseTest / denTest) : 0.0;
    b = denTrain != 0.0 ? 0.25 * std::sqrt(ivTrainSumE2 / denTrain) : 0.0;
}

// Returns 1 only if the region is neither accurate enough nor overtrained. With v = 0 the accuracy
// test is skipped and both terms are 0, so the answer is 1.
int ZYRRRegion::toBeSplit(double v) const {
    bool accurate = false;
    if (v != 0.0) {
        // This is term a as a percentage: a mean squared test error of 0.04 v gives 25 * 0.2 = 5.
        // A region without test records gets 0.
        const double r =
            ivTestCount > 0 ? 25 * std::sqrt(testSquaredErrorSum() / ivTestCount / v) : 0.0;
        // The limit loses its fraction first, so 5.9 acts as 5; a value equal to the limit counts
        // as accurate.
        accurate = !(r > static_cast<double>(static_cast<long>(pRBFModel->ivAccuracy)));
        if (accurate) {
            ZYRMsg::exception(0, kRBFComponent, 3244, std::to_string(ivRegionNumber).c_str(),
                              fix3(r).c_str());
        }
    }
    double a = 0.0;
    double b = 0.0;
    overtrainingTerms(v, a, b);
    // Mean squared errors of 0.64 v in test and 0.09 v in training give 0.2 - 0.075 = 0.125, which
    // is overtrained. isOvertrained uses the same threshold without a message, so change both
    // together.
    const bool overtrained = a - b > 0.1;
    if (overtrained) {
        ZYRMsg::exception(0, kRBFComponent, 3245, std::to_string(ivRegionNumber).c_str());
    }
    return !accurate && !overtrained ? 1 : 0;
}

int ZYRRRegion::isOvertrained(double T) const {
    double a = 0.0;
    double b = 0.0;
    overtrainingTerms(T, a, b);
    return a - b > 0.1 ? 1 : 0;
}

void ZYRRRegion::printErrors(double v) const {
    // Written as a negation so that a NaN scale is turned away too.
    if (ivTestCount == 0 || ivTrainCount == 0 || !(v > 0.0)) {
        return;
    }
    const double mseTest = testSquaredErrorSum() / static_cast<double>(ivTestCount);
    const double mseTrain = ivTrainSumE2 / static_cast<double>(ivTrainCount);
    const std::string relTest = fix3(25 * std::sqrt(mseTest / v));
    const std::string relTrain = fix3(25 * std::sqrt(mseTrain / v));
    const std::string nTest = std::to_string(ivTestCount);
    const std::string nTrain = std::to_string(ivTrainCount);
    // Region 1 also reports its absolute root mean squared errors; the others report relative ones
    // only.
    if (ivRegionNumber == 1) {
        ZYRMsg::exception(0, kRBFComponent, 3247, nTest.c_str(), relTest.c_str(),
                          fix3(std::sqrt(mseTest)).c_str(), nTrain.c_str(), relTrain.c_str(),
                          fix3(std::sqrt(mseTrain)).c_str());
    } else {
        ZYRMsg::exception(0, kRBFComponent, 3246, std::to_string(ivRegionNumber).c_str(),
                          nTest.c_str(), relTest.c_str(), nTrain.c_str(), relTrain.c_str());
    }
}

short ZYRRRegion::printOneRegion(ZYRDPredictionResult* result, int isLeaf, long parentNumber,
                                 double v, long lower, long upper) const {
    ZYRArray<ZYRContinuousStatistics*> continuous(nullptr, 8);
    ZYRArray<ZYRDiscreteStatistics*> discrete(nullptr, 8);
    // Accepts a null array and adds nothing. Only pointers are collected, so the statistics stay
    // with the region.
    const auto addAll = [](auto& to, const auto* from) {
        for (long i = 0; from != nullptr && i < from->numberOfElements(); ++i) {
            to.addAsLast(from->get(i));
        }
    };
    addAll(continuous, pivContActStats);
    addAll(continuous, pivContSupStats);
    if (pivYContStats != nullptr) {
        continuous.addAsLast(pivYContStats);
    }
    if (pivErrorStats != nullptr) {
        continuous.addAsLast(pivErrorStats);
    }
    addAll(discrete, pivDiscrNumActStats);
    addAll(discrete, pivCatActStats);
    addAll(discrete, pivDiscrNumSupStats);
    addAll(discrete, pivCatSupStats);
    if (pivYDiscrStats != nullptr) {
        discrete.addAsLast(pivYDiscrStats);
    }
    char parent[24];
    // The root's parent is stored as "0".
    std::snprintf(parent, sizeof parent, "%ld", parentNumber == -1 ? 0L : parentNumber);
    char label[48];
    short rc = 0;
    ZYRDRegion* stored = nullptr;
    int type = 4;
    // A quantile band is labelled by its limits, such as "10-20", and carries no vectors and
    // weight 0. Its type stays 4, so it still gets the error figures below.
    if (parentNumber == -4) {
        std::snprintf(label, sizeof label, "%ld-%ld", lower, upper);
        stored = new ZYRDRegion(rc, label, result, &continuous, &discrete, nullptr, nullptr,
                                nullptr, parent, 0.0, ZYR_REGION_QUANTILE);
    } else {
        std::snprintf(label, sizeof label, "%ld", ivRegionNumber);
        const bool listed = ivListPosition >= 0;
        // The numbers are cast to ZYR_RegionType and must keep matching it: 3 is a leaf in the
        // list, 2 a leaf outside it, 1 an inner region in the list, 0 an inner region outside it.
        // A negative list position means not listed.
        type = isLeaf ? (listed ? 3 : 2) : (listed ? 1 : 0);
        const bool vectors = type != 2;
        stored = new ZYRDRegion(
            rc, label, result, &continuous, &discrete, vectors ? pivCentreVector : nullptr,
            vectors ? pivCovarianceVector : nullptr, vectors ? pivVarianceVector : nullptr, parent,
            type == 0 ? 0.0 : ivWeight, static_cast<ZYR_RegionType>(type));
    }
    if (rc < 0) {
        return rc;
    }
    // -1 marks a figure that is not available; inner regions keep it for all four, and a
    // non-finite result falls back to it.
    double figures[4] = {-1.0, -1.0, -1.0, -1.0};
    if (type >= 2 && pivErrorStats != nullptr && pivTestTargetStats != nullptr) {
        const double nTrain = static_cast<double>(pivErrorStats->getTotalFrequency());
        const double nTest = static_cast<double>(pivTestTargetStats->getTotalFrequency());
        if (nTrain > 0 && nTest > 0 && v > 0.0) {
            figures[0] = std::sqrt(pivErrorStats->getSquaresSum() / nTrain);
            figures[1] = ivTestSumAbs / nTest;
            figures[2] = pivErrorStats->getMaximum();
            figures[3] = 25.0 * std::sqrt(testSquaredErrorSum() / nTest / v);
        }
    }
    for (int i = 0; i < 4; ++i) {
        stored->setRegionMeasure(i, std::isfinite(figures[i]) ? figures[i] : -1.0);
    }
    return 0;
}
