// ZYRContinuousStatistics: configuration, bucket look-up and store, the two
// passes, absolute and nice limits, and the text form. Merging and restoring
// are in ZYRContinuousStatisticsMerge.cpp.
//
// Bucket quotients are taken in single precision, as stored histograms of
// earlier runs were numbered that way; the quotient is clamped into the
// single-precision range first, so no conversion is undefined.
#include "kernel/stats/ZYRContinuousStatistics.h"

#include "kernel/base/ZYRMsg.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Narrows a quotient to float without leaving the float range: 1e39 and infinity become FLT_MAX,
// and 1e-40, below the smallest normal float, becomes 0. NaN is passed on, so callers have to
// expect it.
float toSingle(double q) {
    if (std::isnan(q)) {
        return static_cast<float>(q);
    }
    double a = std::fabs(q);
    if (a < FLT_MIN) {
        return 0.0f;
    }
    if (a > FLT_MAX) {
        return q > 0 ? FLT_MAX : -FLT_MAX;
    }
    return static_cast<float>(q);
}

// Gives 1 or 0 and not a size: whether there is a list with at least one limit. A null pointer
// counts as no list.
int listSize(const ZYRArray<double>* limits) {
    return limits != nullptr && limits->numberOfElements() > 0;
}

bool isRelativeToSd(ZYR_WidthUnit unit) {
    return unit == ZYR_WU_STAND_DEV || unit == ZYR_WU_NICE_STAND_DEV;
}

bool isRelativeToRange(ZYR_WidthUnit unit) {
    return unit == ZYR_WU_RANGE || unit == ZYR_WU_NICE_RANGE;
}

bool isNice(ZYR_WidthUnit unit) {
    return unit == ZYR_WU_NICE_ABSOLUTE || unit == ZYR_WU_NICE_STAND_DEV ||
           unit == ZYR_WU_NICE_RANGE;
}

} // namespace

// Gives (high - low) / n, where n may be a count, which yields a width, or a width, which yields a
// count. If the difference overflows, both ends are divided first: -1e308 to 1e308 over 10 gives
// 1e307 + 1e307 = 2e307.
double ZYRContinuousStatistics::spanOver(double low, double high, double n) {
    double d = high - low;
    if (std::isfinite(d)) {
        return d / n;
    }
    return high / n - low / n;
}

// Gives an upper limit just above the maximum. Buckets are half open, so a maximum equal to the
// highest limit would count in the bucket above the range. A single value 5 gives 5.0000005, 0
// gives 1e-07 and -5 gives -4.9999995; the data 0 to 10 gives 10.000001.
double ZYRContinuousStatistics::upperEnd(double minimum, double maximum) {
    if (!(maximum > minimum)) {
        if (maximum > 0) {
            return maximum * 1.0000001;
        }
        return maximum == 0 ? 1e-07 : maximum * 0.9999999;
    }
    // The step to the next double is the least margin. For 1e17 to 1e17 + 16 the margin of 1.6e-6
    // would vanish in the addition, while the step of 16 does not.
    double ulp = std::nextafter(maximum, HUGE_VAL) - maximum;
    double margin = std::max(1e-7 * maximum - 1e-7 * minimum, ulp);
    double high = maximum + margin;
    return std::isfinite(high) ? high : DBL_MAX;
}

// Notes the refused count and falls back to one absolute bucket. A positive ivRefusedBuckets later
// keeps makeAbsoluteLimits from touching this configuration. Unlike dropBucketArrays it leaves
// ivSecondPassFrequency and ivLimitsChanged alone.
short ZYRContinuousStatistics::refuseBuckets(double count) {
    // The bound lies below the largest long, so the conversion is defined. A larger count, and NaN
    // as well, is noted as LONG_MAX.
    ivRefusedBuckets = count < 9.2e18 ? static_cast<long>(count) : LONG_MAX;
    // Nothing is collected for the refused buckets: one bucket over the
    // limits keeps the pass cheap until the run ends with the refusal.
    if (!(ivLowestLimit < ivHighestLimit)) {
        // The upper limit comes first because the lower one depends on it. If it does not lie
        // above the minimum, the bucket is placed one below it, so that low stays under high.
        ivHighestLimit = upperEnd(ivMinimum, ivMaximum);
        ivLowestLimit = ivHighestLimit > ivMinimum ? ivMinimum : ivHighestLimit - 1.0;
    }
    ivNumberOfBuckets = 1;
    ivFirstBucketNumber = 1;
    ivBucketWidth = spanOver(ivLowestLimit, ivHighestLimit, 1.0);
    ivWidthUnit = ZYR_WU_ABSOLUTE;
    delete pivBucketIndex;
    pivBucketIndex = nullptr;
    delete pivFrequencies;
    pivFrequencies = nullptr;
    delete pivBucketValuesSums;
    pivBucketValuesSums = nullptr;
    delete pivBucketSquaresSums;
    pivBucketSquaresSums = nullptr;
    ivCachedSum = -1;
    return -2;
}

ZYRContinuousStatistics::ZYRContinuousStatistics() {
    applyFirstPassRule();
}

// The unit is stored in the initializer because this init ignores its unit argument.
ZYRContinuousStatistics::ZYRContinuousStatistics(const ZYRArray<double>* limits, ZYR_WidthUnit unit)
    : ivWidthUnit(unit) {
    init(limits, unit);
}

ZYRContinuousStatistics::ZYRContinuousStatistics(long n, double width, double lowest,
                                                 double highest, ZYR_WidthUnit unit)
    : ivNumberOfBuckets(0), ivWidthUnit(unit) {
    init(n, width, lowest, highest, unit);
}

ZYRContinuousStatistics::ZYRContinuousStatistics(const ZYRContinuousStatistics& other) {
    copyFrom(other);
}

ZYRContinuousStatistics& ZYRContinuousStatistics::operator=(const ZYRContinuousStatistics& other) {
    // Assigning an object to itself would otherwise free the arrays that are about to be copied.
    if (this != &other) {
        deleteBucketArrays();
        delete pivBucketLimits;
        pivBucketLimits = nullptr;
        copyFrom(other);
    }
    return *this;
}

