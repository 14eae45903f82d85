// Mean and variance of values far from zero compared to their spread: the
// continuous statistics against a two-pass computation in long double, the
// exact merge of partial statistics (also without valid values), and the
// exchange buffer of the field statistics, which carries the moments where
// the sums cannot and nothing more where they can.
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "kernel/stats/ZYRFieldsStatistics.h"
#include "kernel/stats/ZYRMoments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<double> values;
};

// Builds the same list on each call, since the random generator starts from a fixed seed. Two
// tests take cases()[0] as the offset input, so the order of the first entry matters.
std::vector<Case> cases() {
    std::vector<Case> out;
    // The variance is 0.588 / 4 = 0.147. The squares add up to about 5e16, where neighbouring
    // doubles lie 8 apart, so a sum of squares cannot hold the 0.588.
    out.push_back({"1e8 + five", {1e8, 1e8 + 0.7, 1e8 + 0.3, 1e8 + 1.0, 1e8 + 0.6}});
    Case thousand{"50000 + 0.001 (7k mod 11)", {}};
    for (int k = 0; k < 1000; ++k) {
        // 7 and 11 share no factor, so the remainders run through 0 to 10 in a scattered order and
        // the values stay between 50000 and 50000.010.
        thousand.values.push_back(50000 + 0.001 * ((7 * k) % 11));
    }
    out.push_back(thousand);
    Case gauss{"50000 + N(0, 0.05)", {}};
    std::mt19937_64 rng(86);
    std::normal_distribution<double> normal(0.0, 0.05);
    for (int k = 0; k < 100000; ++k) {
        gauss.values.push_back(50000 + normal(rng));
    }
    out.push_back(gauss);
    // A first value far from the others.
    out.push_back({"outlier first", {-3e6, 1e7 + 0.25, 1e7 + 0.5, 1e7 + 0.125, 1e7}});
    // Here plain sums are exact: 16918 - 250 * 50 = 4418, so the variance is 4418 / 4 = 1104.5.
    out.push_back({"small integers", {3, 97, 50, 50, 50}});
    return out;
}

// Sample variance by two passes in long double.
double twoPass(const std::vector<double>& v) {
    long double sum = 0;
    for (double x : v) {
        sum += x;
    }
    long double mean = sum / v.size();
    long double squares = 0;
    for (double x : v) {
        squares += (x - mean) * (x - mean);
    }
    // Needs two or more values; with a single one the divisor would be zero.
    return static_cast<double>(squares / (v.size() - 1));
}

// Takes the half-open range from..to. With from equal to to it gives completed statistics without
// values, which the merge test relies on.
ZYRContinuousStatistics collect(const std::vector<double>& v, size_t from, size_t to) {
    ZYRContinuousStatistics s;
    for (size_t i = from; i < to; ++i) {
        s.update(v[i], 1, 1);
    }
    s.complete();
    return s;
}

// Error of a measured against b, so b is the wanted value and must not be 0; results expected to
// be 0 are compared with EXPECT_EQ instead.
double relative(double a, double b) {
    return std::fabs(a - b) / std::fabs(b);
}

} // namespace

TEST(OffsetStatistics, VarianceAgreesWithTwoPasses) {
    for (const Case& c : cases()) {
        ZYRContinuousStatistics s = collect(c.values, 0, c.values.size());
        double want = twoPass(c.values);
        EXPECT_LE(relative(s.getVariance(), want), 1e-12) << c.name << ": " << s.getVariance();
        EXPECT_LE(relative(std::sqrt(s.getVariance()), std::sqrt(want)), 1e-12) << c.name;
    }
}

TEST(OffsetStatistics, MergedPartsAgreeWithOnePass) {
    for (const Case& c : cases()) {
        size_t n = c.values.size();
        double whole = collect(c.values, 0, n).getVariance();
        // Uneven parts, one of them without values, merged in order.
        std::vector<size_t> cuts = {0, n / 7, n / 7, n / 2 + 1, n};
        // For n = 5 the cuts are 0, 0, 0, 3, 5: two empty parts, then three and two values. For n
        // = 1000 they are 0, 142, 142, 501, 1000, with the empty part in the middle.
        ZYRContinuousStatistics merged;
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            ZYRContinuousStatistics part = collect(c.values, cuts[k], cuts[k + 1]);
            // The target starts without values, so the merges cover empty into empty, filled into
            // empty and filled into filled.
            ASSERT_EQ(merged.mergeWith(part, 0, nullptr, nullptr), 0);
        }
        EXPECT_EQ(merged.getValidValues(), static_cast<long>(n));
        EXPECT_LE(relative(merged.getVariance(), whole), 1e-12) << c.name;
    }
}

