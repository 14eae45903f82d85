// Field statistics of a region's records and the moments derived from them.
#include "mining/rbf/ZYRRStatisticsBearer.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRStatus.h"

#include <cstdlib>
#include <string>

namespace {

// A reset copy of the field's statistics with absolute limits; null when the
// field has none.
ZYRContinuousStatistics* emptyCopy(const ZYRNumericField* f) {
    // The caller owns the copy returned here, and the field's own statistics stay as they are
    // because makeAbsoluteLimits and resetAll work on the copy alone.
    const ZYRContinuousStatistics* s = f->getContinuousStatistics();
    if (s == nullptr) {
        return nullptr;
    }
    auto* c = new ZYRContinuousStatistics(*s);
    c->makeAbsoluteLimits();
    c->resetAll();
    return c;
}

// Starts the statistics with one zero frequency for each value the field reports, so a value index
// can address its slot; a negative value count is taken as 0. The caller owns the result.
ZYRDiscreteStatistics* emptyDiscrete(const ZYRField* f) {
    const long n = f->getNbValues() > 0 ? f->getNbValues() : 0;
    ZYRArray<long> frequencies(0, n);
    for (long i = 0; i < n; ++i) {
        frequencies.addAsLast(0);
    }
    short rc = 0;
    auto* s = new ZYRDiscreteStatistics(rc, &frequencies, 0, 0, f->getName());
    // A nonzero rc from the constructor is reported as message 3216, with the code as its text.
    if (rc != 0) {
        ZYRMsg::exception(-2, kRBFComponent, 3216, std::to_string(rc).c_str());
    }
    s->setComplete(0);
    return s;
}

// Deletes the elements first and then the list that holds them. A null list passes through both
// the loop test and the final delete, so the destructor needs no checks of its own.
template <class S> void deleteAll(ZYRArray<S*>* list) {
    for (long i = 0; list != nullptr && i < list->numberOfElements(); ++i) {
        delete list->get(i);
    }
    delete list;
}

// Valid value of a discrete numeric field: a valid value inside its range.
int discreteIndex(const ZYRNumericField* f, long& index) {
    return f->getIndexValue(index) && index >= 0;
}

} // namespace

// Sizes everything from pRBFModel, so the model's field lists and ivVectorSize must be set before
// a bearer is built. The statistics lists run parallel to the model's field lists, and the methods
// below use one index for both; only the continuous supplementary list may be shorter.
ZYRRStatisticsBearer::ZYRRStatisticsBearer() {
    ZYRRRBFModel* m = pRBFModel;
    // Outside use modes 0 and 1, or without a predicted field, ivPredictedKind stays -1 and both y
    // statistics stay null; addYOnly then keeps the sums alone.
    if ((m->ivUseMode == 0 || m->ivUseMode == 1) && m->pivPredictedField != nullptr) {
        ivPredictedKind = m->predictedKind();
        if (ivPredictedKind == 1) {
            pivYContStats = emptyCopy(m->pivPredictedNumField);
            if (pivYContStats == nullptr) {
                pivYContStats = new ZYRContinuousStatistics();
            }
        } else if (ivPredictedKind == 0 || ivPredictedKind == 2) {
            pivYDiscrStats = emptyDiscrete(m->pivPredictedField);
        }
    }
    pivContActStats = new ZYRArray<ZYRContinuousStatistics*>(nullptr, 4);
    for (long i = 0; i < m->pivContActFields->numberOfElements(); ++i) {
        ZYRContinuousStatistics* s = emptyCopy(m->pivContActFields->get(i));
        // A field without statistics still gets a default object here. Leaving it out would shift
        // the later entries away from their fields in pivContActFields.
        pivContActStats->addAsLast(s != nullptr ? s : new ZYRContinuousStatistics());
    }
    pivDiscrNumActStats = new ZYRArray<ZYRDiscreteStatistics*>(nullptr, 4);
    for (long i = 0; i < m->pivDiscrNumActFields->numberOfElements(); ++i) {
        pivDiscrNumActStats->addAsLast(emptyDiscrete(m->pivDiscrNumActFields->get(i)));
    }
    pivCatActStats = new ZYRArray<ZYRDiscreteStatistics*>(nullptr, 4);
    for (long i = 0; i < m->pivCatActFields->numberOfElements(); ++i) {
        pivCatActStats->addAsLast(emptyDiscrete(m->pivCatActFields->get(i)));
    }
    pivContSupStats = new ZYRArray<ZYRContinuousStatistics*>(nullptr, 4);
    for (long i = 0; i < m->pivContSupFields->numberOfElements(); ++i) {
        // Unlike the active fields, a supplementary field without statistics gets no entry, so
        // positions here can fall behind those in pivContSupFields. With statistics on fields 0
        // and 2 only, field 2 sits at position 1; addRecord repeats the same test to stay in step.
        if (ZYRContinuousStatistics* s = emptyCopy(m->pivContSupFields->get(i))) {
            pivContSupStats->addAsLast(s);
        }
    }
    pivDiscrNumSupStats = new ZYRArray<ZYRDiscreteStatistics*>(nullptr, 4);
    for (long i = 0; i < m->pivDiscrNumSupFields->numberOfElements(); ++i) {
        pivDiscrNumSupStats->addAsLast(emptyDiscrete(m->pivDiscrNumSupFields->get(i)));
    }
    pivCatSupStats = new ZYRArray<ZYRDiscreteStatistics*>(nullptr, 4);
    for (long i = 0; i < m->pivCatSupFields->numberOfElements(); ++i) {
        pivCatSupStats->addAsLast(emptyDiscrete(m->pivCatSupFields->get(i)));
    }
    // One sum per vector coordinate: continuous fields come first, then discrete numeric fields,
    // then the categories of each categorical field from its entry in pivCategoryStarts. A
    // negative size gives an empty array.
    const long n = m->ivVectorSize > 0 ? m->ivVectorSize : 0;
    pivCrossSums = new ZYRArray<double>(0.0, n);
    for (long i = 0; i < n; ++i) {
        pivCrossSums->addAsLast(0.0);
    }
}