ZYRContinuousStatistics::~ZYRContinuousStatistics() {
    deleteBucketArrays();
    delete pivBucketLimits;
}

// Makes deep copies, so both objects own their arrays. The old pointers are overwritten without
// being freed, so the caller has to release them first, as operator= does. The copy constructor
// and the assignment both rely on this list: a new member has to be added here too.
void ZYRContinuousStatistics::copyFrom(const ZYRContinuousStatistics& o) {
    ivComplete = o.ivComplete;
    pivBucketIndex = o.pivBucketIndex ? new ZYRHashTable(*o.pivBucketIndex) : nullptr;
    pivFrequencies = o.pivFrequencies ? new ZYRArray<long>(*o.pivFrequencies) : nullptr;
    ivMaximum = o.ivMaximum;
    ivMinimum = o.ivMinimum;
    ivMean = o.ivMean;
    ivFreqInFirstPass = o.ivFreqInFirstPass;
    ivBasicStatsComplete = o.ivBasicStatsComplete;
    ivLimitsChanged = o.ivLimitsChanged;
    ivFirstBucketNumber = o.ivFirstBucketNumber;
    ivLowestLimit = o.ivLowestLimit;
    ivHighestLimit = o.ivHighestLimit;
    ivValuesSum = o.ivValuesSum;
    pivBucketValuesSums =
        o.pivBucketValuesSums ? new ZYRArray<double>(*o.pivBucketValuesSums) : nullptr;
    ivSquaresSum = o.ivSquaresSum;
    pivBucketSquaresSums =
        o.pivBucketSquaresSums ? new ZYRArray<double>(*o.pivBucketSquaresSums) : nullptr;
    ivVariance = o.ivVariance;
    ivBucketWidth = o.ivBucketWidth;
    ivNumberOfBuckets = o.ivNumberOfBuckets;
    pivBucketLimits = o.pivBucketLimits ? new ZYRArray<double>(*o.pivBucketLimits) : nullptr;
    ivWidthUnit = o.ivWidthUnit;
    ivTotalFrequency = o.ivTotalFrequency;
    ivSecondPassFrequency = o.ivSecondPassFrequency;
    ivFirstPassMerged = o.ivFirstPassMerged;
    ivSecondPassMerged = o.ivSecondPassMerged;
    ivCachedSum = o.ivCachedSum;
    ivValidValues = o.ivValidValues;
    ivMoments = o.ivMoments;
    ivRefusedBuckets = o.ivRefusedBuckets;
    ivGivenWidth = o.ivGivenWidth;
}

// The pointers are set to null, so a second call does nothing, and a null pivFrequencies makes
// updateBucketStats set up its arrays again. The list of limits is configuration and stays.
void ZYRContinuousStatistics::deleteBucketArrays() {
    delete pivBucketIndex;
    delete pivFrequencies;
    delete pivBucketValuesSums;
    delete pivBucketSquaresSums;
    pivBucketIndex = nullptr;
    pivFrequencies = nullptr;
    pivBucketValuesSums = nullptr;
    pivBucketSquaresSums = nullptr;
}

// Buckets collected under an old configuration are never mixed with a new
// one; limits changed tells the second pass to run once more.
void ZYRContinuousStatistics::dropBucketArrays() {
    // With the frequency at 0, the next value in update2 counts as the first of a pass and has the
    // limits made again.
    ivSecondPassFrequency = 0;
    ivSecondPassMerged = false;
    if (pivFrequencies != nullptr || pivBucketIndex != nullptr) {
        ivLimitsChanged = 1;
    }
    deleteBucketArrays();
    ivCachedSum = -1;
    ivComplete = 0;
}

// Tells whether buckets can be filled while the first pass is still running. That takes absolute
// units and a list, a count with a range, or a width. Ten buckets without a range have to wait for
// the extremes; a width of 5 alone can start at once, as value / 5 numbers the bucket.
int ZYRContinuousStatistics::freqInFirstPass() const {
    if (ivWidthUnit != ZYR_WU_ABSOLUTE) {
        return 0;
    }
    return listSize(pivBucketLimits) || (ivNumberOfBuckets > 0 && ivLowestLimit < ivHighestLimit) ||
           ivBucketWidth > 0;
}

short ZYRContinuousStatistics::init(const ZYRArray<double>* limits, ZYR_WidthUnit) {
    if (listSize(limits)) {
        // The object keeps its own copy, so makeAbsoluteLimits can later scale the list in place
        // without changing the caller's array.
        ZYRArray<double>* copy = new ZYRArray<double>(*limits);
        delete pivBucketLimits;
        pivBucketLimits = copy;
        // One bucket less than there are limits: 0, 10, 20 gives two buckets from 0 to 20.
        ivNumberOfBuckets = limits->numberOfElements() - 1;
        ivLowestLimit = limits->get(0);
        ivHighestLimit = limits->get(limits->numberOfElements() - 1);
    } else {
        ivNumberOfBuckets = 10;
    }
    applyFirstPassRule();
    return 0;
}

// Derives the count from width and range, and moves the highest limit up to a whole number of
// buckets. For 0 to 10 with width 3 the floor is 3, the limit 9 does not reach 10, so there are 4
// buckets and the highest limit becomes 12. The width must be positive.
void ZYRContinuousStatistics::bucketsFromWidth() {
    if (ivLowestLimit < ivHighestLimit) {
        ivGivenWidth = ivBucketWidth;
        double count = std::floor(spanOver(ivLowestLimit, ivHighestLimit, ivBucketWidth));
        // Written as a negated comparison so that NaN is refused too.
        if (!(count < cvMaxBuckets)) {
            refuseBuckets(count + 1);
            return;
        }
        ivNumberOfBuckets = static_cast<long>(count);
        if (ivHighestLimit > ivLowestLimit + ivNumberOfBuckets * ivBucketWidth) {
            ++ivNumberOfBuckets;
        }
        ivHighestLimit = ivLowestLimit + ivNumberOfBuckets * ivBucketWidth;
    } else {
        // No range: a count of 0 together with a width marks dynamic buckets, whose limits
        // fixDynamicBuckets finds from the data.
        ivNumberOfBuckets = 0;
    }
}

