// Factor-count rules, rotation, structure and names of factor analysis.
#include "stats/engine/ZYRFAAlgorithmn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Runs the static factor-analysis computations on small inputs whose results can be worked out by
// hand. The factor-count rules share one table of eigenvalues, built into vectors by vec, and the
// field names have a short table of their own. Rotation is checked through what an orthogonal
// rotation must preserve, and the structure test through an arrangement known in advance. The
// tests share no state, so they can run in any order.
ZYRStRVector vec(const std::vector<double>& values) {
    ZYRStRVector v(static_cast<long>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        v[static_cast<long>(i)] = values[i];
    }
    return v;
}

} // namespace

TEST(FAAlgorithmn, NumberOfFactors) {
    struct Case {
        std::vector<double> eigenvalues;
        ZYR_StHowNumberOfFactor rule;
        double pev;
        long retain;
        long k;
    };
    // An eigenvalue of exactly 1.0 counts under the automatic rule. For a pev of 85, the values
    // 2.0, 1.2, 0.5, 0.3 sum to 4.0 and accumulate to 50, 80 and 92.5 percent, so three factors
    // are needed; a pev of 50 is met exactly by the first. The retain rule drops zero eigenvalues,
    // so 3 requested gives 2.
    const std::vector<Case> cases = {
        {{2.3, 1.0, 0.7}, ZYR_ST_FACTORS_AUTOMATIC, 0, 0, 2},
        {{0.9, 0.1}, ZYR_ST_FACTORS_AUTOMATIC, 0, 0, 0},
        {{2.0, 1.2, 0.5, 0.3}, ZYR_ST_FACTORS_PEV, 85.0, 0, 3},
        {{2.0, 1.2, 0.5, 0.3}, ZYR_ST_FACTORS_PEV, 50.0, 0, 1},
        {{2.0, 1.0, 0.0, 0.0}, ZYR_ST_FACTORS_PEV, 99.0, 0, 2},
        {{2.0, 0.8, 0.0}, ZYR_ST_FACTORS_RETAIN, 0, 3, 2},
        {{2.0, 0.8, 0.2}, ZYR_ST_FACTORS_RETAIN, 0, 0, 0},
        {{2.0, 0.8, 0.2}, ZYR_ST_FACTORS_RETAIN, 0, 2, 2},
        // A retain count beyond the variables scans from the last one.
        {{2.0, 0.8, 0.2}, ZYR_ST_FACTORS_RETAIN, 0, 50, 3},
        {{2.0, 0.8, 0.0}, ZYR_ST_FACTORS_RETAIN, 0, 50, 2},
    };
    for (const Case& c : cases) {
        ZYRStRVector e = vec(c.eigenvalues);
        long n = e.GetNumberOfRows();
        // Zero is a valid expected count, so k starts at -1: a rule that never sets it then fails.
        long k = -1;
        if (c.rule == ZYR_ST_FACTORS_AUTOMATIC) {
            ZYRFAAlgorithmn::autoDetermineFactor(e, n, k);
        } else if (c.rule == ZYR_ST_FACTORS_PEV) {
            ZYRFAAlgorithmn::pevDetermineFactor(e, n, c.pev, k);
        } else {
            ZYRFAAlgorithmn::retainDetermineFactor(e, n, c.retain, k);
        }
        EXPECT_EQ(k, c.k) << "rule " << c.rule << " pev " << c.pev << " retain " << c.retain;
    }
}

TEST(FAAlgorithmn, ScoreFieldNames) {
    char prefix[] = "FACT_";
    std::string name;
    // Three digits are a minimum width, not a limit: 1000 keeps all four.
    for (auto [number, expected] : std::vector<std::pair<int, const char*>>{
             {1, "FACT_001"}, {10, "FACT_010"}, {100, "FACT_100"}, {1000, "FACT_1000"}}) {
        ZYRFAAlgorithmn::getFactorName(number, prefix, name);
        EXPECT_EQ(name, expected);
    }
}

