// The numeric module's LU inverse: the small cases of its contract and
// random matrices against R's solve.
#include "stats/engine/ZYRStPeerValues.h"
#include "stats/engine/zyrsscmf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A square matrix of order n in rows lo .. lo + n - 1 (and the same
// columns), with row and column 0 holding a marker when lo is 1.
struct Square {
    // In the initialiser list lo names the parameter, so size does not depend on the order of the
    // members. For n = 3 and lo = 1 the arrays are 4 by 4. Both start full of 7.0, so a write to
    // row or column 0 of either would show.
    Square(long n, int lo, const std::vector<double>& rowsFirst) : size(n + lo), lo(lo) {
        a = grabmat(size, size);
        b = grabmat(size, size);
        for (long i = 0; i < size; ++i) {
            for (long j = 0; j < size; ++j) {
                a[i][j] = b[i][j] = 7.0;
            }
        }
        for (long i = 0; i < n; ++i) {
            for (long j = 0; j < n; ++j) {
                a[i + lo][j + lo] = rowsFirst[static_cast<size_t>(i * n + j)];
            }
        }
    }
    ~Square() {
        freemat(a, size);
        freemat(b, size);
    }
    // The destructor frees both arrays, so a copy would free them a second time.
    Square(const Square&) = delete;
    Square& operator=(const Square&) = delete;
    // The bounds are inclusive: lo = 1 and n = 3 give the range 1 to 3. The result goes to b,
    // where at() finds it with indices from 0.
    int invert() { return inverse(a, lo, static_cast<int>(size - 1), b); }
    double at(long i, long j) const { return b[i + lo][j + lo]; }

    long size;
    int lo;
    double** a;
    double** b;
};

} // namespace

TEST(ZYRStInverse, SmallCases) {
    for (int lo : {0, 1}) {
        Square one(1, lo, {4.0});
        ASSERT_EQ(one.invert(), 0);
        EXPECT_EQ(one.at(0, 0), 0.25);

        // Equal scaled values: the later column is the pivot.
        Square two(2, lo, {1, 1, 1, -1});
        ASSERT_EQ(two.invert(), 0);
        EXPECT_DOUBLE_EQ(two.at(0, 0), 0.5);
        EXPECT_DOUBLE_EQ(two.at(0, 1), 0.5);
        EXPECT_DOUBLE_EQ(two.at(1, 0), 0.5);
        EXPECT_DOUBLE_EQ(two.at(1, 1), -0.5);

        // The third column is zero, which gives return code 1 and the identity in b.
        Square zero(3, lo, {1, 2, 0, 3, 4, 0, 5, 6, 0});
        EXPECT_EQ(zero.invert(), 1);
        for (long i = 0; i < 3; ++i) {
            for (long j = 0; j < 3; ++j) {
                EXPECT_EQ(zero.at(i, j), i == j ? 1.0 : 0.0);
            }
        }

        // Rank deficient without a zero column: not detected, huge entries.
        Square rank(3, lo, {1, 2, 3, 2, 4, 6, 1, 0, 1});
        EXPECT_EQ(rank.invert(), 0);
        double largest = 0.0;
        for (long i = 0; i < 3; ++i) {
            for (long j = 0; j < 3; ++j) {
                largest = std::max(largest, std::fabs(rank.at(i, j)));
            }
        }
        EXPECT_GT(largest, 1e15);
        EXPECT_LT(largest, 1e17);

        if (lo == 1) {
            // Row and column 0 lie outside the range given to inverse() and must keep their
            // markers in both arrays.
            for (long k = 0; k < two.size; ++k) {
                EXPECT_EQ(two.a[0][k], 7.0);
                EXPECT_EQ(two.a[k][0], 7.0);
                EXPECT_EQ(two.b[0][k], 7.0);
                EXPECT_EQ(two.b[k][0], 7.0);
            }
        }
    }
    // The range 2 to 1 is empty, so the null matrices must not be touched.
    EXPECT_EQ(inverse(nullptr, 2, 1, nullptr), 0);
}

TEST(ZYRStInverse, RandomMatricesAgainstR) {
    auto peer = zyrStPeerValues("regression.expected");
    for (long n : {2, 3, 5, 8}) {
        std::string key = "inverse." + std::to_string(n);
        // The constructor of Square reads n * n values, so a missing or short entry has to stop
        // the test here.
        ASSERT_EQ(peer[key + ".matrix"].size(), static_cast<size_t>(n * n)) << key;
        const std::vector<double>& want = peer[key + ".inverse"];
        for (int lo : {0, 1}) {
            Square m(n, lo, peer[key + ".matrix"]);
            ASSERT_EQ(m.invert(), 0);
            for (long i = 0; i < n; ++i) {
                for (long j = 0; j < n; ++j) {
                    double w = want[static_cast<size_t>(i * n + j)];
                    // The tolerance is relative: an expected 0.01 allows a difference of 1e-14.
                    EXPECT_NEAR(m.at(i, j), w, 1e-12 * std::fabs(w))
                        << key << " (" << i << "," << j << ") lo " << lo;
                }
            }
        }
    }
}