// Fills in whichever of count and width is missing. With 5 buckets over 0 to 10 the width becomes
// 2; with a width alone bucketsFromWidth finds the count; with neither there are ten buckets.
short ZYRContinuousStatistics::init(long n, double width, double lowest, double highest,
                                    ZYR_WidthUnit unit) {
    if (lowest < highest) {
        ivLowestLimit = lowest;
        ivHighestLimit = highest;
    } else {
        // Two equal limits stand for "no range" throughout the class, so limits in the wrong order
        // are brought to that form.
        ivLowestLimit = 0.0;
        ivHighestLimit = 0.0;
    }
    bool range = ivLowestLimit < ivHighestLimit;
    if (width > 0 && n > 0) {
        ivBucketWidth = width;
        ivNumberOfBuckets = n;
    } else if (n > 0) {
        ivNumberOfBuckets = n;
        // For the other units the width stays 0 here, and makeAbsoluteLimits works it out from the
        // first pass.
        ivBucketWidth =
            (range && unit == ZYR_WU_ABSOLUTE) ? spanOver(ivLowestLimit, ivHighestLimit, n) : 0.0;
    } else if (width > 0) {
        ivBucketWidth = width;
        ivGivenWidth = width;
        bucketsFromWidth();
    } else {
        ivNumberOfBuckets = 10;
        ivBucketWidth = range ? spanOver(ivLowestLimit, ivHighestLimit, 10) : 0.0;
    }
    applyFirstPassRule();
    return 0;
}

short ZYRContinuousStatistics::updateBucketLimits(const ZYRArray<double>* limits) {
    init(limits, ivWidthUnit);
    dropBucketArrays();
    return 0;
}

short ZYRContinuousStatistics::updateNumberOfHistoBuckets(long n) {
    // An unchanged count returns early, so buckets already collected are kept and no further pass
    // is asked for.
    if (n < 1 || n == ivNumberOfBuckets) {
        return 0;
    }
    if (!(ivLowestLimit < ivHighestLimit)) {
        ivLowestLimit = 0.0;
        ivHighestLimit = 0.0;
    }
    ivNumberOfBuckets = n;
    ivBucketWidth =
        ivLowestLimit < ivHighestLimit ? spanOver(ivLowestLimit, ivHighestLimit, n) : 0.0;
    applyFirstPassRule();
    dropBucketArrays();
    return 0;
}

short ZYRContinuousStatistics::updateBucketWidth(double width) {
    // As with the count, a width that is not positive or not new leaves the collected buckets
    // alone.
    if (width <= 0 || width == ivBucketWidth) {
        return 0;
    }
    if (!(ivLowestLimit < ivHighestLimit)) {
        ivLowestLimit = 0.0;
        ivHighestLimit = 0.0;
    }
    ivBucketWidth = width;
    ivGivenWidth = width;
    // The width takes precedence here: the count is worked out anew, and the highest limit may
    // move up to a bucket boundary.
    bucketsFromWidth();
    applyFirstPassRule();
    dropBucketArrays();
    return 0;
}

// Limits that are equal or in the wrong order are refused with 2103, before a member has changed.
// Limits equal to the present ones keep the collected buckets.
short ZYRContinuousStatistics::updateLimits(double low, double high) {
    if (low >= high) {
        char a[64];
        char b[64];
        std::snprintf(a, sizeof a, "%f", low);
        std::snprintf(b, sizeof b, "%f", high);
        return ZYRMsg::exception(-2, 0, 2103, a, b);
    }
    if (low == ivLowestLimit && high == ivHighestLimit) {
        return 0;
    }
    ivLowestLimit = low;
    ivHighestLimit = high;
    if (ivBucketWidth > 0 && ivNumberOfBuckets > 0) {
        // both kept
    } else if (ivNumberOfBuckets > 0) {
        ivBucketWidth = spanOver(low, high, ivNumberOfBuckets);
    } else if (ivBucketWidth > 0) {
        // So far the buckets were dynamic; the new range gives them a fixed count.
        bucketsFromWidth();
    } else {
        ivNumberOfBuckets = 10;
        ivBucketWidth = spanOver(low, high, 10);
    }
    applyFirstPassRule();
    dropBucketArrays();
    return 0;
}

// Forgets the buckets but keeps the figures of the first pass, so that a second pass can start
// over from them.
void ZYRContinuousStatistics::reset() {
    dropBucketArrays();
}

// Forgets the figures of both passes. Range, count, width and list of limits are not set back.
void ZYRContinuousStatistics::resetAll() {
    dropBucketArrays();
    ivMaximum = 0.0;
    ivMinimum = 0.0;
    ivMean = 0.0;
    ivValuesSum = 0.0;
    ivSquaresSum = 0.0;
    ivVariance = 0.0;
    ivMoments = ZYRMoments();
    ivTotalFrequency = 0;
    ivValidValues = 0;
    ivSecondPassFrequency = 0;
    ivFirstPassMerged = false;
    ivBasicStatsComplete = 0;
    ivComplete = 0;
    ivCachedSum = -1;
    applyFirstPassRule();
}

void ZYRContinuousStatistics::cleanup() {
    deleteBucketArrays();
    delete pivBucketLimits;
    pivBucketLimits = nullptr;
}