ZYRRStatisticsBearer::~ZYRRStatisticsBearer() {
    delete pivYContStats;
    delete pivYDiscrStats;
    deleteAll(pivContActStats);
    deleteAll(pivDiscrNumActStats);
    deleteAll(pivCatActStats);
    deleteAll(pivContSupStats);
    deleteAll(pivDiscrNumSupStats);
    deleteAll(pivCatSupStats);
    delete pivCrossSums;
}

double ZYRRStatisticsBearer::getCNMean(long i) const {
    return pivContActStats->get(i)->getMean();
}

double ZYRRStatisticsBearer::getCNVariance(long i) const {
    return pivContActStats->get(i)->getVariance();
}

// Mean of the products x times y less the product of the two means. Continuous fields take the
// first coordinates, so i addresses the cross sum directly.
double ZYRRStatisticsBearer::getCNCovariance(long i) const {
    const ZYRContinuousStatistics* s = pivContActStats->get(i);
    const long n = s->getTotalFrequency();
    // With no values of the field or no counted records a division by zero would follow, so the
    // covariance is given as 0.
    if (n == 0 || ivCount == 0.0) {
        return 0.0;
    }
    return pivCrossSums->get(i) / static_cast<double>(n) - s->getMean() * (ivSumY / ivCount);
}

