// Tests of the sort functions: results against the standard sort, data
// pointers staying with their keys, bounds, short and empty ranges.
#include "kernel/base/ZYRSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Keys with many duplicates, so that equal keys meet the pivot.
std::vector<double> randomKeys(int n, unsigned seed, int distinct) {
    std::mt19937 gen(seed);
    // Both bounds are inclusive, so distinct must be at least 1. With 1 every key is 0, and with 3
    // the keys are 0, 0.5 and 1.
    std::uniform_int_distribution<int> pick(0, distinct - 1);
    std::vector<double> keys(n);
    for (double& k : keys) {
        // Multiples of one half are exact in a double, so the tests can compare keys with plain
        // equality.
        k = pick(gen) * 0.5;
    }
    return keys;
}

TEST(ZYRSort, QuickSortMatchesTheStandardSort) {
    // The quicksort partitions only while hi - lo is at least 10. Sizes up to 10 therefore go
    // straight to insertion, 11 is the first that partitions, and the larger ones recurse.
    const int sizes[] = {2, 3, 10, 11, 12, 50, 1000, 4097};
    for (int n : sizes) {
        for (int distinct : {1, 3, 1000000}) {
            std::vector<double> keys =
                randomKeys(n, static_cast<unsigned>(n * 31 + distinct), distinct);
            std::vector<double> expected = keys;
            std::sort(expected.begin(), expected.end());
            zyrQuickSort(keys.data(), 0, n - 1);
            EXPECT_EQ(keys, expected) << "n=" << n << " distinct=" << distinct;
        }
    }
    // Descending input makes the median of three swap at once: the first samples are 1000, 501 and
    // 1, which end up as 1, 501 and 1000 with 501 as the pivot.
    std::vector<double> reversed(1000);
    for (int k = 0; k < 1000; ++k) {
        reversed[k] = 1000 - k;
    }
    zyrQuickSort(reversed.data(), 0, 999);
    EXPECT_TRUE(std::is_sorted(reversed.begin(), reversed.end()));
}

TEST(ZYRSort, DataPointersMoveWithTheirKeys) {
    for (int n : {1000, 777}) {
        for (bool sorted : {true, false}) {
            std::vector<double> keys = randomKeys(n, 7u + static_cast<unsigned>(n), 50);
            if (sorted) {
                std::sort(keys.begin(), keys.end());
            }
            // The sort rearranges keys in place, so the pointers refer to this untouched copy.
            // Each one then still leads to the key its slot held before the sort.
            const std::vector<double> original = keys;
            std::vector<void*> data(n);
            for (int k = 0; k < n; ++k) {
                data[k] = const_cast<double*>(&original[k]);
            }
            zyrQuickSortKeyDataptr(keys.data(), data.data(), 0, n - 1);
            EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
            // The key comparison below can't notice one pointer stored twice and another lost when
            // their keys are equal, which is common with 50 values. Sorting a copy of the pointers
            // and finding no neighbours alike rules that out.
            std::vector<void*> seen = data;
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
            for (int k = 0; k < n; ++k) {
                ASSERT_EQ(*static_cast<double*>(data[k]), keys[k]) << k;
            }
            if (sorted) {
                EXPECT_EQ(keys, original);
            }
        }
    }
}

TEST(ZYRSort, PartitionStaysInsideItsRange) {
    // 11 equal keys between guards that would be pulled in by a scan that
    // ran past the bounds.
    std::vector<double> keys(13, 5.0);
    keys[0] = 100.0;
    keys[12] = -100.0;
    // Range 1 to 11 has hi - lo of 10, just enough for one partition. Both scans stop on keys
    // equal to the pivot, so they swap pairs 2 and 9, 3 and 8, 4 and 7, 5 and 6, then cross at 6.
    zyrQuickSort(keys.data(), 1, 11);
    EXPECT_EQ(keys[0], 100.0);
    EXPECT_EQ(keys[12], -100.0);
    for (int k = 1; k <= 11; ++k) {
        EXPECT_EQ(keys[k], 5.0);
    }

    std::vector<double> part = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5};
    // Only indices 2 to 12, holding 7 down to -3, may change. The outer pairs 9, 8 and -4, -5
    // would move if a bound were misread.
    zyrQuickSort(part.data(), 2, 12);
    EXPECT_EQ(part, (std::vector<double>{9, 8, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, -4, -5}));
}

TEST(ZYRSort, ShortRangesKeepTheOrderOfEqualKeys) {
    // Up to ten keys past lo go to insertion alone, which is stable.
    for (int n : {2, 5, 10, 11}) {
        std::vector<double> keys = randomKeys(n, 99u + static_cast<unsigned>(n), 3);
        std::vector<int> ids(n);
        std::vector<void*> data(n);
        for (int k = 0; k < n; ++k) {
            // Each pointer leads to the key's starting index, which tells equal keys apart after
            // the sort.
            ids[k] = k;
            data[k] = &ids[k];
        }
        std::vector<std::pair<double, int>> expected;
        for (int k = 0; k < n; ++k) {
            expected.emplace_back(keys[k], k);
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });

        std::vector<double> quick = keys;
        std::vector<void*> quickData = data;
        zyrQuickSortKeyDataptr(quick.data(), quickData.data(), 0, n - 1);
        std::vector<double> insert = keys;
        std::vector<void*> insertData = data;
        zyrInsertSortKeyDataptr(insert.data(), insertData.data(), n);
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(insert[k], expected[k].first);
            EXPECT_EQ(*static_cast<int*>(insertData[k]), expected[k].second) << "n=" << n;
            if (n <= 11) {
                EXPECT_EQ(quick[k], expected[k].first);
            }
            // Eleven keys are partitioned once, and those swaps can reorder equal keys, so the
            // starting indices are compared only up to ten.
            if (n <= 10) {
                EXPECT_EQ(*static_cast<int*>(quickData[k]), expected[k].second) << "n=" << n;
            }
        }
        std::vector<double> plain = keys;
        zyrInsertSort(plain.data(), n);
        EXPECT_TRUE(std::is_sorted(plain.begin(), plain.end()));
    }
}

TEST(ZYRSort, EmptyAndSingleRangesChangeNothing) {
    std::vector<double> keys = {3, 1, 2};
    std::vector<void*> data = {&keys[0], &keys[1], &keys[2]};
    const std::vector<double> before = keys;
    zyrQuickSort(keys.data(), 2, 1);
    zyrQuickSort(keys.data(), 1, 1);
    zyrQuickSortKeyDataptr(keys.data(), data.data(), 2, 0);
    zyrInsertSort(keys.data(), 1);
    zyrInsertSort(keys.data(), 0);
    // Any count below 2 returns early, negative ones included.
    zyrInsertSortKeyDataptr(keys.data(), data.data(), -4);
    EXPECT_EQ(keys, before);
    EXPECT_EQ(data[0], &keys[0]);

    double a = 1.0;
    double b = 2.0;
    zyrSwap(a, b);
    EXPECT_EQ(a, 2.0);
    // The pointer overload takes void* by reference, so the variables must be void* themselves; a
    // double* wouldn't bind.
    void* p = &a;
    void* q = &b;
    zyrSwap(p, q);
    EXPECT_EQ(p, &b);
}

} // namespace
