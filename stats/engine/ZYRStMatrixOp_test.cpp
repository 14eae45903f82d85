// Jacobi eigen decomposition, inverse and product of the matrix layer.
#include "stats/engine/ZYRStMatrixOp.h"
#include "stats/engine/ZYRStPeerValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Takes the elements row by row, with m as the row length; values must hold at least n * m
// numbers.
ZYRStMatrix fromRows(long n, long m, const std::vector<double>& values) {
    ZYRStMatrix a(n, m);
    for (long i = 0; i < n; ++i) {
        for (long j = 0; j < m; ++j) {
            a(i, j) = values[static_cast<size_t>(i * m + j)];
        }
    }
    return a;
}

} // namespace

TEST(StMatrixOp, DiagonalSortsDecreasingAndExchangesColumns) {
    ZYRStMatrix a = fromRows(3, 3, {1, 0, 0, 0, 3, 0, 0, 0, 2});
    ZYRStMatrix v(3, 3);
    ZYRStRVector e(3);
    // A diagonal matrix has nothing to rotate, so only the sort acts and exact comparison is
    // valid. It swaps 1 with 3, giving 3, 1, 2, and then 1 with 2.
    ASSERT_EQ(ZYRStMatrixOp::eigenValues(a, 3, v, e), 0);
    EXPECT_EQ(e[0], 3.0);
    EXPECT_EQ(e[1], 2.0);
    EXPECT_EQ(e[2], 1.0);
    // Columns of the identity in the order of the values: e2, e3, e1.
    ZYRStMatrix expected = fromRows(3, 3, {0, 0, 1, 1, 0, 0, 0, 1, 0});
    for (long i = 0; i < 3; ++i) {
        for (long j = 0; j < 3; ++j) {
            EXPECT_EQ(v(i, j), expected(i, j)) << i << "," << j;
        }
    }
    EXPECT_EQ(a(1, 1), 3.0) << "the input is not changed";
}

TEST(StMatrixOp, EqualValuesTakeTheLaterFirst) {
    ZYRStMatrix a = fromRows(3, 3, {2, 0, 0, 0, 2, 0, 0, 0, 1});
    ZYRStMatrix v(3, 3);
    ZYRStRVector e(3);
    // The sort compares with >=, so the second 2 replaces the first as best and columns 0 and 1
    // change places.
    ASSERT_EQ(ZYRStMatrixOp::eigenValues(a, 3, v, e), 0);
    EXPECT_EQ(v(1, 0), 1.0) << "the second unit vector comes first";
    EXPECT_EQ(v(0, 1), 1.0);
}

TEST(StMatrixOp, NegativeValuesBecomeZeroAtTheEnd) {
    ZYRStMatrix a = fromRows(2, 2, {1, 2, 2, 1});
    ZYRStMatrix v(2, 2);
    ZYRStRVector e(2);
    // The eigenvalues are 1 + 2 and 1 - 2. The clamp turns -1 into exactly 0, hence the exact
    // comparison.
    ASSERT_EQ(ZYRStMatrixOp::positiveEigenValues(a, 2, v, e), 0);
    EXPECT_NEAR(e[0], 3.0, 1e-15);
    EXPECT_EQ(e[1], 0.0);
    // The same input can be used again because the decomposition works on a copy; the plain call
    // shows the -1 that was clamped before.
    ASSERT_EQ(ZYRStMatrixOp::eigenValues(a, 2, v, e), 0);
    EXPECT_NEAR(e[1], -1.0, 1e-15);
}

TEST(StMatrixOp, OneByOne) {
    ZYRStMatrix a = fromRows(1, 1, {-4.5});
    ZYRStMatrix v(1, 1);
    ZYRStRVector e(1);
    // With n = 1 there are no pairs to rotate, so the value comes back exactly, sign included.
    ASSERT_EQ(ZYRStMatrixOp::eigenValues(a, 1, v, e), 0);
    EXPECT_EQ(v(0, 0), 1.0);
    EXPECT_EQ(e[0], -4.5);
}