// Numbers a value in one of three ways: by value / width when buckets are dynamic, by search in a
// list, or by distance from the lowest limit. The last two give the number below the first bucket
// for values under the range and the one after the last bucket for values at or above its end.
long ZYRContinuousStatistics::internalBucketNumber(double value, int dynamic) const {
    if ((ivNumberOfBuckets == 0 || dynamic) && ivBucketWidth > 0) {
        float q = toSingle(value / ivBucketWidth);
        // The first comparison is negated so that NaN ends here too. Quotients outside the 32-bit
        // range get a warning and the nearest end of that range as their number.
        if (!(q > -2147483648.0f) || q > 2147483648.0f) {
            char a[400];
            char b[400];
            char c[400];
            std::snprintf(a, sizeof a, "%f", static_cast<double>(q));
            std::snprintf(b, sizeof b, "%f", value);
            std::snprintf(c, sizeof c, "%f", ivBucketWidth);
            if (q > 2147483648.0f) {
                ZYRMsg::exception(1, 0, 2127, a, b, c);
                return 2147483647L;
            }
            ZYRMsg::exception(1, 0, 2126, a, b, c);
            return -2147483648L;
        }
        // The cast cuts towards zero, which is the floor for positive quotients alone. For
        // negative ones the count starts one bucket lower: value -7 and width 5 give t = -1, then
        // -2 + trunc(3 / 5) = -2. The whole quotient of -10 gives t = -2, then -3 + trunc(5 / 5) =
        // -2.
        long t = static_cast<long>(q);
        if (q >= 0) {
            return t;
        }
        // floor(q), also when q is a whole number
        return t - 1 +
               static_cast<long>(toSingle((value - ivBucketWidth * (t - 1)) / ivBucketWidth));
    }
    if (listSize(pivBucketLimits)) {
        long k = pivBucketLimits->numberOfElements() - 1;
        // A single limit is handled apart, because the split below needs at least two: with k = 0
        // the upper half would start at 1, behind the last limit.
        if (k == 0) {
            return value < pivBucketLimits->get(0) ? 0 : 1;
        }
        // With the limits 0, 10, 20 the value 10 gives m = 1 and goes to the upper half, which
        // returns 2, the bucket from 10 to 20. The value -1 ends at 0 and 25 at 3.
        long m = k / 2;
        return value < pivBucketLimits->get(m) ? findBucketNumber(value, 0, m)
                                               : findBucketNumber(value, m + 1, k);
    }
    // Neither a list nor a width: there is no bucket yet, and bucketPosition turns the -1 into
    // position 0.
    if (ivBucketWidth <= 0) {
        return -1;
    }
    if (value < ivLowestLimit) {
        return ivFirstBucketNumber - 1;
    }
    // The range excludes its highest limit, so a value equal to it already counts as above.
    if (value >= ivHighestLimit) {
        return ivFirstBucketNumber + ivNumberOfBuckets;
    }
    // With the first number 1, the lowest limit 0 and width 2, the value 5 gives 1 + trunc(2.5) =
    // 3, the bucket from 4 to 6.
    return ivFirstBucketNumber +
           static_cast<long>(toSingle(spanOver(ivLowestLimit, value, ivBucketWidth)));
}

// The number of limits in low .. high that are not above the value (plus low).
long ZYRContinuousStatistics::findBucketNumber(double value, long low, long high) const {
    // A binary search that needs ascending limits. It narrows down to one limit, and the last
    // comparison decides on which side of it the value lies. For 0, 10, 20 and the value 5, the
    // search over 0 to 1 ends at index 1 and returns 1.
    while (low != high) {
        long m = (low + high) / 2;
        if (value < pivBucketLimits->get(m)) {
            high = m;
        } else {
            low = m + 1;
        }
    }
    return value < pivBucketLimits->get(low) ? low : low + 1;
}

// Turns the internal number into the outward one, where 0 lies below the range, 1 is the first
// bucket and n + 1 lies above. If dynamic buckets start at -2, the internal number -2 becomes 1.
int ZYRContinuousStatistics::getHistoBucket(double value, long& bucket) const {
    bucket = internalBucketNumber(value, 0) - ivFirstBucketNumber + 1;
    return 1;
}

// The reverse of the shift in getHistoBucket, followed by the look-up. The bucket index is keyed
// by internal numbers; without an index the outward number is itself the array position.
long ZYRContinuousStatistics::getIndexOfBucketNumber(long bucket) const {
    if (pivBucketIndex == nullptr) {
        return bucket;
    }
    return pivBucketIndex->lookup(bucket + ivFirstBucketNumber - 1);
}

long ZYRContinuousStatistics::getBucketIndex(double value) const {
    long internal = internalBucketNumber(value, 0);
    return pivBucketIndex == nullptr ? internal : pivBucketIndex->lookup(internal);
}

long ZYRContinuousStatistics::createBucketIndex(double value) {
    long internal = internalBucketNumber(value, 0);
    return pivBucketIndex == nullptr ? internal : pivBucketIndex->convert(internal);
}

// Array position of an internal bucket number for the store. A negative
// number without a bucket index only comes from an inconsistent
// configuration; it counts in bucket 0 instead of outside the arrays.
long ZYRContinuousStatistics::bucketPosition(long internal) const {
    if (pivBucketIndex != nullptr) {
        return pivBucketIndex->convert(internal);
    }
    return internal < 0 ? 0 : internal;
}

// Adds a value to the three bucket arrays and creates them on first use. The form chosen then
// stays until the arrays are dropped, so the configuration must be settled before the first value.
// A weight of -1, as updateRemove passes it, takes a value out again.
void ZYRContinuousStatistics::updateBucketStats(double value, long weight, double squares) {
    if (pivFrequencies == nullptr) {
        // Sums left without frequencies (a failed restore) start again too.
        delete pivBucketValuesSums;
        delete pivBucketSquaresSums;
        pivBucketValuesSums = nullptr;
        pivBucketSquaresSums = nullptr;
        // A list or up to 42 buckets get plain arrays with two more positions, for values below
        // and above the range.
        if (listSize(pivBucketLimits) || (ivNumberOfBuckets >= 1 && ivNumberOfBuckets <= 42)) {
            pivFrequencies = new ZYRArray<long>(0, ivNumberOfBuckets + 2);
        } else {
            // Many buckets, or dynamic ones with count 0, go through a hash table, as their
            // numbers may be negative or widely spread. 100 buckets ask for 200 slots, and dynamic
            // ones for the least number, 84.
            long slots = 2 * ivNumberOfBuckets;
            pivBucketIndex = new ZYRHashTable(slots > 84 ? slots : 84, 0.6);
            pivFrequencies = new ZYRArray<long>(0, 2);
        }
    }
    if (pivBucketValuesSums == nullptr) {
        pivBucketValuesSums = new ZYRArray<double>(0.0, pivFrequencies->size());
    }
    if (pivBucketSquaresSums == nullptr) {
        pivBucketSquaresSums = new ZYRArray<double>(0.0, pivFrequencies->size());
    }
    long b = bucketPosition(internalBucketNumber(value, 0));
    pivFrequencies->replaceAtPosition(b, pivFrequencies->get(b) + weight);
    pivBucketValuesSums->replaceAtPosition(b, pivBucketValuesSums->get(b) + value * weight);
    // A caller that has already summed the squares of its values passes them in; otherwise they
    // follow from the value: 3 with weight 2 adds 18, and with weight -1 it takes off 9.
    double add = (squares > 0 && weight >= 1) ? squares : weight * value * value;
    pivBucketSquaresSums->replaceAtPosition(b, pivBucketSquaresSums->get(b) + add);
    ivCachedSum = -1;
}