TEST(OffsetStatistics, EdgeCases) {
    ZYRContinuousStatistics equal = collect(std::vector<double>(20, 0.1), 0, 20);
    // Exactly 0, not merely small: equal values have distance 0 from the first one, so no rounding
    // of 0.1 enters the deviations.
    EXPECT_EQ(equal.getVariance(), 0.0);
    ZYRContinuousStatistics one = collect({12345.678}, 0, 1);
    EXPECT_EQ(one.getVariance(), 0.0);
    EXPECT_EQ(one.getMean(), 12345.678);
    // Partial statistics without valid values merge as nothing but their
    // records.
    ZYRContinuousStatistics five = collect(cases()[0].values, 0, 5);
    double variance = five.getVariance();
    ZYRContinuousStatistics empty;
    // Three records with no valid value among them: the valid count below stays 5 while the total
    // frequency becomes 5 + 3 = 8.
    empty.update(0.0, 0, 3);
    empty.complete();
    ASSERT_EQ(five.mergeWith(empty, 0, nullptr, nullptr), 0);
    EXPECT_EQ(five.getVariance(), variance);
    EXPECT_EQ(five.getValidValues(), 5);
    EXPECT_EQ(five.getTotalFrequency(), 8);
    ZYRMoments m = five.getMoments();
    m.merge(ZYRMoments());
    // Merging moments with count 0 returns before any arithmetic, hence the comparison for
    // equality.
    EXPECT_EQ(m.deviations(), five.getMoments().deviations());
}

TEST(OffsetStatistics, ExchangeBufferCarriesTheMomentsOnlyWhereNeeded) {
    struct Record {
        const char* name;
        std::vector<double> values;
        bool moments;
    };
    for (const Record& r : {Record{"offset", cases()[0].values, true},
                            Record{"small integers", {3, 97, 50, 50, 50}, false}}) {
        // Declared before the statistics built from it, which refer to this live field, so it is
        // destroyed after them.
        ZYRNumericField field("x", ZYR_FT_CONTINUOUS, nullptr);
        ZYRContinuousStatistics s = collect(r.values, 0, r.values.size());
        ASSERT_EQ(field.setStatistics(s), 0);
        ZYRArray<ZYRNumericField*> numeric(nullptr, 1);
        numeric.addAsLast(&field);
        ZYRArray<ZYRField*> none(nullptr, 1);
        short rc = -1;
        ZYRFieldsStatistics own(rc, &numeric, &none);
        ASSERT_EQ(rc, 0) << r.name;
        char* buffer = nullptr;
        long length = 0;
        ASSERT_EQ(own.saveToBuffer(buffer, length), 0);
        // The text is copied because the buffer is deleted before the checks below, which still
        // search and print it.
        std::string text(buffer);
        ZYRFieldsStatistics back(rc, buffer);
        delete[] buffer;
        ASSERT_EQ(rc, 0) << r.name;
        const ZYRContinuousStatistics* read =
            back.getContinuousFields()->get(0)->getContinuousStatistics();
        ASSERT_NE(read, nullptr);
        EXPECT_LE(relative(read->getVariance(), twoPass(r.values)), 1e-12)
            << r.name << ": " << read->getVariance() << "\n"
            << text;
        // The line of the sums (it starts with the extremes): four numbers,
        // three more with the moments.
        std::istringstream lines(text);
        std::string line;
        size_t most = 0;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            double low = 0.0;
            double high = 0.0;
            // The equality holds only if the extremes come back from the text as the very same
            // doubles. Lines that do not begin with these two numbers are passed over; if none
            // matches, most stays 0 and the last check fails.
            if (words >> low >> high && low == s.getMinimum() && high == s.getMaximum()) {
                size_t n = 2;
                for (std::string w; words >> w;) {
                    ++n;
                }
                most = std::max(most, n);
            }
        }
        EXPECT_EQ(most, r.moments ? 7u : 4u) << r.name << "\n" << text;
    }
}
