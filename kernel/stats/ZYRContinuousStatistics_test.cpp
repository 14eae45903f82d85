// Continuous statistics: bucket configuration and look-up, the first and
// second pass with relative and nice limits, merging between tasks and
// restoring from stored values.
//
// Basic values of the fixtures (mean, sample variance) were computed with
// Python's statistics module.
#include "kernel/stats/ZYRContinuousStatistics.h"

#include "tests/kernel/fields_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace {

// The second constructor argument is a starting capacity, not a size: {0, 10, 20} yields three
// elements. Longer lists make the array grow on the way.
ZYRArray<double> doubles(std::initializer_list<double> values) {
    ZYRArray<double> a(0.0, 2);
    for (double v : values) {
        a.addAsLast(v);
    }
    return a;
}

// An empty list is allowed and gives an array without elements, which the test with too few
// frequencies relies on.
ZYRArray<long> longs(std::initializer_list<long> values) {
    ZYRArray<long> a(0, 2);
    for (long v : values) {
        a.addAsLast(v);
    }
    return a;
}

// Frequencies of external buckets 0 .. n + 1.
std::vector<long> frequencies(const ZYRContinuousStatistics& s) {
    std::vector<long> out;
    for (long i = 0; i <= s.getNumberOfBuckets() + 1; ++i) {
        // The index has to be a long: getFrequency also takes a double, which is a value to look
        // up and not a bucket number. Literals in the tests carry an L for that reason.
        out.push_back(s.getFrequency(i));
    }
    return out;
}

// A first pass over the values, then second passes while complete2 asks.
void runPasses(ZYRContinuousStatistics& s, const std::vector<double>& values) {
    // The second argument of update tells whether the value is valid, the third is its weight.
    for (double v : values) {
        s.update(v, 1, 1);
    }
    s.complete();
    // With absolute limits the buckets were filled during the first pass, and a second one would
    // be superfluous.
    if (s.isComplete()) {
        return;
    }
    // At least one second pass runs before complete2 is asked; a result of 0 means the values must
    // be read once more.
    do {
        for (double v : values) {
            s.update2(v, 1, 1, 0.0);
        }
    } while (s.complete2() == 0);
}

// Comparing the printed form checks many properties of two objects in one step.
std::string text(const ZYRContinuousStatistics& s) {
    std::ostringstream os;
    os << s;
    return os.str();
}

} // namespace

