// ZYRContinuousStatistics: statistics of one numeric field treated as
// continuous: counts of values offered and valid, minimum, maximum, sum and
// sum of squares (hence mean and variance), and a histogram whose buckets each
// carry a frequency, the sum of their values and the sum of their squares.
//
// Buckets are configured by explicit limits, by a number of equal buckets
// between two limits, or by a width, in the field's own unit or relative to
// the data (standard deviations, fractions of the range, optionally rounded
// to "nice" widths). Absolute configurations collect their buckets in the
// first pass; relative ones become absolute limits once the first pass has
// produced mean, variance and extremes, and collect in a second pass.
//
// External bucket numbers run from 0 (below the lowest limit) through 1 .. n
// (the regular buckets) to n + 1 (at or above the highest limit); a value
// equal to a limit belongs to the bucket above it. Up to 42 equal buckets and
// every limits list use direct arrays; more buckets and dynamic buckets
// (aligned to multiples of the width, only those that occur) go through a
// bucket index that maps internal bucket numbers to array positions.
//
// The mean is the sum over the count. The variance comes from the sums where
// they hold it, and otherwise from moments kept beside them (ZYRMoments):
// values far from zero compared to their spread cancel the sums' digits but
// not the moments'. The sums stay what they are (stored and read by
// others); statistics rebuilt from stored sums alone take their moments
// from the sums.
//
// Counts are 64-bit; their text forms are decimal.
#ifndef ZYR_KERNEL_STATS_ZYRCONTINUOUSSTATISTICS_H
#define ZYR_KERNEL_STATS_ZYRCONTINUOUSSTATISTICS_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRFieldTypes.h"
#include "kernel/fields/ZYRHashTable.h"
#include "kernel/stats/ZYRMoments.h"

#include <ostream>

class ZYRContinuousStatistics {
public:
    // The most buckets a configuration may name or give (a width over the
    // data's range); a nice rounding may make half again as many, and two.
    static constexpr long cvMaxBuckets = 1000000;
    static constexpr long cvMaxHeldBuckets = cvMaxBuckets + cvMaxBuckets / 2 + 2;

    // (high - low) / n, also where high - low leaves the double range.
    static double spanOver(double low, double high, double n);
    // The highest limit of default buckets: above the maximum by a margin
    // that follows the range (one unit in the last place at least), so that
    // values far from zero keep their spread over the buckets.
    static double upperEnd(double minimum, double maximum);

    ZYRContinuousStatistics();
    ZYRContinuousStatistics(const ZYRArray<double>* limits, ZYR_WidthUnit unit);
    ZYRContinuousStatistics(long n, double width, double lowest, double highest,
                            ZYR_WidthUnit unit);
    // From stored values (a result file, an exchange buffer); see the merge
    // and restore source for the checks. rc is 0 or the reported code.
    ZYRContinuousStatistics(short& rc, double minimum, double maximum, double valuesSum,
                            const ZYRArray<double>* bucketValueSums, double squaresSum,
                            const ZYRArray<double>* bucketSquaresSums, double lowest,
                            double highest, const ZYRArray<double>* limits,
                            const ZYRArray<long>* frequencies, long total, const char* fieldName,
                            long validValues, int complete);
    ZYRContinuousStatistics(const ZYRContinuousStatistics& other);
    ZYRContinuousStatistics& operator=(const ZYRContinuousStatistics& other);
    ~ZYRContinuousStatistics();

    // Configuration. Each ends with the first-pass flag rule; the update
    // operations also drop buckets collected under the old configuration.
    short init(const ZYRArray<double>* limits, ZYR_WidthUnit unit);
    short init(long n, double width, double lowest, double highest, ZYR_WidthUnit unit);
    short updateBucketLimits(const ZYRArray<double>* limits);
    short updateNumberOfHistoBuckets(long n);
    short updateBucketWidth(double width);
    // low >= high reports 2103 and changes nothing.
    short updateLimits(double low, double high);
    void makeAbsoluteLimits();
    void makeNiceBuckets();
    void reset();
    void resetAll();
    void cleanup();
    int freqInFirstPass() const;
    // Stores a first-pass flag that travelled with stored statistics: what
    // the configuration implies may have changed since (relative buckets made
    // absolute imply 1, though they are collected in the second pass).
    void setFreqInFirstPass(int flag) { ivFreqInFirstPass = flag != 0 ? 1 : 0; }

    // Passes: update per record of the first pass, then complete; for a
    // relative configuration update2 per record of a second pass, then
    // complete2, which answers 0 once when the configuration changed after
    // buckets were stored (the caller then repeats the pass).
    short update(double value, int valid, long weight);
    short updateRemove(double value, int valid);
    short update2(double value, int valid, long weight, double squares);
    short complete();
    short complete2();
    void updateBucketStats(double value, long weight, double squares);

    // Merge of another task's statistics (first pass: secondPass 0) and
    // restore from stored values. The two texts of mergeWith are not used.
    short mergeWith(const ZYRContinuousStatistics& other, int secondPass, const char*, const char*);
    short set(const char* fieldName, long total, long validValues, double minimum, double maximum,
              double valuesSum, double squaresSum, const ZYRArray<long>* frequencies,
              const ZYRArray<double>* bucketValueSums, const ZYRArray<double>* bucketSquaresSums);
    short set2(const char* fieldName, const ZYRArray<long>* frequencies,
               const ZYRArray<double>* bucketValueSums, const ZYRArray<double>* bucketSquaresSums);

