// Continuous distribution of a segment: histogram, densities, weighted totals
// and the scoring of a value against the members by interval integrals.
#include "mining/democlus/ZYRSContinuousNumericDistribution.h"

#include "mining/democlus/ZYRSSegmentationModel.h"
#include "mining/simcalc/zyrsimcalc.h"

#include <cstdio>

// Starts from finished statistics, so the frequencies are already there: the densities and the
// weighted total are worked out here in one go instead of growing through addMember.
ZYRSContinuousNumericDistribution::ZYRSContinuousNumericDistribution(
    short& rc, ZYRSContinuousNumericWeight* weighting, const ZYRContinuousStatistics& statistics,
    double distanceUnit, int isWeighted)
    : ZYRContinuousStatistics(statistics), pivWeighting(weighting), ivIsWeighted(isWeighted),
      ivDistanceUnit(distanceUnit) {
    rc = 0;
    setFreqInFirstPass(1);
    // The members' own extremes bound the two outer buckets; useFieldExtremes can lay them out
    // again later.
    setUpBuckets(statistics.getMinimum(), statistics.getMaximum(), 1);
    // The weighting may be null: the weight class builds its distribution of the whole population
    // that way, unweighted, because the weights are only being derived from it.
    if (ivIsWeighted && pivWeighting != nullptr && pActiveSegmentationModel != nullptr) {
        long n = getNumberOfBuckets();
        long first = pActiveSegmentationModel->getFirstScoreBucket();
        // The offset counts from bucket n, so with n = 10 an offset of 1 makes bucket 11, the one
        // above the highest limit, the last to count.
        long last = n + pActiveSegmentationModel->getLastScoreBucketOffset();
        for (long b = first; b <= last; ++b) {
            // Each bucket adds its frequency times its weight, the same sum that addWeights
            // reaches one member at a time.
            double f = static_cast<double>(getFrequency(b));
            if (pivWeighting->isInformationWeighting()) {
                ivWeightedInfoAntiTotal += f * pivWeighting->getInfoAntiWeight(b);
            } else {
                ivWeightedTotal += f * pivWeighting->getValueWeight(b);
            }
        }
    }
}

ZYRSContinuousNumericDistribution::ZYRSContinuousNumericDistribution(
    short& rc, const ZYRArray<double>* limits, ZYR_WidthUnit unit, double minimum, double maximum,
    ZYRSContinuousNumericWeight* weighting, double distanceUnit, int isWeighted)
    : ZYRContinuousStatistics(limits, unit), pivWeighting(weighting), ivIsWeighted(isWeighted),
      ivDistanceUnit(distanceUnit) {
    rc = 0;
    setFreqInFirstPass(1);
    // No densities yet: they start at 0 and addMember raises them. Minimum and maximum serve only
    // for the widths of the two outer buckets.
    setUpBuckets(minimum, maximum, 0);
}

ZYRSContinuousNumericDistribution::ZYRSContinuousNumericDistribution(
    short& rc, long n, double width, double lowest, double highest, double minimum, double maximum,
    ZYRSContinuousNumericWeight* weighting, double distanceUnit, int isWeighted)
    : ZYRContinuousStatistics(n, width, lowest, highest, ZYR_WU_ABSOLUTE), pivWeighting(weighting),
      ivIsWeighted(isWeighted), ivDistanceUnit(distanceUnit) {
    rc = 0;
    setFreqInFirstPass(1);
    setUpBuckets(minimum, maximum, 0);
}

// Fills the three lists in bucket order, so that position b belongs to bucket b: 0 lies below the
// lowest limit, 1 to n between the limits, n+1 above the highest.
void ZYRSContinuousNumericDistribution::setUpBuckets(double minimum, double maximum,
                                                     int withDensities) {
    long n = getNumberOfBuckets();
    pivBucketWidths = ZYRArray<double>(0.0, n + 2);
    pivInvBucketWidths = ZYRArray<double>(0.0, n + 2);
    pivDensities = ZYRArray<double>(0.0, n + 2);
    for (long b = 0; b <= n + 1; ++b) {
        double w = 0.0;
        if (b == 0) {
            w = getLowestLimit() - minimum;
        } else if (b == n + 1) {
            w = maximum - getHighestLimit();
        } else {
            double lo = 0.0, hi = 0.0;
            getBucketLimits(b, lo, hi);
            w = hi - lo;
        }
        // An outer width turns negative when no value reaches beyond the limit: a lowest limit of
        // 10 and a minimum of 12 give -2, which is stored as 0.
        if (!(w > 0.0)) {
            w = w < 0.0 ? 0.0 : w;
        }
        pivBucketWidths.addAsLast(w);
        // A bucket without width gets the inverse 0 instead of a division by zero, so addWeights
        // leaves its density at 0.
        pivInvBucketWidths.addAsLast(w > 0.0 ? 1.0 / w : 0.0);
        double f = static_cast<double>(getFrequency(b));
        pivDensities.addAsLast(withDensities && getFrequencies() != nullptr && w > 0.0 ? f / w
                                                                                       : 0.0);
    }
}

