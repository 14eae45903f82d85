// ZYRContinuousStatistics: merging another task's statistics and restoring
// statistics from stored values.
//
// Buckets of the other side are not copied position by position: each
// non-empty bucket is stored again through this side's look-up at a
// representative value (its mean, or its midpoint), so the two sides may
// differ in their bucket storage and, in the first pass, in their limits.
#include "kernel/base/ZYRMsg.h"
#include "kernel/stats/ZYRContinuousStatistics.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// The result lives in the caller's buffer and the same pointer is returned, so the call can stand
// directly in an argument list. Two inserts of one message need two buffers, as their pointers are
// in use at the same time.
const char* formatLong(long value, char* out, std::size_t size) {
    std::snprintf(out, size, "%ld", value);
    return out;
}

// Six decimals, so 10 becomes "10.000000". A double near the top of its range prints more than 300
// digits before the point; the constructor below therefore passes 400-character buffers where
// set2, which formats only longs, uses 32.
const char* formatReal(double value, char* out, std::size_t size) {
    std::snprintf(out, size, "%f", value);
    return out;
}

} // namespace

// With a field name, message 2109 naming the field goes out before the specific one, so a reader
// knows which field the next message is about. The return code comes from the second message.
short ZYRContinuousStatistics::reportRestoreError(const char* fieldName, long number,
                                                  const char* insert1, const char* insert2) {
    if (fieldName != nullptr) {
        ZYRMsg::exception(-2, 0, 2109, fieldName);
    }
    return ZYRMsg::exception(-2, 0, number, insert1, insert2);
}

// Needs both sides complete, which mergeWith checks beforehand, because ivComplete ends as 1 here
// whatever it was. Works on external buckets 0 to n + 1 of the other side, so the counts below and
// above its limits are carried over too.
void ZYRContinuousStatistics::mergeBuckets(const ZYRContinuousStatistics& other) {
    ivComplete = 0;
    // The counts are about to change, so a sum cached earlier must not outlive this call; the
    // second-pass merge fills the cache again.
    ivCachedSum = -1;
    for (long i = 0; i <= other.ivNumberOfBuckets + 1; ++i) {
        long f = other.getFrequency(i);
        if (f <= 0) {
            continue;
        }
        double value = 0.0;
        if (other.pivBucketValuesSums != nullptr) {
            // The mean falls where the values really lay: a sum of 45 over 3 values gives 15.
            // Dividing by f is possible because empty buckets were skipped above.
            value = other.getValuesSum(i) / f;
        } else {
            double low = 0.0;
            double high = 0.0;
            other.getBucketLimits(i, low, high);
            // Without value sums the midpoint stands in, 15 for a bucket from 10 to 20. The outer
            // buckets get finite ends from getBucketLimits, namely the other side's minimum and
            // maximum, so they have a midpoint as well.
            value = (low + high) / 2;
        }
        double squares = other.pivBucketSquaresSums != nullptr ? other.getSquaresSum(i) : 0.0;
        // Limits given relative to mean and standard deviation must become real values before the
        // first bucket is looked up. The frequency is raised only after this test; raised earlier,
        // the conversion would be skipped.
        if (ivSecondPassFrequency == 0) {
            makeAbsoluteLimits();
        }
        ivSecondPassFrequency += f;
        updateBucketStats(value, f, squares);
    }
    ivComplete = 1;
}