short ZYRContinuousStatistics::update(double value, int valid, long weight) {
    if (weight < 1) {
        return 0;
    }
    // Invalid values count in the total as well, so that it can be compared with the frequency of
    // the second pass.
    ivTotalFrequency += weight;
    if (!valid) {
        return 0;
    }
    ivValidValues += weight;
    // True for the first valid value. It sets the extremes directly, since comparing with the
    // initial 0 would give a minimum of 0 for data that are positive throughout.
    if (ivValidValues == weight) {
        ivMinimum = value;
        ivMaximum = value;
        ivValuesSum = weight * value;
        ivSquaresSum = weight * value * value;
        ivMoments = ZYRMoments();
    } else {
        if (value < ivMinimum) {
            ivMinimum = value;
        }
        if (value > ivMaximum) {
            ivMaximum = value;
        }
        ivValuesSum += weight * value;
        ivSquaresSum += weight * value * value;
    }
    ivMoments.add(value, weight);
    if (ivFreqInFirstPass == 1) {
        updateBucketStats(value, weight, 0.0);
    }
    return 0;
}

// Takes one occurrence out of the total, the bucket and the sums. The extremes stay as they are.
short ZYRContinuousStatistics::updateRemove(double value, int valid) {
    ivTotalFrequency -= 1;
    if (valid) {
        updateBucketStats(value, -1, 0.0);
        ivValuesSum -= value;
        ivSquaresSum -= value * value;
        // The valid count stays, so only the sums can say what is left.
        ivMoments = ZYRMoments::fromSums(ivValidValues, ivValuesSum, ivSquaresSum);
    }
    return 0;
}

// From the sums, as always, where they hold the squared deviations: earlier
// figures stay what they were to the last digit. Where the sums have
// cancelled (values far from zero compared to their spread), from the
// moments.
double ZYRContinuousStatistics::squaredDeviations() const {
    // The sum of squares minus (sum)² / n. Near 3e18 neighbouring doubles lie 512 apart, so for
    // 1e9, 1e9 + 1 and 1e9 + 2 the true result 2 is lost in the subtraction; the moments still
    // hold it.
    double fromSums =
        ivSquaresSum - ivValuesSum * (ivValuesSum / static_cast<double>(ivValidValues));
    double exact = ivMoments.deviations();
    // The moments count just when they cover the same number of values. The negated comparison
    // also picks them when the sums have overflowed and their difference is not a number.
    if (ivMoments.count() == ivValidValues && std::isfinite(exact) &&
        !(std::fabs(fromSums - exact) <= 1e-10 * exact)) {
        return exact;
    }
    // Rounding can push the difference slightly below 0, which would make the standard deviation
    // NaN.
    return fromSums < 0 ? 0.0 : fromSums;
}

// The variance divides by n - 1 and is 0 for fewer than two values. For 2, 4, 6 the sums are 12
// and 56, so the deviations are 56 - 48 = 8 and the variance is 4.
void ZYRContinuousStatistics::computeMeanAndVariance() {
    ivMean = ivValidValues >= 1 ? ivValuesSum / static_cast<double>(ivValidValues) : 0.0;
    ivVariance =
        ivValidValues >= 2 ? squaredDeviations() / static_cast<double>(ivValidValues - 1) : 0.0;
}

void ZYRContinuousStatistics::setMoments(const ZYRMoments& moments) {
    ivMoments = moments;
    // Once the first pass is complete, getMean and getVariance return stored figures, so these
    // have to follow the new moments.
    if (ivBasicStatsComplete) {
        computeMeanAndVariance();
    }
}

// Dynamic buckets (no list, n 0) take their first number, limits and count
// from the extremes.
void ZYRContinuousStatistics::fixDynamicBuckets() {
    if (ivNumberOfBuckets != 0 || listSize(pivBucketLimits)) {
        return;
    }
    // Both numbers have to be taken while the count is still 0, as that is what selects the
    // numbering by value / width.
    long first = internalBucketNumber(ivMinimum, 0);
    long last = internalBucketNumber(ivMaximum, 0);
    if (!(static_cast<double>(last) - static_cast<double>(first) + 1 <= cvMaxBuckets)) {
        ivGivenWidth = ivBucketWidth;
        refuseBuckets(static_cast<double>(last) - static_cast<double>(first) + 1);
        return;
    }
    // With width 5 and data from -7 to 12 the numbers run from -2 to 2: five buckets from -10 to
    // 15. Later look-ups go by distance from the lowest limit, and starting at -2 they give the
    // same numbers: 12 gives -2 + trunc(22 / 5) = 2. Entries in the bucket index therefore stay
    // valid.
    ivFirstBucketNumber = first;
    ivLowestLimit = first * ivBucketWidth;
    ivNumberOfBuckets = last - first + 1;
    ivHighestLimit = ivLowestLimit + ivBucketWidth * ivNumberOfBuckets;
}