TEST(FAAlgorithmn, RotationKeepsCommunalitiesAndSkipsEmptyRows) {
    // Two clear factors mixed by a rotation of 30 degrees, and one variable
    // without communality.
    const long n = 5;
    const long k = 2;
    double pure[n][k] = {{0.9, 0.0}, {0.8, 0.1}, {0.1, 0.7}, {0.0, 0.85}, {0.0, 0.0}};
    double phi = M_PI / 6.0;
    ZYRStMatrix a(n, k);
    ZYRStRVector h(n);
    for (long i = 0; i < n; ++i) {
        a(i, 0) = pure[i][0] * std::cos(phi) - pure[i][1] * std::sin(phi);
        a(i, 1) = pure[i][0] * std::sin(phi) + pure[i][1] * std::cos(phi);
        // The communality is the row's sum of squares, which the mixing leaves alone: the first
        // row keeps 0.81.
        h[i] = a(i, 0) * a(i, 0) + a(i, 1) * a(i, 1);
    }
    // Both rotation types read the same a and h, so the first call must leave them unchanged for
    // the second.
    for (ZYR_StFactorRotation type : {ZYR_ST_ROTATION_VRM, ZYR_ST_ROTATION_QRM}) {
        long iterations = 0;
        ZYRStRVector criteria;
        ZYRStMatrix ar(n, k);
        ZYRStRVector pv(k), hr(n), difference(n);
        ZYRFAAlgorithmn::rotatedFactorMatrix(a, h, n, k, type, iterations, criteria, ar, pv, hr,
                                             difference);
        // Stops the test here on failure, because the index iterations - 2 below needs at least
        // two entries.
        ASSERT_GE(iterations, 2);
        ASSERT_LT(iterations, 50);
        // The last two criteria are those of the passes without rotation.
        EXPECT_EQ(criteria[iterations - 1], criteria[iterations - 2]);
        for (long i = 0; i < n; ++i) {
            EXPECT_FALSE(std::isnan(ar(i, 0)) || std::isnan(ar(i, 1))) << i;
            EXPECT_NEAR(hr[i], h[i], 1e-12);
            EXPECT_NEAR(difference[i], 0.0, 1e-12);
        }
        EXPECT_EQ(ar(4, 0), 0.0);
        EXPECT_EQ(hr[4], 0.0);
        EXPECT_EQ(difference[4], 0.0);
        // The first variable loads mainly on one factor again.
        double major = std::fmax(std::fabs(ar(0, 0)), std::fabs(ar(0, 1)));
        // Mixing leaves the first row at about 0.78 and 0.45, so 0.85 is reached only if the
        // rotation really recovers the factor.
        EXPECT_GT(major, 0.85) << type;
        EXPECT_NEAR(pv[0] + pv[1], (h[0] + h[1] + h[2] + h[3]) / n * 100.0, 1e-10);
    }
}

TEST(FAAlgorithmn, StructureGroupsVariablesByFactor) {
    // Variables 1..5; loadings put 1, 3 and 5 on factor 2 and 2, 4 on factor 1.
    const long n = 5;
    const long k = 2;
    double rows[n][k] = {{0.1, 0.7}, {0.6, 0.2}, {0.2, -0.9}, {0.8, 0.1}, {0.3, 0.5}};
    ZYRStMatrix l(n, k);
    ZYRStMatrix r(n, n);
    for (long i = 0; i < n; ++i) {
        l(i, 0) = rows[i][0];
        l(i, 1) = rows[i][1];
        for (long j = 0; j < n; ++j) {
            // Row and column give each entry its own value, and r(i, j) differs from r(j, i), so a
            // swapped index shows up.
            r(i, j) = i == j ? 1.0 : 0.01 * static_cast<double>((i + 1) * 10 + j + 1);
        }
    }
    ZYRStRVector loading, variable;
    ZYRStMatrix s;
    ZYRFAAlgorithmn::structure(l, r, n, k, loading, variable, s);
    // Position 1 takes a factor-1 variable (4 before 2 by loading), position 3
    // looks for factor 3, finds none, and keeps the factor-2 group in place,
    // ordered by absolute loading.
    std::vector<double> order = {4, 2, 3, 1, 5};
    std::vector<double> loads = {0.8, 0.6, -0.9, 0.7, 0.5};
    for (long p = 0; p < n; ++p) {
        EXPECT_EQ(variable[p], order[static_cast<size_t>(p)]) << p;
        EXPECT_EQ(loading[p], loads[static_cast<size_t>(p)]) << p;
    }
    EXPECT_EQ(s(0, 0), 1.0);
    EXPECT_EQ(s(2, 2), 2.0);
    // Positions 0 and 1 hold variables 4 and 2, so the entry is r(3, 1) = 0.42 times 100, that is
    // 42; the transposed entry would give 24.
    EXPECT_NEAR(s(0, 1), r(3, 1) * 100.0, 1e-12);
}