// Counts only records that fell into a bucket. The total frequency also includes those without a
// value, so the two can differ.
double ZYRSContinuousNumericDistribution::frequencySum() const {
    double sum = 0.0;
    for (long b = 0; b <= getNumberOfBuckets() + 1; ++b) {
        sum += static_cast<double>(getFrequency(b));
    }
    return sum;
}

// Moves the weighted total and the density by one member, with sign 1 to add and -1 to take away.
// The statistics' frequencies are not touched here; the callers change them first.
void ZYRSContinuousNumericDistribution::addWeights(long bucket, double sign) {
    if (ivIsWeighted && pivWeighting != nullptr) {
        if (pivWeighting->isProbabilityWeighting()) {
            ivWeightedTotal += sign * pivWeighting->getValueWeight(bucket);
        } else {
            ivWeightedInfoAntiTotal += sign * pivWeighting->getInfoAntiWeight(bucket);
        }
    }
    // One member is worth 1 / width: at width 4 and three members the density is 0.75, and a
    // fourth makes it 1, just as frequency / width would.
    pivDensities.replaceAtPosition(bucket, pivDensities.get(bucket) +
                                               sign * pivInvBucketWidths.get(bucket));
}

short ZYRSContinuousNumericDistribution::addMember(ZYRNumericField& field) {
    double x = 0.0;
    if (!field.getRealValue(x)) {
        update(0.0, 0, 1);
        return 1;
    }
    update(x, 1, 1);
    long b = 0;
    getHistoBucket(x, b);
    addWeights(b, 1.0);
    return 0;
}

short ZYRSContinuousNumericDistribution::subMember(ZYRNumericField& field) {
    double x = 0.0;
    if (!field.getRealValue(x)) {
        updateRemove(0.0, 0);
        return 1;
    }
    short rc = updateRemove(x, 1);
    // A failed removal returns before the weights and densities change, so they still include the
    // member.
    if (rc < 0) {
        return rc;
    }
    long b = 0;
    getHistoBucket(x, b);
    addWeights(b, -1.0);
    return 0;
}

// Needs the active segmentation model, which supplies the integral table, the range of scored
// buckets and the outlier treatment.
short ZYRSContinuousNumericDistribution::calcScoreValue(double x, double& s, double& d,
                                                        long fieldIndex) const {
    const ZYRSSegmentationModel* model = pActiveSegmentationModel;
    float* table = model->getIntegralTable(fieldIndex);
    long n = getNumberOfBuckets();
    long first = model->getFirstScoreBucket();
    long last = n + model->getLastScoreBucketOffset();
    int weighted = ivIsWeighted && pivWeighting != nullptr;
    double sim = 0.0;
    double anti = 0.0;
    for (long b = first; b <= last; ++b) {
        if (getFrequency(b) <= 0) {
            continue;
        }
        double lo = 0.0, hi = 0.0;
        getBucketLimits(b, lo, hi);
        // Density times integral gives the similar members of the bucket: 6 members over a width
        // of 3 have density 2, and an integral of 1.5 counts 3 of them as similar.
        double r = pivDensities.get(b) * calcSimIntFast(x, lo, hi, table);
        if (!weighted) {
            sim += r;
        } else if (pivWeighting->isProbabilityWeighting()) {
            sim += r * pivWeighting->getValueWeight(b);
        } else {
            // Information weighting has separate weights for similarity and dissimilarity, so the
            // dissimilar side needs its own sum.
            sim += r * pivWeighting->getInfoWeight(b);
            anti += r * pivWeighting->getInfoAntiWeight(b);
        }
    }
    s = sim;
    if (!weighted) {
        double total = frequencySum();
        d = total - s;
        // Under treatment 2 the members in the outer buckets do not count as dissimilar: a total
        // of 20, s = 12.5 and 3 outliers leave d = 4.5.
        if (model->getOutlierTreatment() == 2) {
            d -= static_cast<double>(getFrequency(0L) + getFrequency(n + 1));
        }
        // The integrals can add up to more than the members there are. Without outlier treatment
        // 2, a total of 20 and s = 20.3 become s = 20 and d = 0.
        if (d < 0.0) {
            s = total;
            d = 0.0;
        }
    } else if (pivWeighting->isProbabilityWeighting()) {
        d = ivWeightedTotal - s;
        if (d < 0.0) {
            s = ivWeightedTotal;
            d = 0.0;
        }
    } else {
        d = ivWeightedInfoAntiTotal - anti;
        if (d < 0.0) {
            s = ivWeightedInfoAntiTotal;
            d = 0.0;
        }
    }
    return 0;
}