// Ends the first pass; a second call changes nothing. If the buckets were filled along the way,
// the whole run is complete, and update2 and complete2 then return at once.
short ZYRContinuousStatistics::complete() {
    if (ivBasicStatsComplete) {
        return 0;
    }
    computeMeanAndVariance();
    ivBasicStatsComplete = 1;
    if (ivFreqInFirstPass == 1) {
        ivComplete = 1;
        fixDynamicBuckets();
    }
    return 0;
}

// Widens the bucket width to 1, 2, 2.5, 5 or 10 times a power of ten, or narrows it to one, and
// puts the limits on multiples of it. For 3 to 47 in 10 buckets the width 4.4 becomes 5, and the
// limits become 0 and 50.
void ZYRContinuousStatistics::niceRounding() {
    double w = spanOver(ivLowestLimit, ivHighestLimit, ivNumberOfBuckets);
    if (!(w > 0) || !std::isfinite(w)) {
        // Nothing to round: the limits stay as they are.
        ivWidthUnit = ZYR_WU_ABSOLUTE;
        return;
    }
    // Splits the width into a power of ten and a fraction: 4.4 gives e = 0 and f = 0.643, which
    // lies between the bounds for 3.7499 and 7.4999 and so selects 5.
    double lw = std::log10(w);
    double e = std::floor(lw);
    double f = lw - e;
    double m = 10.0;
    if (f < std::log10(1.4999)) {
        m = 1.0;
    } else if (f < std::log10(2.4999)) {
        m = 2.0;
    } else if (f < std::log10(3.7499)) {
        m = 2.5;
    } else if (f < std::log10(7.4999)) {
        m = 5.0;
    }
    double width = m * std::pow(10.0, e);
    double highest = ivHighestLimit;
    double lowest = std::floor(ivLowestLimit / width) * width;
    // Rounding to a nice width makes at most half again as many buckets, and
    // two at the ends.
    double count = std::ceil(spanOver(lowest, highest, width));
    // Checked before a member is changed and before the loop below, whose length is the number of
    // buckets.
    if (!(count <= cvMaxHeldBuckets)) {
        refuseBuckets(count);
        return;
    }
    ivBucketWidth = width;
    ivLowestLimit = lowest;
    double sum = ivLowestLimit;
    long n = 0;
    // Steps up until the highest limit is covered, so that the count and the new highest limit
    // come from the same additions.
    while (sum < highest) {
        double next = sum + width;
        if (!(next > sum)) {
            break; // the width is below the resolution of the limits
        }
        sum = next;
        ++n;
    }
    ivNumberOfBuckets = n;
    ivHighestLimit = sum;
    // What has been collected was numbered by the old limits.
    dropBucketArrays();
    ivWidthUnit = ZYR_WU_ABSOLUTE;
}

// Turns a relative, nice or open configuration into plain limits, using mean, variance and
// extremes. The first pass must therefore have been completed. update2 and complete2 call it while
// nothing has been counted in the second pass.
void ZYRContinuousStatistics::makeAbsoluteLimits() {
    double sd = std::sqrt(ivVariance);
    double range = ivMaximum - ivMinimum;
    ZYR_WidthUnit unit = ivWidthUnit;
    if (ivRefusedBuckets > 0) {
        return;
    }
    if (ivBucketWidth > 0) {
        if (unit == ZYR_WU_ABSOLUTE) {
            return;
        }
        // Keeps the width as it was given, before it is scaled: 0.5 standard deviations with sd 4
        // become a width of 2, while ivGivenWidth stays 0.5.
        ivGivenWidth = ivBucketWidth;
        if (isRelativeToSd(unit)) {
            ivBucketWidth *= sd;
        } else if (isRelativeToRange(unit)) {
            ivBucketWidth *= range;
        }
        // If the values have no spread, the scaled width is 0, and a width of 1 takes its place.
        if (!(ivBucketWidth > 0)) {
            ivBucketWidth = 1.0;
        }
        // The count a width gives is held to the bound of a count given.
        double qd = std::trunc(spanOver(ivMinimum, ivMean, ivBucketWidth));
        // Buckets are laid out from the mean in both directions. For data 3 to 18 with mean 10 and
        // width 4, qd is 1 and pd is 3. The lowest limit 6 lies above 3, so q becomes 2: five
        // buckets from 2 to 22. The added 1 keeps the maximum below the highest limit.
        double pd = std::trunc(spanOver(ivMean, ivMaximum, ivBucketWidth) + 1.0);
        // The extra 1 stands for the bucket that the step down to the minimum may add below.
        if (!(qd + pd + 1 <= cvMaxBuckets)) {
            refuseBuckets(qd + pd);
            return;
        }
        long q = static_cast<long>(qd);
        ivLowestLimit = ivMean - q * ivBucketWidth;
        if (ivMinimum < ivLowestLimit) {
            ++q;
            ivLowestLimit = ivMean - q * ivBucketWidth;
        }
        long p = static_cast<long>(pd);
        ivNumberOfBuckets = q + p;
        ivHighestLimit = ivMean + p * ivBucketWidth;
    } else if (listSize(pivBucketLimits)) {
        // The list holds multiples and is scaled in place: -1, 0, 1 with mean 10 and sd 2 become
        // 8, 10, 12. The unit has to become absolute afterwards, or a second call would scale the
        // limits again.
        for (long i = 0; i < pivBucketLimits->numberOfElements(); ++i) {
            double x = pivBucketLimits->get(i);
            if (isRelativeToSd(unit)) {
                pivBucketLimits->replaceAtPosition(i, ivMean + sd * x);
            } else if (isRelativeToRange(unit)) {
                pivBucketLimits->replaceAtPosition(i, ivMean + range * x);
            }
        }
        ivLowestLimit = pivBucketLimits->get(0);
        ivHighestLimit = pivBucketLimits->get(pivBucketLimits->numberOfElements() - 1);
        ivWidthUnit = ZYR_WU_ABSOLUTE;
        return;
    } else if (ivNumberOfBuckets > 0) {
        if (unit == ZYR_WU_ABSOLUTE && ivHighestLimit > ivLowestLimit) {
            return;
        }
        if (isRelativeToSd(unit) || isRelativeToRange(unit)) {
            double scale = isRelativeToSd(unit) ? sd : range;
            // Without spread the scaled limits would coincide, so one bucket of width 1 starts at
            // the single value.
            if (ivMinimum == ivMaximum) {
                ivLowestLimit = ivMinimum;
                ivHighestLimit = ivMinimum + 1.0;
                ivNumberOfBuckets = 1;
            } else {
                // The limits are multiples counted from the mean: -3 to 3 with mean 10 and sd 2
                // become 4 to 16.
                ivLowestLimit = ivMean + scale * ivLowestLimit;
                ivHighestLimit = ivMean + scale * ivHighestLimit;
            }
        }
        // There is no usable range, so the buckets are spread over the data, with upperEnd keeping
        // the maximum inside.
        if (ivHighestLimit <= ivLowestLimit) {
            ivLowestLimit = ivMinimum;
            ivHighestLimit = upperEnd(ivMinimum, ivMaximum);
        }
        ivBucketWidth = spanOver(ivLowestLimit, ivHighestLimit, ivNumberOfBuckets);
    } else {
        return;
    }

    if (!(ivBucketWidth > 0)) {
        return;
    }
    if (!isNice(unit)) {
        ivWidthUnit = ZYR_WU_ABSOLUTE;
        return;
    }
    if (sd == 0) {
        ivWidthUnit = ZYR_WU_ABSOLUTE;
        return;
    }
    // Limits given in absolute units are rounded as they stand; relative ones are first cut down
    // to the data.
    if (unit != ZYR_WU_NICE_ABSOLUTE) {
        if (ivMinimum == ivMaximum && ivNumberOfBuckets == 1) {
            ivLowestLimit = std::floor(ivMinimum);
            ivHighestLimit = ivLowestLimit + 1.0;
            ivWidthUnit = ZYR_WU_ABSOLUTE;
            return;
        }
        // Buckets outside the data would stay empty.
        if (ivLowestLimit < ivMinimum) {
            ivLowestLimit = ivMinimum;
        }
        if (ivHighestLimit > ivMaximum) {
            ivHighestLimit = ivMaximum;
        }
    }
    niceRounding();
}