    // Bucket look-up.
    long internalBucketNumber(double value, int dynamic) const;
    long findBucketNumber(double value, long low, long high) const;
    int getHistoBucket(double value, long& bucket) const;
    long getIndexOfBucketNumber(long bucket) const;
    long getBucketIndex(double value) const;
    long createBucketIndex(double value);

    // Entries of external buckets; 0 for a missing array or entry.
    long getFrequency(long bucket) const;
    double getValuesSum(long bucket) const;
    double getSquaresSum(long bucket) const;
    long getFrequency(double value) const;
    // Limits of external bucket 0 .. n + 1: 1, else 0 with the outputs
    // untouched (a null text).
    int getBucketLimits(long bucket, double& low, double& high) const;
    int getBucketLimitsAsString(long bucket, char*& text) const;

    long getSumOfFrequencies(int recompute) const;
    double getMean() const;
    double getVariance() const;
    // The moments behind mean and variance; setting them (from stored
    // moments) recomputes both when the basic statistics are complete.
    const ZYRMoments& getMoments() const { return ivMoments; }
    void setMoments(const ZYRMoments& moments);

    int isComplete() const { return ivComplete; }
    int isBasicStatisticsComplete() const { return ivBasicStatsComplete; }
    int isFreqInFirstPass() const { return ivFreqInFirstPass; }
    int getLimitsChanged() const { return ivLimitsChanged; }
    double getMinimum() const { return ivMinimum; }
    double getMaximum() const { return ivMaximum; }
    double getValuesSum() const { return ivValuesSum; }
    double getSquaresSum() const { return ivSquaresSum; }
    double getLowestLimit() const { return ivLowestLimit; }
    double getHighestLimit() const { return ivHighestLimit; }
    double getBucketWidth() const { return ivBucketWidth; }
    long getNumberOfBuckets() const { return ivNumberOfBuckets; }
    long getFirstBucketNumber() const { return ivFirstBucketNumber; }
    ZYR_WidthUnit getWidthUnit() const { return ivWidthUnit; }
    long getTotalFrequency() const { return ivTotalFrequency; }
    long getSecondPassFrequency() const { return ivSecondPassFrequency; }
    long getValidValues() const { return ivValidValues; }
    const ZYRArray<double>* getBucketLimitsList() const { return pivBucketLimits; }
    const ZYRArray<long>* getFrequencies() const { return pivFrequencies; }
    const ZYRArray<double>* getBucketValuesSums() const { return pivBucketValuesSums; }
    const ZYRArray<double>* getBucketSquaresSums() const { return pivBucketSquaresSums; }
    const ZYRHashTable* getBucketIndexTable() const { return pivBucketIndex; }
    // 0, or the count of buckets above the bound that the configuration
    // gave; nothing is collected for them, and the run must refuse them.
    long getRefusedBucketCount() const { return ivRefusedBuckets; }
    // The width as configured (before it was scaled to the data), 0 when
    // the buckets were named by their number.
    double getGivenWidth() const { return ivGivenWidth; }

private:
    void applyFirstPassRule() { ivFreqInFirstPass = freqInFirstPass(); }
    void dropBucketArrays();
    void deleteBucketArrays();
    void copyFrom(const ZYRContinuousStatistics& other);
    // Buckets of a width when lowest < highest (rule case 4).
    void bucketsFromWidth();
    // Mean and variance from the sums, the moments and the valid count.
    void computeMeanAndVariance();
    double squaredDeviations() const;
    // Fixes the dynamic buckets from the extremes once they are known.
    void fixDynamicBuckets();
    void niceRounding();
    // Lowest limit plus i widths, also where the product alone would
    // overflow.
    double limitAt(long i) const;
    // Notes a count above the bound and leaves one bucket; returns -2.
    short refuseBuckets(double count);
    void mergeBuckets(const ZYRContinuousStatistics& other);
    double representative(long bucket) const;
    long bucketPosition(long internal) const;
    short reportRestoreError(const char* fieldName, long number, const char* insert1,
                             const char* insert2 = nullptr);

    int ivComplete = 0;
    ZYRHashTable* pivBucketIndex = nullptr;
    ZYRArray<long>* pivFrequencies = nullptr;
    double ivMaximum = 0.0;
    double ivMinimum = 0.0;
    double ivMean = 0.0;
    int ivFreqInFirstPass = 0;
    int ivBasicStatsComplete = 0;
    int ivLimitsChanged = 0;
    long ivFirstBucketNumber = 1;
    double ivLowestLimit = 0.0;
    double ivHighestLimit = 0.0;
    double ivValuesSum = 0.0;
    ZYRArray<double>* pivBucketValuesSums = nullptr;
    double ivSquaresSum = 0.0;
    ZYRArray<double>* pivBucketSquaresSums = nullptr;
    double ivVariance = 0.0;
    double ivBucketWidth = 0.0;
    long ivNumberOfBuckets = 10;
    ZYRArray<double>* pivBucketLimits = nullptr;
    ZYR_WidthUnit ivWidthUnit = ZYR_WidthUnit(0);
    long ivTotalFrequency = 0;
    long ivSecondPassFrequency = 0;
    // Whether each pass's counts are merged from several tasks: a merged
    // first pass is compared with a local second one by no check.
    bool ivFirstPassMerged = false;
    bool ivSecondPassMerged = false;
    mutable long ivCachedSum = -1;
    long ivValidValues = 0;
    ZYRMoments ivMoments;
    long ivRefusedBuckets = 0;
    double ivGivenWidth = 0.0;
};

std::ostream& operator<<(std::ostream& os, const ZYRContinuousStatistics& stats);

#endif