// Merges in three ways: a side without valid values contributes or receives frequencies only, a
// first-pass merge combines basic values and then buckets, and a second-pass merge combines
// buckets alone. The return code is 0 on each path, including those that leave the buckets
// unmerged.
short ZYRContinuousStatistics::mergeWith(const ZYRContinuousStatistics& other, int secondPass,
                                         const char*, const char*) {
    // Marked after any copy of the other below.
    struct Mark {
        ZYRContinuousStatistics& self;
        int second;
        // The destructor runs on each return, so the early returns below are marked as merged too.
        ~Mark() { (second ? self.ivSecondPassMerged : self.ivFirstPassMerged) = true; }
    } mark{*this, secondPass};
    // Only missing values, if anything, come from the other side. Its minimum, maximum and moments
    // describe no data and must not touch this side's; just the frequency of the running pass is
    // added.
    if (other.ivValidValues == 0) {
        if (secondPass) {
            ivSecondPassFrequency += other.ivSecondPassFrequency;
        } else {
            ivTotalFrequency += other.ivTotalFrequency;
        }
        return 0;
    }
    if (ivValidValues == 0) {
        // Saved before the assignment overwrites them: this side may have counted missing values
        // although it has no valid one. With 3 missing here and 2 values there, the first-pass
        // total becomes 5.
        long total = ivTotalFrequency;
        long second = ivSecondPassFrequency;
        *this = other;
        if (secondPass) {
            // In the second pass the other side's total is taken as it is, since first-pass totals
            // were merged earlier; adding them again would count them twice. Only the second-pass
            // frequencies are summed.
            ivTotalFrequency = other.ivTotalFrequency;
            ivSecondPassFrequency = second + other.ivSecondPassFrequency;
        } else {
            ivTotalFrequency = total + other.ivTotalFrequency;
            ivSecondPassFrequency = other.ivSecondPassFrequency;
        }
        return 0;
    }
    if (!secondPass) {
        // Buckets can be combined only if both sides finished theirs. If one did not, the basic
        // values below are still merged, but the result stays incomplete.
        ivComplete = (ivComplete == 1 && other.ivComplete == 1) ? 1 : 0;
        ivValuesSum += other.ivValuesSum;
        ivSquaresSum += other.ivSquaresSum;
        ivTotalFrequency += other.ivTotalFrequency;
        ivValidValues += other.ivValidValues;
        // Exact for count, mean and squared deviations: the sums would
        // cancel their digits away.
        ivMoments.merge(other.ivMoments);
        // Has to follow the merge of the moments and counts, so that mean and variance describe
        // both sides.
        computeMeanAndVariance();
        ivBasicStatsComplete = 1;
        // The extremes are merged before the limits are aligned, because the first bucket number
        // further down is looked up from the merged minimum.
        if (other.ivMinimum < ivMinimum) {
            ivMinimum = other.ivMinimum;
        }
        if (other.ivMaximum > ivMaximum) {
            ivMaximum = other.ivMaximum;
        }
        if (ivComplete == 0) {
            return 0;
        }
        // Limit lists are equal on every task (one parameter file); only
        // equal-width buckets can need aligning, and only they have a width.
        if (ivBucketWidth > 0) {
            // Half a bucket of tolerance keeps rounding differences between two equal limits from
            // counting as a move. With width 10 and a lowest limit of 0, a limit of -20 on the
            // other side moves it.
            double h = ivBucketWidth / 2;
            bool moved = false;
            if (other.ivLowestLimit < ivLowestLimit - h) {
                if (pivBucketIndex == nullptr && pivFrequencies != nullptr) {
                    // The number of whole buckets to put in front: from 0 down to -20 with width
                    // 10 gives 2.1, cut to 2. The added 0.1 catches a quotient that rounding left
                    // just below a whole number.
                    long k = static_cast<long>(
                        (ivLowestLimit - other.ivLowestLimit) / ivBucketWidth + 0.1);
                    for (long j = 0; j < k; ++j) {
                        // In direct arrays the position is the bucket number, so existing counts
                        // must move up before the limit drops. After two insertions the count of
                        // [0, 10) sits at position 3, which is its number when counting from -20.
                        // The sums arrays shift in step or they would belong to other buckets.
                        pivFrequencies->addAtPosition(0, 0);
                        if (pivBucketValuesSums != nullptr) {
                            pivBucketValuesSums->addAtPosition(0, 0.0);
                        }
                        if (pivBucketSquaresSums != nullptr) {
                            pivBucketSquaresSums->addAtPosition(0, 0.0);
                        }
                    }
                }
                ivLowestLimit = other.ivLowestLimit;
                moved = true;
            }
            if (other.ivHighestLimit > ivHighestLimit + h) {
                ivHighestLimit = other.ivHighestLimit;
                moved = true;
            }
            if (moved) {
                // Adding 0.5 makes the later cast round to the nearest count: -20 to 80 in widths
                // of 10 gives 10.5, cut to 10.
                double count = spanOver(ivLowestLimit, ivHighestLimit, ivBucketWidth) + 0.5;
                // Written as a negated comparison so that a NaN count is refused too. The test
                // must precede the cast, since converting a double outside the range of long is
                // undefined. The merged basic values stand, but the other side's buckets are not
                // stored.
                if (!(count <= cvMaxBuckets + 1)) {
                    ivGivenWidth = ivBucketWidth;
                    refuseBuckets(count);
                    return 0;
                }
                ivNumberOfBuckets = static_cast<long>(count);
                if (pivBucketIndex != nullptr) {
                    // With a bucket index no positions are shifted; instead the first bucket
                    // number is determined anew, which needs the new limits and count in place.
                    ivFirstBucketNumber = internalBucketNumber(ivMinimum, 1);
                }
            }
        }
        // Runs after the alignment, so values beyond the old limits find regular buckets: -15 goes
        // to bucket 1 when the lowest limit is now -20.
        mergeBuckets(other);
        return 0;
    }
    if (ivComplete != 1 || other.ivComplete != 1) {
        return 0;
    }
    mergeBuckets(other);
    // The valid values are recounted from the merged buckets, not added: both sides already carry
    // the first-pass count, and 17 plus 17 would be wrong where the buckets hold 5 and 12. Sums
    // and moments stay untouched for the same reason.
    ivValidValues = getSumOfFrequencies(1);
    ivCachedSum = ivValidValues;
    computeMeanAndVariance();
    ivBasicStatsComplete = 1;
    return 0;
}