// Rounds the present limits as makeAbsoluteLimits does at its end, but keeps the unit.
void ZYRContinuousStatistics::makeNiceBuckets() {
    double sd = std::sqrt(ivVariance);
    if (sd == 0 || ivBucketWidth == 0) {
        return;
    }
    ZYR_WidthUnit unit = ivWidthUnit;
    if (unit == ZYR_WU_NICE_STAND_DEV || unit == ZYR_WU_NICE_RANGE) {
        if (ivMinimum == ivMaximum && ivNumberOfBuckets == 1) {
            ivLowestLimit = std::floor(ivMinimum);
            ivHighestLimit = ivLowestLimit + 1.0;
            return;
        }
        if (ivLowestLimit < ivMinimum) {
            ivLowestLimit = ivMinimum;
        }
        if (ivHighestLimit > ivMaximum) {
            ivHighestLimit = ivMaximum;
        }
    }
    niceRounding();
    // niceRounding sets the unit to absolute, so the unit saved above is put back.
    ivWidthUnit = unit;
}

short ZYRContinuousStatistics::update2(double value, int valid, long weight, double squares) {
    if (ivComplete == 1 || weight < 1) {
        return 0;
    }
    // The first value of the second pass settles the limits, which has to happen before a bucket
    // is filled. Invalid values count here too, to match the total of the first pass.
    if (ivSecondPassFrequency == 0) {
        makeAbsoluteLimits();
    }
    ivSecondPassFrequency += weight;
    if (valid) {
        updateBucketStats(value, weight, squares);
    }
    return 0;
}

// Returns 1 when the run is finished and 0 when the data have to be passed once more.
short ZYRContinuousStatistics::complete2() {
    if (ivComplete == 1) {
        return 1;
    }
    // Buckets were dropped because the configuration changed. The flag is cleared, so the next
    // call can finish after the repeated pass.
    if (ivLimitsChanged == 1) {
        ivLimitsChanged = 0;
        return 0;
    }
    // No value came in the second pass, but the limits are still to be given in absolute form.
    if (ivSecondPassFrequency == 0) {
        makeAbsoluteLimits();
    }
    if (ivTotalFrequency != ivSecondPassFrequency) {
        // All tasks' first pass against this task's second: no difference
        // between the passes.
        if (ZYRMsg::cvTraceLevel > 0 && ivFirstPassMerged == ivSecondPassMerged) {
            char a[32];
            char b[32];
            std::snprintf(a, sizeof a, "%ld", ivTotalFrequency);
            std::snprintf(b, sizeof b, "%ld", ivSecondPassFrequency);
            ZYRMsg::exception(0, 0, 2067, a, b);
        }
        // When the passes saw different numbers of values, both totals take the larger one,
        // whether or not the message is written.
        long larger =
            ivTotalFrequency > ivSecondPassFrequency ? ivTotalFrequency : ivSecondPassFrequency;
        ivTotalFrequency = larger;
        ivSecondPassFrequency = larger;
    }
    ivComplete = 1;
    return 1;
}

// The type of the argument selects the overload: a long is an outward bucket number, a double is a
// value whose bucket is looked up. Without collected buckets both give 0.
long ZYRContinuousStatistics::getFrequency(long bucket) const {
    return pivFrequencies ? pivFrequencies->get(getIndexOfBucketNumber(bucket)) : 0;
}

double ZYRContinuousStatistics::getValuesSum(long bucket) const {
    return pivBucketValuesSums ? pivBucketValuesSums->get(getIndexOfBucketNumber(bucket)) : 0.0;
}

double ZYRContinuousStatistics::getSquaresSum(long bucket) const {
    return pivBucketSquaresSums ? pivBucketSquaresSums->get(getIndexOfBucketNumber(bucket)) : 0.0;
}