// Sums value times frequency instead of visiting records. For a cycle of length 7 from 0, with
// value 6 seen three times and 0 once, m is 6 and 0 is moved to 7; s1 is 25, the mean 6.25 and the
// variance 157/3 - 625/12 = 0.25. Without the move the mean would be 4.5.
void ZYRRStatisticsBearer::discreteMoments(long i, double& mean, double& variance,
                                           double& s1) const {
    const ZYRDiscreteStatistics* s = pivDiscrNumActStats->get(i);
    const ZYRNumericField* f = pRBFModel->pivDiscrNumActFields->get(i);
    const double n = static_cast<double>(s->getTotalFrequency());
    ZYRArray<double>* values = f->getAllRealValues();
    const ZYRArray<long>* freq = s->getFrequencies();
    const long nv = freq != nullptr ? freq->numberOfElements() : 0;
    const double L = f->getCycleLengthValue();
    const double begin = f->getCycleBeginValue();
    double m = 0.0;
    // A cycle length of 0 marks a field that is not cyclic, and its values are used as they are.
    if (L != 0.0) {
        long best = -1;
        for (long v = 0; v < nv; ++v) {
            // The strict comparison lets the first of several equally frequent values win.
            if (best < 0 || freq->get(v) > freq->get(best)) {
                best = v;
            }
        }
        m = values != nullptr ? values->get(best) : 0.0;
    }
    s1 = 0.0;
    double s2 = 0.0;
    for (long v = 0; v < nv && values != nullptr; ++v) {
        double x = values->get(v);
        if (L != 0.0) {
            // A value more than half a cycle from m is nearer to it the other way round, so it is
            // shifted by one whole cycle; at exactly half a cycle it stays.
            if (x - m > L / 2) {
                x -= L;
            } else if (m - x > L / 2) {
                x += L;
            }
        }
        const double fv = static_cast<double>(freq->get(v));
        s1 += fv * x;
        s2 += fv * x * x;
    }
    // The array from getAllRealValues belongs to this method and is released once the sums are
    // done.
    delete values;
    mean = n > 0 ? s1 / n : 0.0;
    // Unwrapping can carry the mean out of the cycle, and one shift brings it back: with the cycle
    // 0 to 7, value 0 seen three times and 6 once, 6 becomes -1 and the mean -0.25, reported as
    // 6.75. The variance below uses the unshifted s1, which belongs to the same unwrapped values
    // as s2.
    if (L != 0.0) {
        if (mean < begin) {
            mean += L;
        } else if (mean > begin + L) {
            mean -= L;
        }
    }
    // Sample variance with divisor n - 1, hence 0 for fewer than two values.
    variance = n > 1 ? s2 / (n - 1) - s1 * s1 / (n * (n - 1)) : 0.0;
}

double ZYRRStatisticsBearer::getDNMean(long i) const {
    double mean = 0, variance = 0, s1 = 0;
    discreteMoments(i, mean, variance, s1);
    return mean;
}

double ZYRRStatisticsBearer::getDNVariance(long i) const {
    double mean = 0, variance = 0, s1 = 0;
    discreteMoments(i, mean, variance, s1);
    return variance;
}

double ZYRRStatisticsBearer::getDNCovariance(long i) const {
    const long n = pivDiscrNumActStats->get(i)->getTotalFrequency();
    if (n == 0 || ivCount == 0.0) {
        return 0.0;
    }
    // Discrete numeric fields follow the continuous ones in the vector: with 3 continuous fields,
    // discrete field 1 has coordinate 4. incrementActStatistics reaches the same position with its
    // running k.
    const long c = pRBFModel->pivContActFields->numberOfElements() + i;
    return pivCrossSums->get(c) / static_cast<double>(n) - getDNMean(i) * (ivSumY / ivCount);
}

// The share of category v in field i, which is the mean of a coordinate that is 1 for records in
// that category and 0 for the others.
double ZYRRStatisticsBearer::getDNNMean(long i, long v) const {
    const ZYRDiscreteStatistics* s = pivCatActStats->get(i);
    const long n = s->getTotalFrequency();
    return n > 0 ? static_cast<double>(s->getFrequency(v)) / static_cast<double>(n) : 0.0;
}

double ZYRRStatisticsBearer::getDNNVariance(long i, long v) const {
    const double q = getDNNMean(i, v);
    // Variance of a 0/1 coordinate with divisor n: a share of 0.25 gives 0.1875.
    return q * (1 - q);
}

// The cross sum of a 0/1 coordinate is the sum of y over the records in category v. For y values
// 1, 2, 3 and 6 with the last two in v, this gives 9/4 - 0.5 * 3 = 0.75.
double ZYRRStatisticsBearer::getDNNCovariance(long i, long v) const {
    const long n = pivCatActStats->get(i)->getTotalFrequency();
    if (n == 0 || ivCount == 0.0) {
        return 0.0;
    }
    const long c = pRBFModel->pivCategoryStarts->get(i) + v;
    return pivCrossSums->get(c) / static_cast<double>(n) - getDNNMean(i, v) * (ivSumY / ivCount);
}