// Each row gives the constructor arguments first and then the configuration expected from them. A
// missing count or width is derived from the other: 50 over 5 buckets gives width 10, while 45
// over width 10 needs 5 buckets and moves the highest limit to 50.
TEST(ZYRContinuousStatistics, ConfigurationRules) {
    struct Case {
        long n;
        double width, lowest, highest;
        ZYR_WidthUnit unit;
        long nOut;
        double widthOut, lowestOut, highestOut;
        // Is 1 where values can be put into buckets as they arrive, and 0 where the limits depend
        // on a mean and standard deviation still unknown, or where neither count, width nor usable
        // limits were given.
        int firstPass;
    } cases[] = {
        {5, 0, 0, 50, ZYR_WU_ABSOLUTE, 5, 10, 0, 50, 1},
        {0, 10, 0, 45, ZYR_WU_ABSOLUTE, 5, 10, 0, 50, 1}, // highest rounded up to a bucket
        {0, 10, 0, 0, ZYR_WU_ABSOLUTE, 0, 10, 0, 0, 1},   // dynamic buckets
        {4, 3, 0, 50, ZYR_WU_ABSOLUTE, 4, 3, 0, 50, 1},   // both given: kept as passed
        {10, 0, -2, 2, ZYR_WU_NICE_STAND_DEV, 10, 0, -2, 2, 0},
        {0, 0, 7, 3, ZYR_WU_ABSOLUTE, 10, 0, 0, 0, 0}, // lowest above highest: both 0
        {0, 0.5, 0, 0, ZYR_WU_STAND_DEV, 0, 0.5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ZYRContinuousStatistics s(c.n, c.width, c.lowest, c.highest, c.unit);
        EXPECT_EQ(s.getNumberOfBuckets(), c.nOut) << c.n << " " << c.width;
        EXPECT_DOUBLE_EQ(s.getBucketWidth(), c.widthOut);
        EXPECT_DOUBLE_EQ(s.getLowestLimit(), c.lowestOut);
        EXPECT_DOUBLE_EQ(s.getHighestLimit(), c.highestOut);
        EXPECT_EQ(s.isFreqInFirstPass(), c.firstPass);
    }
    // Three limits enclose two regular buckets, and the ends of the list become the lowest and
    // highest limit.
    ZYRArray<double> limits = doubles({0, 10, 20});
    ZYRContinuousStatistics byList(&limits, ZYR_WU_ABSOLUTE);
    EXPECT_EQ(byList.getNumberOfBuckets(), 2);
    EXPECT_EQ(byList.getLowestLimit(), 0);
    EXPECT_EQ(byList.getHighestLimit(), 20);
    EXPECT_EQ(byList.isFreqInFirstPass(), 1);
    // The same numbers now count standard deviations, so the buckets have to wait for the second
    // pass.
    ZYRContinuousStatistics relativeList(&limits, ZYR_WU_STAND_DEV);
    EXPECT_EQ(relativeList.isFreqInFirstPass(), 0);
}

// Buckets include their lower limit and exclude the upper one, for lists and equal widths alike:
// 10 is in bucket 2, and the highest limit itself, 20 or 50, already counts as above.
TEST(ZYRContinuousStatistics, LimitsBelongToTheBucketAbove) {
    ZYRArray<double> limits = doubles({0, 10, 20});
    ZYRContinuousStatistics list(&limits, ZYR_WU_ABSOLUTE);
    ZYRContinuousStatistics equal(5, 10, 0, 50, ZYR_WU_ABSOLUTE);
    struct Case {
        const ZYRContinuousStatistics* s;
        double value;
        long bucket;
    } cases[] = {{&list, -0.5, 0}, {&list, 0, 1},   {&list, 9.99, 1}, {&list, 10, 2},
                 {&list, 20, 3},   {&list, 1e9, 3}, {&equal, -1, 0},  {&equal, 0, 1},
                 {&equal, 10, 2},  {&equal, 49, 5}, {&equal, 50, 6},  {&equal, 51, 6}};
    for (const Case& c : cases) {
        // A number no case expects, so a look-up that leaves the output alone would fail the
        // check.
        long bucket = -9;
        c.s->getHistoBucket(c.value, bucket);
        EXPECT_EQ(bucket, c.bucket) << c.value;
    }
    // One limit makes just two buckets, 0 below it and 1 from the limit upwards.
    ZYRArray<double> one = doubles({5});
    ZYRContinuousStatistics single(&one, ZYR_WU_ABSOLUTE);
    EXPECT_EQ(single.internalBucketNumber(4.9, 0), 0);
    EXPECT_EQ(single.internalBucketNumber(5, 0), 1);
}

// Without limits the bucket number is the quotient of value and width rounded down, not towards
// zero: 27 gives 2, -4 gives -1 and -10.5 gives -2.
TEST(ZYRContinuousStatistics, DynamicBucketsInTheFirstPass) {
    ZYRContinuousStatistics s(0, 10, 0, 0, ZYR_WU_ABSOLUTE);
    EXPECT_EQ(s.internalBucketNumber(3, 0), 0);
    EXPECT_EQ(s.internalBucketNumber(27, 0), 2);
    EXPECT_EQ(s.internalBucketNumber(-4, 0), -1);
    EXPECT_EQ(s.internalBucketNumber(-10, 0), -1); // a whole quotient below 0
    EXPECT_EQ(s.internalBucketNumber(-10.5, 0), -2);
    runPasses(s, {3, 27, -4});
    EXPECT_EQ(s.isComplete(), 1);
    // The minimum -4 lies in internal bucket -1, which becomes external bucket 1. The limits
    // follow from the buckets in use: -1 to 2 span -10 to 30, four buckets with [10, 20) empty.
    EXPECT_EQ(s.getFirstBucketNumber(), -1);
    EXPECT_EQ(s.getLowestLimit(), -10);
    EXPECT_EQ(s.getNumberOfBuckets(), 4);
    EXPECT_EQ(s.getHighestLimit(), 30);
    EXPECT_EQ(frequencies(s), std::vector<long>({0, 1, 1, 0, 1, 0}));
    EXPECT_EQ(s.getValuesSum(2L), 3);
    EXPECT_EQ(s.getFrequency(3L), 0);
    // Only four buckets, yet the index is used: their numbers may be negative and are not known in
    // advance.
    EXPECT_NE(s.getBucketIndexTable(), nullptr);
}

// The invalid value 99 raises the total but not the valid count or the mean. One value has no
// spread, so the variance is 0 and not a division by n - 1 = 0.
TEST(ZYRContinuousStatistics, OneValidValue) {
    ZYRContinuousStatistics s(5, 0, 0, 50, ZYR_WU_ABSOLUTE);
    s.update(7.5, 1, 1);
    s.update(99, 0, 1);
    s.update(1, 1, 0); // weight below 1: nothing
    s.complete();
    EXPECT_EQ(s.getTotalFrequency(), 2);
    EXPECT_EQ(s.getValidValues(), 1);
    EXPECT_EQ(s.getMean(), 7.5);
    EXPECT_EQ(s.getVariance(), 0);
}

TEST(ZYRContinuousStatistics, StandardDeviationUnitInTheSecondPass) {
    ZYRContinuousStatistics s(0, 0.5, 0, 0, ZYR_WU_STAND_DEV);
    std::vector<double> values = {4, 15, 11, 11, 9};
    // Seventeen values with sum 170 and mean 10. The squared deviations 36 + 25 + 1 + 1 + 1 make
    // 64, and 64 / 16 gives variance 4 and standard deviation 2.
    values.insert(values.end(), 12, 10.0);
    runPasses(s, values);
    EXPECT_EQ(s.getMean(), 10);
    EXPECT_EQ(s.getVariance(), 4);
    // Half a standard deviation of 2. The limits then enclose the data from 4 to 15; the highest
    // is 16 because 15 itself needs a bucket above its lower limit.
    EXPECT_EQ(s.getBucketWidth(), 1);
    EXPECT_EQ(s.getLowestLimit(), 4);
    EXPECT_EQ(s.getHighestLimit(), 16);
    EXPECT_EQ(s.getNumberOfBuckets(), 12);
    // Once the limits are computed they are plain values, so the unit changes too; converting them
    // a second time would distort them.
    EXPECT_EQ(s.getWidthUnit(), ZYR_WU_ABSOLUTE);
    EXPECT_EQ(frequencies(s), std::vector<long>({0, 1, 0, 0, 0, 0, 1, 12, 2, 0, 0, 0, 1, 0}));
    EXPECT_EQ(s.getSumOfFrequencies(1), 17);
}

TEST(ZYRContinuousStatistics, NiceLimits) {
    // nice-absolute keeps its given limits: 0 .. 97 in 10 buckets becomes 0 .. 100
    ZYRContinuousStatistics s(10, 0, 0, 97, ZYR_WU_NICE_ABSOLUTE);
    runPasses(s, {30, 40, 60});
    // 97 over 10 buckets is 9.7, which rounds to the nice width 10.
    EXPECT_EQ(s.getBucketWidth(), 10);
    EXPECT_EQ(s.getLowestLimit(), 0);
    EXPECT_EQ(s.getHighestLimit(), 100);
    EXPECT_EQ(s.getNumberOfBuckets(), 10);
    // The three values lie exactly on limits and count in the buckets that begin there: 4, 5 and
    // 7.
    EXPECT_EQ(frequencies(s), std::vector<long>({0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0}));

    // a width of 0.3 rounds to 0.25
    ZYRContinuousStatistics r(10, 0.3, 0, 3, ZYR_WU_NICE_ABSOLUTE);
    r.update(1, 1, 1);
    r.update(2, 1, 1);
    r.complete();
    // Called directly, without a second pass. The count follows the new width: 3 / 0.25 gives 12
    // buckets instead of 10.
    r.makeNiceBuckets();
    EXPECT_DOUBLE_EQ(r.getBucketWidth(), 0.25);
    EXPECT_EQ(r.getNumberOfBuckets(), 12);
    EXPECT_DOUBLE_EQ(r.getHighestLimit(), 3);
    EXPECT_EQ(r.getWidthUnit(), ZYR_WU_NICE_ABSOLUTE);

    // nice-stand-dev clips to the data before rounding: -2 .. 2 standard
    // deviations around 30, 40, 60 (sd 15.2753) clipped to 30 .. 60
    ZYRContinuousStatistics c(10, 0, -2, 2, ZYR_WU_NICE_STAND_DEV);
    runPasses(c, {30, 40, 60});
    // 30 to 60 over 10 buckets would be 3 wide; the nice width is 2.5, and 30 / 2.5 gives 12
    // buckets.
    EXPECT_EQ(c.getBucketWidth(), 2.5);
    EXPECT_EQ(c.getLowestLimit(), 30);
    EXPECT_EQ(c.getHighestLimit(), 60);
    EXPECT_EQ(c.getNumberOfBuckets(), 12);
}

TEST(ZYRContinuousStatistics, RelativeLimitsList) {
    ZYRArray<double> limits = doubles({-1, 0, 1});
    ZYRContinuousStatistics s(&limits, ZYR_WU_STAND_DEV);
    std::vector<double> values = {4, 15, 11, 11, 9};
    values.insert(values.end(), 12, 10.0);
    runPasses(s, values);
    ASSERT_NE(s.getBucketLimitsList(), nullptr);
    // Mean 10 and standard deviation 2 turn -1, 0, 1 into 8, 10, 12. Both 11s join the twelve 10s
    // in the bucket from 10 to 12, hence 14.
    EXPECT_EQ(s.getBucketLimitsList()->get(0), 8);
    EXPECT_EQ(s.getBucketLimitsList()->get(2), 12);
    EXPECT_EQ(frequencies(s), std::vector<long>({1, 1, 14, 1}));
}

TEST(ZYRContinuousStatistics, UpdateLimits) {
    ZYRTestMessages log;
    ZYRContinuousStatistics s(5, 0, 0, 50, ZYR_WU_ABSOLUTE);
    s.update(12, 1, 1);
    // Equal limits are refused with a message, and the checks that follow show that limits and
    // counts survive the refusal.
    EXPECT_EQ(s.updateLimits(5, 5), -2);
    EXPECT_EQ(log.lastNumber(), 2103);
    EXPECT_EQ(log.lastInserts().at(0), "5.000000");
    EXPECT_EQ(s.getLowestLimit(), 0);
    EXPECT_EQ(s.getFrequency(2L), 1);
    EXPECT_EQ(s.updateLimits(0, 50), 0); // the current limits: buckets kept
    EXPECT_EQ(s.getFrequency(2L), 1);
    EXPECT_EQ(s.updateLimits(0, 100), 0);
    EXPECT_EQ(s.getHighestLimit(), 100);
    EXPECT_EQ(s.getBucketWidth(), 10); // width and count both given: kept as they are
    // Really new limits discard the counts, since a stored frequency cannot be divided among
    // different buckets.
    EXPECT_EQ(s.getFrequency(2L), 0);
    EXPECT_EQ(s.getLimitsChanged(), 1);
}

// The bucket count changes between reading the values and complete2, so the counts collected so
// far do not fit. complete2 returns 0 to request another pass.
TEST(ZYRContinuousStatistics, ConfigurationChangeRepeatsTheSecondPass) {
    ZYRContinuousStatistics s(4, 0, -2, 2, ZYR_WU_STAND_DEV);
    std::vector<double> values = {1, 2, 3, 4, 5};
    for (double v : values) {
        s.update(v, 1, 1);
    }
    s.complete();
    for (double v : values) {
        s.update2(v, 1, 1, 0.0);
    }
    s.updateNumberOfHistoBuckets(8);
    EXPECT_EQ(s.complete2(), 0);
    for (double v : values) {
        s.update2(v, 1, 1, 0.0);
    }
    EXPECT_EQ(s.complete2(), 1);
    EXPECT_EQ(s.getNumberOfBuckets(), 8);
    // Five, not ten: the counts of the abandoned pass do not linger in the repeated one.
    EXPECT_EQ(s.getSumOfFrequencies(1), 5);
}

// The second pass delivers one value where the first had three. That is reported with both counts,
// but complete2 still returns 1, so a loop like the one in runPasses ends.
TEST(ZYRContinuousStatistics, SecondPassWithOtherCount) {
    ZYRTestMessages log(1);
    ZYRContinuousStatistics s(2, 0, -1, 1, ZYR_WU_STAND_DEV);
    for (double v : {1.0, 2.0, 3.0}) {
        s.update(v, 1, 1);
    }
    s.complete();
    s.update2(1, 1, 1, 0.0);
    EXPECT_EQ(s.complete2(), 1);
    EXPECT_EQ(log.lastNumber(), 2067);
    EXPECT_EQ(log.lastInserts().at(0), "3");
    EXPECT_EQ(log.lastInserts().at(1), "1");
    EXPECT_EQ(s.getTotalFrequency(), 3);
    // Set to the first-pass total although only one value arrived.
    EXPECT_EQ(s.getSecondPassFrequency(), 3);
}

TEST(ZYRContinuousStatistics, BucketLimitQueries) {
    ZYRContinuousStatistics s(5, 0, 0, 50, ZYR_WU_ABSOLUTE);
    runPasses(s, {-7, 12, 61});
    // Marker values: the refused queries for 7 and -1 must leave both outputs as they were. Valid
    // buckets here are 0 to 6.
    double low = 1234;
    double high = 5678;
    EXPECT_EQ(s.getBucketLimits(7, low, high), 0);
    EXPECT_EQ(s.getBucketLimits(-1, low, high), 0);
    EXPECT_EQ(low, 1234);
    EXPECT_EQ(high, 5678);
    EXPECT_EQ(s.getBucketLimits(0, low, high), 1);
    // The outer buckets are closed by the data, at the minimum -7 below and the maximum 61 above.
    EXPECT_EQ(low, -7);
    EXPECT_EQ(high, 0);
    EXPECT_EQ(s.getBucketLimits(6, low, high), 1);
    EXPECT_EQ(low, 50);
    EXPECT_EQ(high, 61);
    // Not null on purpose, so the check proves that the failed call sets the pointer to null. It
    // is never dereferenced.
    char* t = reinterpret_cast<char*>(1);
    EXPECT_EQ(s.getBucketLimitsAsString(-1, t), 0);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(s.getBucketLimitsAsString(2, t), 1);
    EXPECT_STREQ(t, "[10.000000, 20.000000)");
    // The text is allocated with new[] and belongs to the caller.
    delete[] t;
}

// Covers both sides of the boundary: 42 buckets still use direct arrays, 50 use the index. The
// counts read through the index must include the outer bucket 51, where 77 goes.
TEST(ZYRContinuousStatistics, ManyBucketsUseTheBucketIndex) {
    ZYRContinuousStatistics many(50, 0, 0, 50, ZYR_WU_ABSOLUTE);
    ZYRContinuousStatistics few(42, 0, 0, 42, ZYR_WU_ABSOLUTE);
    runPasses(many, {0.5, 10.5, 10.7, 49.5, 77});
    runPasses(few, {0.5});
    EXPECT_NE(many.getBucketIndexTable(), nullptr);
    EXPECT_EQ(few.getBucketIndexTable(), nullptr);
    EXPECT_EQ(many.getFrequency(1L), 1);
    EXPECT_EQ(many.getFrequency(11L), 2);
    EXPECT_EQ(many.getFrequency(50L), 1);
    EXPECT_EQ(many.getFrequency(51L), 1);
    EXPECT_EQ(many.getFrequency(2L), 0);
    // A double argument looks up the bucket of a value: 10.9 shares bucket 11 with 10.5 and 10.7.
    EXPECT_EQ(many.getFrequency(10.9), 2);
    EXPECT_EQ(many.getFrequency(30.0), 0);
}

TEST(ZYRContinuousStatistics, ExtremeQuotientsAreClamped) {
    ZYRTestMessages log;
    // 1e10 divided by 1e-300 exceeds the range of a double, so the quotient cannot be cast to an
    // integer. The number is limited to the 32-bit range instead, with a message for either
    // direction.
    ZYRContinuousStatistics s(0, 1e-300, 0, 0, ZYR_WU_ABSOLUTE);
    EXPECT_EQ(s.internalBucketNumber(1e10, 0), 2147483647L);
    EXPECT_EQ(log.lastNumber(), 2127);
    EXPECT_EQ(s.internalBucketNumber(-1e10, 0), -2147483648L);
    EXPECT_EQ(log.lastNumber(), 2126);
    s.update(1e10, 1, 1);
    s.update(-1e10, 1, 1);
    EXPECT_EQ(s.getSumOfFrequencies(1), 2); // stored in the extreme buckets
}

TEST(ZYRContinuousStatistics, BucketsOutsideAnInconsistentConfiguration) {
    // Width and limits that disagree: positions beyond the arrays grow them.
    ZYRContinuousStatistics s(3, 10, 0, 100, ZYR_WU_ABSOLUTE);
    // Three buckets need positions 0 to 4, but width 10 puts 95 in bucket 10. The value must be
    // kept there, not dropped or written outside the array.
    s.update(95, 1, 1);
    s.update(-5, 1, 1);
    EXPECT_EQ(s.getFrequency(10L), 1);
    EXPECT_EQ(s.getFrequency(0L), 1);
    EXPECT_EQ(s.getSumOfFrequencies(1), 2);
    // Neither width nor limits: the look-up has no bucket (-1), and the
    // store counts the value in bucket 0.
    ZYRContinuousStatistics t(5, 0, 0, 0, ZYR_WU_ABSOLUTE);
    EXPECT_EQ(t.internalBucketNumber(3, 0), -1);
    t.updateBucketStats(3, 1, 0.0);
    EXPECT_EQ(t.getFrequency(0L), 1);
}

// The other side reaches two buckets lower and three higher. The counts for 5, 15 and 45 move from
// buckets 1, 2 and 5 to 3, 4 and 7, while -15 and 75 take buckets 1 and 10.
TEST(ZYRContinuousStatistics, MergeAlignsFirstPassLimits) {
    ZYRContinuousStatistics self(0, 10, 0, 50, ZYR_WU_ABSOLUTE);
    ZYRContinuousStatistics other(0, 10, -20, 80, ZYR_WU_ABSOLUTE);
    runPasses(self, {5, 15, 45});
    runPasses(other, {-15, 75});
    EXPECT_EQ(self.mergeWith(other, 0, nullptr, nullptr), 0);
    EXPECT_EQ(self.getLowestLimit(), -20);
    EXPECT_EQ(self.getHighestLimit(), 80);
    EXPECT_EQ(self.getNumberOfBuckets(), 10);
    EXPECT_EQ(frequencies(self), std::vector<long>({0, 1, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(self.getMean(), 25);
    // The deviations 20, 10, 20, 40 and 50 have squares adding up to 5000, divided by 4.
    EXPECT_EQ(self.getVariance(), 1250);

    // The same five values in a single object with the wide limits from the start must print the
    // same, so the merge leaves no trace in the output.
    ZYRContinuousStatistics direct(0, 10, -20, 80, ZYR_WU_ABSOLUTE);
    runPasses(direct, {5, 15, 45, -15, 75});
    EXPECT_EQ(text(self), text(direct));
}

TEST(ZYRContinuousStatistics, MergeBetweenDirectArraysAndBucketIndex) {
    // 50 buckets use the bucket index; the same configuration with a list of
    // 51 limits uses direct arrays.
    ZYRArray<double> limits(0.0, 51);
    // Runs to 50 inclusive: 51 limits for 50 buckets.
    for (int i = 0; i <= 50; ++i) {
        limits.addAsLast(i);
    }
    ZYRContinuousStatistics indexed(50, 0, 0, 50, ZYR_WU_ABSOLUTE);
    ZYRContinuousStatistics direct(&limits, ZYR_WU_ABSOLUTE);
    runPasses(indexed, {0.5, 3.5, 3.25});
    runPasses(direct, {3.5, 49.5, 60});
    // The copy is merged in place of the original, so that the merge in the other direction still
    // finds the unmerged indexed side. Merging into the original first would count its partner's
    // values twice.
    ZYRContinuousStatistics a(indexed);
    a.mergeWith(direct, 0, nullptr, nullptr);
    direct.mergeWith(indexed, 0, nullptr, nullptr);
    for (ZYRContinuousStatistics* s : {&a, &direct}) {
        EXPECT_EQ(s->getValidValues(), 6);
        EXPECT_EQ(s->getFrequency(1L), 1);
        // 3.5 occurs on both sides and 3.25 on one; all three belong to the bucket from 3 to 4,
        // whichever storage receives them.
        EXPECT_EQ(s->getFrequency(4L), 3);
        EXPECT_EQ(s->getFrequency(50L), 1);
        EXPECT_EQ(s->getFrequency(51L), 1);
        EXPECT_EQ(s->getSumOfFrequencies(1), 6);
    }
}

// The side without valid values is tried as argument and as receiver. Either way the total is 2 +
// 3 = 5 and the buckets equal those of the full side; copies keep both originals unchanged for the
// second direction.
TEST(ZYRContinuousStatistics, MergeWithASideWithoutValidValues) {
    ZYRContinuousStatistics full(5, 0, 0, 50, ZYR_WU_ABSOLUTE);
    runPasses(full, {5, 15});
    ZYRContinuousStatistics empty(5, 0, 0, 50, ZYR_WU_ABSOLUTE);
    empty.update(0, 0, 3); // three missing values
    empty.complete();

    ZYRContinuousStatistics a(full);
    a.mergeWith(empty, 0, nullptr, nullptr);
    EXPECT_EQ(a.getTotalFrequency(), 5);
    EXPECT_EQ(a.getValidValues(), 2);
    EXPECT_EQ(frequencies(a), frequencies(full));

    ZYRContinuousStatistics b(empty);
    b.mergeWith(full, 0, nullptr, nullptr);
    EXPECT_EQ(b.getTotalFrequency(), 5);
    EXPECT_EQ(b.getValidValues(), 2);
    EXPECT_EQ(b.getMean(), 10);
    EXPECT_EQ(frequencies(b), frequencies(full));
}

TEST(ZYRContinuousStatistics, MergeWithASideNotComplete) {
    ZYRContinuousStatistics self(5, 0, 0, 50, ZYR_WU_ABSOLUTE);
    runPasses(self, {5, 15});
    ZYRContinuousStatistics other(5, 0, 0, 50, ZYR_WU_ABSOLUTE);
    other.update(25, 1, 1); // first pass not completed
    self.mergeWith(other, 0, nullptr, nullptr);
    // Completeness is lost because one side never finished. The basic values cover all three
    // numbers, (5 + 15 + 25) / 3 = 15, while the buckets still hold only this side's two.
    EXPECT_EQ(self.isComplete(), 0);
    EXPECT_EQ(self.getValidValues(), 3);
    EXPECT_EQ(self.getMean(), 15);
    EXPECT_EQ(self.getFrequency(3L), 0); // the other's buckets are not merged
    EXPECT_EQ(self.getSumOfFrequencies(1), 2);
}

// With a limits list nothing is widened: -3 and 25 from the other side go to the outer buckets,
// and the limits stay 0 and 20.
TEST(ZYRContinuousStatistics, MergeOfLimitListsHasNoWidth) {
    ZYRArray<double> limits = doubles({0, 10, 20});
    ZYRContinuousStatistics self(&limits, ZYR_WU_ABSOLUTE);
    ZYRContinuousStatistics other(&limits, ZYR_WU_ABSOLUTE);
    runPasses(self, {5});
    runPasses(other, {-3, 25});
    self.mergeWith(other, 0, nullptr, nullptr);
    EXPECT_EQ(self.getLowestLimit(), 0);
    EXPECT_EQ(self.getHighestLimit(), 20);
    EXPECT_EQ(frequencies(self), std::vector<long>({1, 1, 0, 1}));
}

TEST(ZYRContinuousStatistics, SecondPassMerge) {
    // Both tasks hold the merged basic values of the first pass.
    std::vector<double> mine = {4, 15, 11, 11, 9};
    std::vector<double> yours(12, 10.0);
    ZYRContinuousStatistics a(0, 0.5, 0, 0, ZYR_WU_STAND_DEV);
    ZYRContinuousStatistics b(0, 0.5, 0, 0, ZYR_WU_STAND_DEV);
    for (double v : mine) {
        a.update(v, 1, 1);
    }
    for (double v : yours) {
        b.update(v, 1, 1);
    }
    a.complete();
    b.complete();
    a.mergeWith(b, 0, nullptr, nullptr);
    // Both tasks must start the second pass from the same mean and deviation, or they would
    // compute different limits and their buckets would not match.
    b = a;
    for (double v : mine) {
        a.update2(v, 1, 1, 0.0);
    }
    for (double v : yours) {
        b.update2(v, 1, 1, 0.0);
    }
    a.complete2();
    b.complete2();
    // The buckets of 5 and 12 values add up to the result that a single object gives for the same
    // 17 values in the test of the standard deviation unit. Mean and variance must not change, as
    // they were merged in the first pass.
    a.mergeWith(b, 1, nullptr, nullptr);
    EXPECT_EQ(frequencies(a), std::vector<long>({0, 1, 0, 0, 0, 0, 1, 12, 2, 0, 0, 0, 1, 0}));
    EXPECT_EQ(a.getValidValues(), 17);
    EXPECT_EQ(a.getMean(), 10);
    EXPECT_EQ(a.getVariance(), 4);
}

TEST(ZYRContinuousStatistics, RestoreBuckets) {
    ZYRArray<double> limits = doubles({0, 10, 20});
    ZYRArray<long> f = longs({1, 2, 3, 4});
    ZYRArray<double> sums = doubles({-5, 10, 45, 100});
    {
        ZYRContinuousStatistics s(&limits, ZYR_WU_ABSOLUTE);
        // The arguments agree with each other: the counts add up to 10, the bucket sums to 150,
        // and 150 / 10 is the mean 15.
        s.set("X", 10, 10, -5, 25, 150, 0, &f, &sums, nullptr);
        EXPECT_EQ(frequencies(s), std::vector<long>({1, 2, 3, 4}));
        EXPECT_EQ(s.getValuesSum(2L), 45);
        EXPECT_EQ(s.isComplete(), 1);
        EXPECT_EQ(s.getMean(), 15);
    }
    struct Case {
        const char* field;
        long total;
        std::vector<long> freq;
        short rc;
        std::vector<long> messages;
        std::vector<std::string> inserts;
    } cases[] = {
        {nullptr, 10, {1, 2, 3, 4}, 0, {}, {}},
        {nullptr, 9, {1, 2, 3, 4}, -2, {2052}, {"10", "9"}},
        {"X", 9, {1, 2, 3, 4}, -2, {2109, 2052}, {"10", "9"}},
        {nullptr, 10, {1, -1, 3, 4}, -2, {2051}, {"-1"}},
    };
    for (const Case& c : cases) {
        ZYRTestMessages log;
        ZYRContinuousStatistics s(&limits, ZYR_WU_ABSOLUTE);
        // One invalid update with the whole weight sets the total and leaves the valid count at 0,
        // so set2 has to derive the 10 from the frequencies.
        s.update(1, 0, c.total); // the total frequency of the stored pass
        ZYRArray<long> freq(0, 2);
        for (long v : c.freq) {
            freq.addAsLast(v);
        }
        EXPECT_EQ(s.set2(c.field, &freq, nullptr, nullptr), c.rc);
        // Compares the order as well: with a field name, 2109 precedes the specific message.
        EXPECT_EQ(log.numbers(), c.messages);
        if (c.rc == 0) {
            EXPECT_EQ(frequencies(s), c.freq);
            EXPECT_EQ(s.getValidValues(), 10);
        } else {
            // After a failure no half-filled buckets may remain visible.
            EXPECT_EQ(s.getFrequencies(), nullptr);
            EXPECT_EQ(s.getBucketIndexTable(), nullptr);
            for (std::size_t i = 0; i < c.inserts.size(); ++i) {
                EXPECT_EQ(log.lastInserts().at(i), c.inserts[i]);
            }
        }
    }
}

TEST(ZYRContinuousStatistics, RestoreDynamicAndIndexedBuckets) {
    // What a task stored after dynamic buckets were fixed (first -1, lowest
    // -10, n 4) reads back into the same buckets.
    ZYRContinuousStatistics stored(0, 10, 0, 0, ZYR_WU_ABSOLUTE);
    runPasses(stored, {3, 27, -4});
    ZYRArray<long> f = longs({0, 1, 1, 0, 1, 0});
    short rc = 1;
    // The basic values belong to 3, 27 and -4: sum 26 and squares 9 + 729 + 16 = 754. Six
    // frequencies give four buckets, 10 wide between -10 and 30.
    ZYRContinuousStatistics back(rc, -4, 27, 26, nullptr, 754, nullptr, -10, 30, nullptr, &f, 3,
                                 nullptr, 3, 1);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(frequencies(back), frequencies(stored));

    ZYRArray<long> many(0, 52);
    // 52 entries are 50 buckets and the two outer ones, enough for the index. Each third entry
    // from 0 to 51 is 1, which makes 18, and both outer buckets are filled.
    for (int i = 0; i < 52; ++i) {
        many.addAsLast(i % 3 == 0 ? 1 : 0);
    }
    ZYRContinuousStatistics wide(rc, 0, 50, 0, nullptr, 0, nullptr, 0, 50, nullptr, &many, 18,
                                 nullptr, 0, 1);
    EXPECT_EQ(rc, 0);
    EXPECT_NE(wide.getBucketIndexTable(), nullptr);
    // The valid count was passed as 0; it comes from the frequencies because the statistics are
    // marked complete.
    EXPECT_EQ(wide.getValidValues(), 18);
    for (long i = 0; i < 52; ++i) {
        EXPECT_EQ(wide.getFrequency(i), many.get(i)) << i;
    }
}

// Each refused row fails one check, and the inserts show which values are reported. The last row
// passes although 99 valid values exceed the total of 5, since that number is ignored for complete
// statistics.
TEST(ZYRContinuousStatistics, StoredValuesAreChecked) {
    ZYRArray<long> f = longs({0, 2, 3, 0});
    struct Case {
        double minimum, maximum, lowest, highest;
        long total, valid;
        int complete;
        short rc;
        long message;
        std::vector<std::string> inserts;
    } cases[] = {
        {1, 9, 0, 10, -1, 0, 0, -2, 2051, {"-1"}},
        {1, 9, 0, 10, 4, -1, 0, -2, 2168, {"-1"}},
        {1, 9, 0, 10, 4, 5, 0, -2, 2169, {"5", "4"}},
        {1, 9, 10, 10, 5, 5, 0, -2, 2103, {"10.000000", "10.000000"}},
        {9, 1, 0, 10, 5, 5, 0, -2, 2053, {"9.000000", "1.000000"}},
        {1, 9, 0, 10, 5, 99, 1, 0, -1, {}},
    };
    for (const Case& c : cases) {
        ZYRTestMessages log;
        // Starts at a value no row expects, so the constructor must set it on success and on
        // failure.
        short rc = 1;
        ZYRContinuousStatistics s(rc, c.minimum, c.maximum, 20, nullptr, 100, nullptr, c.lowest,
                                  c.highest, nullptr, &f, c.total, "X", c.valid, c.complete);
        EXPECT_EQ(rc, c.rc);
        if (c.rc != 0) {
            EXPECT_EQ(log.numbers(), std::vector<long>({2109, c.message}));
            for (std::size_t i = 0; i < c.inserts.size(); ++i) {
                EXPECT_EQ(log.lastInserts().at(i), c.inserts[i]);
            }
        } else {
            EXPECT_EQ(s.getValidValues(), 5); // the frequencies decide when complete
            EXPECT_EQ(s.isComplete(), 1);
            EXPECT_EQ(s.getNumberOfBuckets(), 2);
            EXPECT_EQ(s.getBucketWidth(), 5);
        }
    }
}

TEST(ZYRContinuousStatistics, StoredValuesWithRoundingBelowZeroVariance) {
    short rc = 1;
    // Three values of 1 whose stored squares were rounded down: 2.9999999999 - 9 / 3 is slightly
    // negative. Without the floor at 0 the standard deviation would be the root of a negative
    // number.
    ZYRContinuousStatistics s(rc, 1, 1, 3, nullptr, 2.9999999999, nullptr, 0, 10, nullptr, nullptr,
                              3, nullptr, 3, 0);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(s.getVariance(), 0);
    EXPECT_NE(text(s).find("Standard deviation: 0\n"), std::string::npos);
    s.makeAbsoluteLimits(); // no NaN limits either
    EXPECT_FALSE(std::isnan(s.getLowestLimit()));
}

TEST(ZYRContinuousStatistics, StoredValuesWithTooFewFrequencies) {
    // None, one and two frequencies leave -2, -1 and 0 regular buckets. That is no error: rc is 0
    // and the mean 20 / 4 = 5 is kept, only the buckets are absent.
    for (std::initializer_list<long> few : {std::initializer_list<long>{}, {4}, {1, 3}}) {
        ZYRArray<long> f = longs(few);
        short rc = 1;
        ZYRContinuousStatistics s(rc, 1, 9, 20, nullptr, 120, nullptr, 0, 10, nullptr, &f, 4,
                                  nullptr, 4, 0);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(s.getFrequencies(), nullptr);
        EXPECT_EQ(s.getMean(), 5);
        EXPECT_FALSE(std::isnan(s.getBucketWidth()));
        EXPECT_FALSE(text(s).empty());
    }
}

TEST(ZYRContinuousStatistics, CopiesAreDeep) {
    // Fifty buckets, so the copy has to duplicate the bucket index as well as the arrays.
    ZYRContinuousStatistics s(50, 0, 0, 50, ZYR_WU_ABSOLUTE);
    runPasses(s, {1.5});
    ZYRContinuousStatistics copy(s);
    ZYRContinuousStatistics assigned;
    assigned = s;
    // Changing the source after copying reveals shared storage: both copies must still count 1
    // when the source counts 2.
    s.update(1.5, 1, 1);
    EXPECT_EQ(copy.getFrequency(2L), 1);
    EXPECT_EQ(assigned.getFrequency(2L), 1);
    EXPECT_EQ(s.getFrequency(2L), 2);
    EXPECT_EQ(text(copy), text(assigned));
}