// Resets the object and fills it from stored values. The basic values must be assigned before
// set2, which reads the minimum for the first bucket number and checks the counts against the
// total. The moments come after it, because set2 may replace a valid count of 0.
short ZYRContinuousStatistics::set(const char*, long total, long validValues, double minimum,
                                   double maximum, double valuesSum, double squaresSum,
                                   const ZYRArray<long>* frequencies,
                                   const ZYRArray<double>* bucketValueSums,
                                   const ZYRArray<double>* bucketSquaresSums) {
    dropBucketArrays();
    ivCachedSum = -1;
    ivMaximum = 0.0;
    ivMinimum = 0.0;
    ivMean = 0.0;
    ivVariance = 0.0;
    ivComplete = 0;
    ivBasicStatsComplete = 0;
    applyFirstPassRule();

    ivMinimum = minimum;
    ivMaximum = maximum;
    ivValuesSum = valuesSum;
    ivSquaresSum = squaresSum;
    ivTotalFrequency = total;
    ivValidValues = validValues;
    if (frequencies != nullptr) {
        short rc = set2(nullptr, frequencies, bucketValueSums, bucketSquaresSums);
        // On failure ivBasicStatsComplete is still 0 and mean and variance are still 0.0, although
        // the stored sums and counts have been assigned.
        if (rc < 0) {
            return rc;
        }
    }
    // Stored moments, where a file holds them, follow through setMoments.
    ivMoments = ZYRMoments::fromSums(ivValidValues, ivValuesSum, ivSquaresSum);
    computeMeanAndVariance();
    ivBasicStatsComplete = 1;
    // Buckets filled during the first pass are final now. With limits that wait for the mean and
    // standard deviation, a second pass is still due and ivComplete stays 0.
    if (ivFreqInFirstPass == 1) {
        ivComplete = 1;
        fixDynamicBuckets();
    }
    return 0;
}

// Representative value of external bucket i for restoring stored buckets.
double ZYRContinuousStatistics::representative(long i) const {
    long k = pivBucketLimits != nullptr ? pivBucketLimits->numberOfElements() : 0;
    if (k == 0) {
        // limitAt(i) is the upper limit of bucket i, so half a width less is its middle: 5 for the
        // bucket from 0 to 10. Bucket 0 works the same way, half a width below the lowest limit.
        return limitAt(i) - ivBucketWidth / 2;
    }
    const ZYRArray<double>& l = *pivBucketLimits;
    // A single limit has no neighbour to take a width from, so 0.5 to either side is used: 4.5 and
    // 5.5 for a limit of 5.
    if (k == 1) {
        return i == 0 ? l[0] - 0.5 : l[0] + 0.5;
    }
    // The open bucket borrows half the width of its neighbour. For limits 0, 10, 20 the buckets 0
    // to 3 give -5, 5, 15 and 25, each clear of a limit, where rounding could pick the wrong side.
    if (i == 0) {
        return l[0] - (l[1] - l[0]) / 2;
    }
    if (i < k) {
        return l[i - 1] + (l[i] - l[i - 1]) / 2;
    }
    // the top bucket, and any entry a longer frequency list holds beyond it
    return l[k - 1] + (l[k - 1] - l[k - 2]) / 2;
}