long ZYRContinuousStatistics::getFrequency(double value) const {
    return pivFrequencies ? pivFrequencies->get(getBucketIndex(value)) : 0;
}

// Works a limit out from the lowest one instead of adding up widths, so rounding errors do not
// pile up. For -1.7e308 with width 3.4e307 and i = 10 the product overflows; the halves give
// -8.5e307 + 1.7e308 = 8.5e307, doubled 1.7e308.
double ZYRContinuousStatistics::limitAt(long i) const {
    double limit = ivLowestLimit + static_cast<double>(i) * ivBucketWidth;
    if (std::isfinite(limit)) {
        return limit;
    }
    // Limits near the largest numbers: their halves add up without overflow.
    return 2 * (ivLowestLimit / 2 + static_cast<double>(i) * (ivBucketWidth / 2));
}

// Accepts 0 to n + 1, where 0 lies below the range and n + 1 above it. Other numbers give 0 and
// leave low and high untouched.
int ZYRContinuousStatistics::getBucketLimits(long bucket, double& low, double& high) const {
    long n = ivNumberOfBuckets;
    if (bucket < 0 || bucket > n + 1) {
        return 0;
    }
    if (listSize(pivBucketLimits)) {
        long k = pivBucketLimits->numberOfElements() - 1;
        if (bucket == 0) {
            double l0 = pivBucketLimits->get(0);
            // The outer buckets reach as far as the data do. If no value lies below the first
            // limit, both ends are the same and the bucket is empty; the one above the range works
            // likewise.
            low = l0 < ivMinimum ? l0 : ivMinimum;
            high = l0;
        } else if (bucket < n + 1) {
            low = pivBucketLimits->get(bucket - 1);
            high = pivBucketLimits->get(bucket);
        } else {
            double lk = pivBucketLimits->get(k);
            low = lk;
            high = ivMaximum < lk ? lk : ivMaximum;
        }
        return 1;
    }
    if (bucket == 0) {
        low = ivLowestLimit < ivMinimum ? ivLowestLimit : ivMinimum;
        high = ivLowestLimit;
    } else if (bucket < n + 1) {
        low = limitAt(bucket - 1);
        high = limitAt(bucket);
    } else {
        low = ivHighestLimit;
        high = ivMaximum < ivHighestLimit ? ivHighestLimit : ivMaximum;
    }
    return 1;
}

int ZYRContinuousStatistics::getBucketLimitsAsString(long bucket, char*& text) const {
    double low = 0.0;
    double high = 0.0;
    if (!getBucketLimits(bucket, low, high)) {
        text = nullptr;
        return 0;
    }
    // The first call just measures: %f writes large doubles with over 300 digits, so no small
    // fixed buffer would do. The text is allocated with new[] and belongs to the caller.
    int n = std::snprintf(nullptr, 0, "[%f, %f)", low, high);
    text = new char[n + 1];
    std::snprintf(text, n + 1, "[%f, %f)", low, high);
    return 1;
}

// Adds up the array positions, values below and above the range included. A cached sum of -1 means
// there is none, and a recompute other than 0 passes over the cache.
long ZYRContinuousStatistics::getSumOfFrequencies(int recompute) const {
    if (ivCachedSum >= 0 && recompute == 0) {
        return ivCachedSum;
    }
    long sum = 0;
    if (pivFrequencies != nullptr) {
        for (long i = 0; i < pivFrequencies->numberOfElements(); ++i) {
            sum += pivFrequencies->get(i);
        }
    }
    // The sum is kept once the run is complete; before that, further values may still come in.
    if (ivComplete == 1) {
        ivCachedSum = sum;
    }
    return sum;
}

// Before complete has run, the mean comes from the running sums, so it can be asked for in the
// middle of a pass.
double ZYRContinuousStatistics::getMean() const {
    if (ivBasicStatsComplete) {
        return ivMean;
    }
    return ivValidValues > 0 ? ivValuesSum / static_cast<double>(ivValidValues) : ivMean;
}

double ZYRContinuousStatistics::getVariance() const {
    if (ivBasicStatsComplete) {
        return ivVariance;
    }
    if (ivValidValues >= 2) {
        // The same calculation as in computeMeanAndVariance, so the figure does not change when
        // complete stores it.
        return squaredDeviations() / static_cast<double>(ivValidValues - 1);
    }
    return 0.0;
}

std::ostream& operator<<(std::ostream& os, const ZYRContinuousStatistics& s) {
    double variance = s.getVariance();
    os << "Total frequency:    " << s.getTotalFrequency() << "\n";
    os << "Sum of frequencies: " << s.getSumOfFrequencies(0) << "\n";
    os << "Nb of valid values: " << s.getValidValues() << "\n";
    os << "Mean value:         " << s.getMean() << "\n";
    os << "Values sum:         " << s.getValuesSum() << "\n";
    os << "Minimum value:      " << s.getMinimum() << "\n";
    os << "Maximum value:      " << s.getMaximum() << "\n";
    os << "Lowest limit:       " << s.getLowestLimit() << "\n";
    os << "Highest limit:      " << s.getHighestLimit() << "\n";
    os << "Variance:           " << variance << "\n";
    os << "Standard deviation: " << std::sqrt(variance) << "\n";
    os << "Squares sum:        " << s.getSquaresSum() << "\n";
    os << "Basic statistics:   " << s.isBasicStatisticsComplete() << "\n";
    os << "Complete:           " << s.isComplete() << "\n";
    os << "Number of buckets: " << s.getNumberOfBuckets() << "\n";
    os << "Bucket width:      " << s.getBucketWidth() << "\n";
    // Runs from 0 to n + 1, so the buckets below and above the range are printed too: 10 buckets
    // give 12 lines.
    for (long i = 0; i <= s.getNumberOfBuckets() + 1; ++i) {
        double low = 0.0;
        double high = 0.0;
        s.getBucketLimits(i, low, high);
        os << i << " " << low << " " << high << " " << s.getFrequency(i) << " " << s.getValuesSum(i)
           << " " << s.getSquaresSum(i) << "\n";
    }
    return os;
}
