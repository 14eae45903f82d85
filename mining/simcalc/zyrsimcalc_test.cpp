// Tests of the similarity library: the filled table, similarity at one
// distance unit, and integrals over buckets out of the grid's reach.
#include "mining/simcalc/zyrsimcalc.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

constexpr double kScale = 2.12893403886;

std::array<float, 703> fieldTable(double u) {
    std::array<float, 703> t{};
    for (int k = 0; k <= 700; ++k) {
        t[k] = static_cast<float>(static_cast<double>(gaussIntegralTable[k]) * u * kScale);
    }
    t[701] = static_cast<float>(u * kScale);
    t[702] = static_cast<float>(1.1774100225 / u);
    return t;
}

TEST(ZyrSimCalc, HalfAtOneDistanceUnit) {
    for (double u : {0.001, 1.0, 7.5, 1e6}) {
        EXPECT_NEAR(calcSimilarity(3.0, 3.0 + u, u), 0.5, 1e-9);
        EXPECT_EQ(calcSimilarity(3.0, 3.0, u), 1.0);
        EXPECT_EQ(calcSimilarity(3.0, 3.0 - 1000 * u, u), 0.0);
    }
}

TEST(ZyrSimCalc, TableEdges) {
    createGaussIntegralTable();
    EXPECT_NEAR(gaussIntegralTable[350], 0.5f, 1e-7);
    EXPECT_LT(gaussIntegralTable[0], 1e-11f);
    EXPECT_NEAR(gaussIntegralTable[700], 1.0f, 1e-7);
    for (int k = 1; k <= 700; ++k) {
        EXPECT_GE(gaussIntegralTable[k], gaussIntegralTable[k - 1]);
    }
    std::array<float, 703> t = fieldTable(2.0);
    // A bucket far above or below holds nothing similar; the whole line
    // holds the full scale.
    EXPECT_EQ(calcSimIntFast(0.0, 100.0, 200.0, t.data()), 0.0);
    EXPECT_EQ(calcSimIntFast(0.0, -200.0, -100.0, t.data()), 0.0);
    EXPECT_DOUBLE_EQ(calcSimIntFast(0.0, -HUGE_VAL, HUGE_VAL, t.data()),
                     static_cast<double>(t[701]));
}

} // namespace