// Rebuilds the bucket storage from external frequencies, finding each position through the
// look-up. Limits, width, minimum and total must be set before the call. The sums lists, when
// given, run parallel to the frequencies and are read at the same index.
short ZYRContinuousStatistics::set2(const char* fieldName, const ZYRArray<long>* frequencies,
                                    const ZYRArray<double>* valueSums,
                                    const ZYRArray<double>* squareSums) {
    deleteBucketArrays();
    ivCachedSum = -1;
    bool hasList = pivBucketLimits != nullptr && pivBucketLimits->numberOfElements() > 0;
    // Two more than the regular buckets, for the one below the lowest and the one above the
    // highest limit.
    long capacity = ivNumberOfBuckets + 2;
    // Above 42 buckets without a limits list, a hash table maps bucket numbers to array positions.
    // The arrays then start small, since they need positions only for buckets in use.
    if (ivNumberOfBuckets > 42 && !hasList) {
        pivBucketIndex = new ZYRHashTable(2 * ivNumberOfBuckets, 0.6);
        capacity = 2;
        ivFirstBucketNumber = internalBucketNumber(ivMinimum, 1);
    }
    pivFrequencies = new ZYRArray<long>(0, capacity);
    if (valueSums != nullptr) {
        pivBucketValuesSums = new ZYRArray<double>(0.0, capacity);
    }
    if (squareSums != nullptr) {
        pivBucketSquaresSums = new ZYRArray<double>(0.0, capacity);
    }

    long sum = 0;
    char a[32];
    char b[32];
    long count = frequencies != nullptr ? frequencies->numberOfElements() : 0;
    for (long i = 0; i < count; ++i) {
        long f = frequencies->get(i);
        // The test for f > 0 comes first, so a negative count is never added and reaches its own
        // message below. A sum beyond LONG_MAX is detected by the built-in without signed overflow
        // taking place.
        if (f > 0 && __builtin_add_overflow(sum, f, &sum)) {
            delete pivFrequencies;
            delete pivBucketIndex;
            // Cleared after the delete so that later clean-up cannot free them a second time and
            // getFrequencies reports no buckets.
            pivFrequencies = nullptr;
            pivBucketIndex = nullptr;
            return reportRestoreError(fieldName, 2061, formatLong(LONG_MAX, a, sizeof a));
        }
        if (f < 0) {
            delete pivFrequencies;
            delete pivBucketIndex;
            pivFrequencies = nullptr;
            pivBucketIndex = nullptr;
            return reportRestoreError(fieldName, 2051, formatLong(f, a, sizeof a));
        }
        // A bucket that was not stored reads as 0, so empty entries need no position.
        if (f == 0) {
            continue;
        }
        long pos = internalBucketNumber(representative(i), 0);
        if (pivBucketIndex != nullptr) {
            pos = pivBucketIndex->convert(pos);
        }
        // The sign is tested only after the conversion: with a bucket index, negative bucket
        // numbers are normal, such as -1 for -4 in dynamic buckets of width 10. Without one, -1
        // means no bucket was found.
        if (pos >= 0) {
            pivFrequencies->replaceAtPosition(pos, f);
            if (pivBucketValuesSums != nullptr) {
                pivBucketValuesSums->replaceAtPosition(pos, valueSums->get(i));
            }
            if (pivBucketSquaresSums != nullptr) {
                pivBucketSquaresSums->replaceAtPosition(pos, squareSums->get(i));
            }
        }
    }
    if (sum > 0) {
        // A caller that knows no valid count leaves it at 0 and gets the sum of the buckets.
        if (ivValidValues == 0) {
            ivValidValues = sum;
        }
        // The total includes missing values and so may exceed the sum, but not fall below it:
        // buckets adding up to 10 with a total of 9 give message 2052 with both numbers.
        if (ivTotalFrequency < sum) {
            delete pivFrequencies;
            delete pivBucketIndex;
            pivFrequencies = nullptr;
            pivBucketIndex = nullptr;
            return reportRestoreError(fieldName, 2052, formatLong(sum, a, sizeof a),
                                      formatLong(ivTotalFrequency, b, sizeof b));
        }
    }
    return 0;
}