short ZYRSContinuousNumericDistribution::score(ZYRNumericField& field, double& s, double& d,
                                               long fieldIndex) const {
    double x = 0.0;
    s = 0.0;
    d = 0.0;
    if (!field.getRealValue(x)) {
        return 1;
    }
    int treatment = pActiveSegmentationModel->getOutlierTreatment();
    // A value exactly on a limit is still scored; only one beyond it is refused, with s and d left
    // at 0.
    if (treatment == 2 && (x < getLowestLimit() || x > getHighestLimit())) {
        return 1;
    }
    // Treatment 3 moves an outlier to the nearer limit: between 10 and 50, a value of 70 is scored
    // as 50. Under other treatments x stays as it is.
    if (treatment == 3) {
        x = x < getLowestLimit() ? getLowestLimit()
                                 : (x > getHighestLimit() ? getHighestLimit() : x);
    }
    calcScoreValue(x, s, d, fieldIndex);
    return 0;
}

// Both distributions need the same bucket layout, because densities are added position by
// position: 3/4 + 5/4 equals 8/4 only when the widths agree. The widths of this distribution stay
// unchanged.
void ZYRSContinuousNumericDistribution::mergeWith(const ZYRSContinuousNumericDistribution& other) {
    ZYRContinuousStatistics::mergeWith(other, 0, nullptr, nullptr);
    if (ivIsWeighted) {
        ivWeightedTotal += other.ivWeightedTotal;
        ivWeightedInfoAntiTotal += other.ivWeightedInfoAntiTotal;
    }
    for (long b = 0; b < pivDensities.numberOfElements(); ++b) {
        pivDensities.replaceAtPosition(b, pivDensities.get(b) + other.pivDensities.get(b));
    }
}

namespace {

void printList(const char* label, const ZYRArray<double>& list) {
    std::printf("%s:", label);
    for (long i = 0; i < list.numberOfElements(); ++i) {
        std::printf(" %g", list.get(i));
    }
    std::printf("\n");
}

} // namespace

// The lists per bucket run from 0 to n+1, so their first and last entries are the outer buckets.
void ZYRSContinuousNumericDistribution::show_self() const {
    long n = getNumberOfBuckets();
    std::printf("**********************************************\n");
    std::printf("Continuous Distribution\n");
    std::printf("IsWeighted: %s\n", ivIsWeighted ? "True" : "False");
    std::printf("WeightedTotal: %g\n", ivWeightedTotal);
    std::printf("WeightedInfoAntiTotal: %g\n", ivWeightedInfoAntiTotal);
    std::printf("WeightingStructure: %p\n", static_cast<const void*>(pivWeighting));
    std::printf("NumberOfBuckets: %ld\n", n);
    std::printf("BucketWidth: %g\n", getBucketWidth());
    std::printf("SmallestBucketNumber: %ld\n", getFirstBucketNumber());
    std::printf("BucketHashTable: %p\n", static_cast<const void*>(getBucketIndexTable()));
    printList("BucketWidths", pivBucketWidths);
    printList("1 / BucketWidth", pivInvBucketWidths);
    printList("Frequency / BucketWidth", pivDensities);
    std::printf("TotalFrequency: %ld\n", getTotalFrequency());
    std::printf("FrequenciesSum: %g\n", frequencySum());
    std::printf("Frequencies:");
    for (long b = 0; b <= n + 1; ++b) {
        std::printf(" %ld", getFrequency(b));
    }
    std::printf("\nSum of values per bucket:");
    for (long b = 0; b <= n + 1; ++b) {
        std::printf(" %g", getValuesSum(b));
    }
    std::printf("\nSum of squares of values per bucket:");
    for (long b = 0; b <= n + 1; ++b) {
        std::printf(" %g", getSquaresSum(b));
    }
    std::printf("\nDistanceUnit: %g\n", ivDistanceUnit);
    std::printf("Minimum: %g\nMean: %g\nMaximum: %g\n", getMinimum(), getMean(), getMaximum());
    std::printf("LowestLimit: %g\nHighestLimit: %g\n", getLowestLimit(), getHighestLimit());
    std::printf("ValuesSum: %g\nSquaresSum: %g\nVariance: %g\n", getValuesSum(), getSquaresSum(),
                getVariance());
    std::printf("BelowLowestLimit: %ld\nAboveHighestLimit: %ld\n", getFrequency(0L),
                getFrequency(n + 1));
    std::printf("Complete: %s\n", isComplete() ? "True" : "False");
    std::printf("FreqInFirstPass: %s\n", isFreqInFirstPass() ? "True" : "False");
    std::printf("MeanComputed: %s\n", isBasicStatisticsComplete() ? "True" : "False");
    std::printf("StatsChanged: %s\n", getLimitsChanged() ? "True" : "False");
    std::printf("**********************************************\n");
}