TEST(StMatrixOp, RandomSymmetricMatricesAgreeWithR) {
    auto peer = zyrStPeerValues();
    for (long n = 2; n <= 12; ++n) {
        std::string key = "jacobi." + std::to_string(n);
        // fromRows indexes the list without a check, so its size has to be confirmed first.
        ASSERT_EQ(peer[key].size(), static_cast<size_t>(n * n)) << key;
        ZYRStMatrix a = fromRows(n, n, peer[key]);
        ZYRStMatrix v(n, n);
        ZYRStRVector e(n);
        ASSERT_EQ(ZYRStMatrixOp::eigenValues(a, n, v, e), 0) << n;
        const std::vector<double>& reference = peer[key + ".eigen"];
        // Tolerances scale with the largest absolute eigenvalue, since rounding errors grow with
        // the size of the matrix.
        double largest = std::fabs(reference[0]);
        for (double x : reference) {
            largest = std::fmax(largest, std::fabs(x));
        }
        for (long k = 0; k < n; ++k) {
            // Values are compared index by index, which relies on the reference list being in
            // decreasing order too.
            EXPECT_NEAR(e[k], reference[static_cast<size_t>(k)], 1e-10 * largest) << n << ":" << k;
            // A v_k = lambda_k v_k, with v_k of unit length.
            double length = 0.0;
            for (long i = 0; i < n; ++i) {
                double av = 0.0;
                for (long j = 0; j < n; ++j) {
                    av += a(i, j) * v(j, k);
                }
                // The vectors are checked through their defining equation and not against
                // reference vectors, because an eigenvector's sign is arbitrary.
                EXPECT_NEAR(av, e[k] * v(i, k), 1e-10 * largest);
                length += v(i, k) * v(i, k);
            }
            EXPECT_NEAR(length, 1.0, 1e-12);
        }
    }
}

TEST(StMatrixOp, InverseAndSingularMatrices) {
    ZYRStMatrix identity = fromRows(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    ZYRStMatrix result(3, 3);
    ASSERT_EQ(ZYRStMatrixOp::inverse(identity, 3, result), 0);
    for (long i = 0; i < 3; ++i) {
        for (long j = 0; j < 3; ++j) {
            // All eigenvalues are 1 and the vectors are unit columns, so no rounding occurs and
            // the result is exact.
            EXPECT_EQ(result(i, j), i == j ? 1.0 : 0.0);
        }
    }
    // The determinant is 4 * 3 - 1 * 1 = 11, so the inverse is {3, -1, -1, 4} / 11.
    ZYRStMatrix a = fromRows(2, 2, {4, 1, 1, 3});
    ZYRStMatrix inv(2, 2);
    ASSERT_EQ(ZYRStMatrixOp::inverse(a, 2, inv), 0);
    EXPECT_NEAR(inv(0, 0), 3.0 / 11.0, 1e-15);
    EXPECT_NEAR(inv(0, 1), -1.0 / 11.0, 1e-15);
    EXPECT_NEAR(inv(1, 1), 4.0 / 11.0, 1e-15);

    // Exactly and nearly collinear: code 3, the result untouched.
    for (double eps : {0.0, 1e-17}) {
        // Rows one and two are equal and the third is twice the first, so with eps = 0 the
        // eigenvalues are 6, 0 and 0.
        ZYRStMatrix singular = fromRows(3, 3, {1, 1, 2, 1, 1, 2, 2, 2, 4 + eps});
        // The sevens are markers: inverse writes to its result only after the eigenvalue check has
        // passed, so they must survive.
        ZYRStMatrix out = fromRows(3, 3, {7, 7, 7, 7, 7, 7, 7, 7, 7});
        EXPECT_EQ(ZYRStMatrixOp::inverse(singular, 3, out), ZYRStMatrixOp::cvSingular);
        EXPECT_EQ(out(0, 0), 7.0);
        EXPECT_EQ(out(2, 2), 7.0);
    }
}

TEST(StMatrixOp, MultiplyRedefinesTheProduct) {
    ZYRStMatrix a = fromRows(2, 3, {1, 2, 3, 4, 5, 6});
    ZYRStMatrix b = fromRows(3, 2, {7, 8, 9, 10, 11, 12});
    // The 5 x 5 start shape matches neither factor, so the size checks show that multiply reshapes
    // c to 2 x 2.
    ZYRStMatrix c(5, 5);
    ZYRStMatrixOp::multiply(a, b, c);
    ASSERT_EQ(c.GetNumberOfRows(), 2);
    ASSERT_EQ(c.GetNumberOfCols(), 2);
    // Row 1 of a times column 1 of b: 1 * 7 + 2 * 9 + 3 * 11 = 58. Such small integers are exact
    // in double.
    EXPECT_EQ(c(0, 0), 58.0);
    EXPECT_EQ(c(0, 1), 64.0);
    EXPECT_EQ(c(1, 0), 139.0);
    EXPECT_EQ(c(1, 1), 154.0);
}