// A constructor has no return value, so the outcome goes to rc. The arguments are checked before
// any of them is stored, and the first failed check ends the construction with one specific
// message.
ZYRContinuousStatistics::ZYRContinuousStatistics(
    short& rc, double minimum, double maximum, double valuesSum,
    const ZYRArray<double>* bucketValueSums, double squaresSum,
    const ZYRArray<double>* bucketSquaresSums, double lowest, double highest,
    const ZYRArray<double>* limits, const ZYRArray<long>* frequencies, long total,
    const char* fieldName, long validValues, int complete) {
    applyFirstPassRule();
    char a[400];
    char b[400];
    if (total < 0) {
        rc = reportRestoreError(fieldName, 2051, formatLong(total, a, sizeof a));
        return;
    }
    // For complete statistics the frequencies decide and the passed valid count is ignored: 0, 2,
    // 3, 0 gives 5 even if 99 was passed. Negative counts and a sum above the total are left to
    // set2.
    if (complete != 0) {
        if (frequencies != nullptr) {
            validValues = 0;
            for (long i = 0; i < frequencies->numberOfElements(); ++i) {
                validValues += frequencies->get(i);
            }
        }
    } else if (validValues < 0) {
        rc = reportRestoreError(fieldName, 2168, formatLong(validValues, a, sizeof a));
        return;
    } else if (validValues > total) {
        rc = reportRestoreError(fieldName, 2169, formatLong(validValues, a, sizeof a),
                                formatLong(total, b, sizeof b));
        return;
    }
    bool hasList = limits != nullptr && limits->numberOfElements() > 0;
    // Equal limits are refused as well, because they would give buckets of width 0. With a limits
    // list this pair does not define the buckets and is not checked.
    if (!hasList && lowest >= highest) {
        rc = reportRestoreError(fieldName, 2103, formatReal(lowest, a, sizeof a),
                                formatReal(highest, b, sizeof b));
        return;
    }
    if (minimum > maximum) {
        rc = reportRestoreError(fieldName, 2053, formatReal(minimum, a, sizeof a),
                                formatReal(maximum, b, sizeof b));
        return;
    }
    ivMinimum = minimum;
    ivMaximum = maximum;
    ivLowestLimit = lowest;
    ivHighestLimit = highest;
    ivSquaresSum = squaresSum;
    ivValuesSum = valuesSum;
    ivTotalFrequency = total;
    ivValidValues = validValues;
    // Floored at 0 like everywhere else: rounding must not give a NaN
    // standard deviation.
    ivMoments = ZYRMoments::fromSums(ivValidValues, ivValuesSum, ivSquaresSum);
    computeMeanAndVariance();
    ivBasicStatsComplete = 1;
    rc = 0;
    // Basic values alone are a valid result; rc is 0, and ivComplete is not taken from the
    // argument.
    if (frequencies == nullptr) {
        applyFirstPassRule();
        return;
    }
    if (hasList) {
        // A copy of its own, so the caller keeps ownership of the list passed in. Three limits
        // enclose two regular buckets.
        pivBucketLimits = new ZYRArray<double>(*limits);
        ivNumberOfBuckets = limits->numberOfElements() - 1;
    } else {
        // The list includes the two outer buckets: four frequencies mean two regular buckets, each
        // 5 wide between 0 and 10.
        ivNumberOfBuckets = frequencies->numberOfElements() - 2;
        if (ivNumberOfBuckets <= 0) {
            // Too few frequencies for even one regular bucket: the basic
            // values stand, without buckets.
            ivNumberOfBuckets = 10;
            applyFirstPassRule();
            return;
        }
    }
    // A list with a single limit has no regular bucket, hence the guard against dividing by 0. The
    // width must be known before set2, whose representative values are computed from it.
    ivBucketWidth =
        ivNumberOfBuckets > 0 ? spanOver(ivLowestLimit, ivHighestLimit, ivNumberOfBuckets) : 0.0;
    applyFirstPassRule();
    rc = set2(fieldName, frequencies, bucketValueSums, bucketSquaresSums);
    // Marked complete only once the buckets are really in place.
    if (rc >= 0) {
        ivComplete = complete;
    }
}