// Reads the fields' current values, so it must run while the record is still loaded. k runs on
// through all three loops because pivMissingFlags has one flag per active field in this order; for
// the two numeric groups k is also the vector coordinate.
void ZYRRStatisticsBearer::incrementActStatistics(double y, bool crossSums) {
    ZYRRRBFModel* m = pRBFModel;
    long k = 0;
    for (long i = 0; i < m->ivContCount; ++i, ++k) {
        ZYRNumericField* f = m->pivContActFields->get(i);
        double x = 0.0;
        if (m->pivMissingFlags->get(k) || !m->checkOutlierTreatment(f, x)) {
            // The second argument marks the value as invalid, so 999999999 is only a filler. The
            // cross sums are left alone for such a field.
            pivContActStats->get(i)->update(999999999.0, 0, 1);
            continue;
        }
        pivContActStats->get(i)->update(x, 1, 1);
        if (crossSums) {
            pivCrossSums->replaceAtPosition(k, pivCrossSums->get(k) + x * y);
        }
    }
    for (long i = 0; i < m->ivDiscrCount; ++i, ++k) {
        ZYRNumericField* f = m->pivDiscrNumActFields->get(i);
        long index = 0;
        if (m->pivMissingFlags->get(k) || !discreteIndex(f, index)) {
            pivDiscrNumActStats->get(i)->update(999999999, 0, 1);
            continue;
        }
        pivDiscrNumActStats->get(i)->update(index, 1, 1);
        if (crossSums) {
            // The statistics count the value's index, whereas the cross sum needs the real value
            // itself.
            pivCrossSums->replaceAtPosition(k, pivCrossSums->get(k) + f->getRealValue() * y);
        }
    }
    for (long i = 0; i < m->ivCatCount; ++i, ++k) {
        ZYRCategoricalField* f = m->pivCatActFields->get(i);
        long v = 0;
        if (m->pivMissingFlags->get(k) || !f->getIndexValue(v)) {
            pivCatActStats->get(i)->update(-1, 0, 1);
            continue;
        }
        pivCatActStats->get(i)->update(v, 1, 1);
        if (crossSums) {
            // A categorical field spans several coordinates, so k no longer gives the position:
            // with a start of 5, category 2 adds y to coordinate 7.
            const long c = m->pivCategoryStarts->get(i) + v;
            pivCrossSums->replaceAtPosition(c, pivCrossSums->get(c) + y);
        }
    }
}

void ZYRRStatisticsBearer::addYOnly(double y) {
    ZYRRRBFModel* m = pRBFModel;
    // At most one of the two y statistics exists. The discrete one is fed from the predicted
    // field's current value and not from y, so the field must still hold this record.
    if (pivYContStats != nullptr) {
        pivYContStats->update(y, 1, 1);
    } else if (pivYDiscrStats != nullptr && m->pivPredictedField != nullptr) {
        long index = 0;
        const int valid = m->pivPredictedField->getIndexValue(index);
        pivYDiscrStats->update(index, valid, 1);
    }
    // The sums grow for every call, even when the discrete predicted value was invalid; the
    // covariances take their mean of y from them.
    ivSumY += y;
    ivSumY2 += y * y;
    ivCount += 1.0;
}

void ZYRRStatisticsBearer::addRecord(double y, bool crossSums) {
    ZYRRRBFModel* m = pRBFModel;
    addYOnly(y);
    incrementActStatistics(y, crossSums);
    // j advances only for fields that have statistics, matching the entries the constructor made;
    // i alone would address the wrong entry after a skipped field.
    for (long i = 0, j = 0; i < m->pivContSupFields->numberOfElements(); ++i) {
        ZYRNumericField* f = m->pivContSupFields->get(i);
        if (f->getContinuousStatistics() == nullptr) {
            continue;
        }
        double x = 0.0;
        const int valid = m->checkOutlierTreatment(f, x);
        pivContSupStats->get(j++)->update(valid ? x : 999999999.0, valid, 1);
    }
    for (long i = 0; i < m->pivDiscrNumSupFields->numberOfElements(); ++i) {
        long index = 0;
        const int valid = discreteIndex(m->pivDiscrNumSupFields->get(i), index);
        pivDiscrNumSupStats->get(i)->update(valid ? index : 999999999, valid, 1);
    }
    for (long i = 0; i < m->pivCatSupFields->numberOfElements(); ++i) {
        long index = 0;
        const int valid = m->pivCatSupFields->get(i)->getIndexValue(index);
        pivCatSupStats->get(i)->update(valid ? index : -1, valid, 1);
    }
}
