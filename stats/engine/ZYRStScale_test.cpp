// Figures of the statistics program at the edges of the double range: the
// correlation of two sums of squares whose product leaves the range, and
// the test of a constant dependent variable at the values' own size.
#include "stats/engine/ZYRCAVarList.h"
#include "stats/engine/ZYRStMatrixOp.h"

#include "kernel/base/ZYRMsg.h"
#include "tests/kernel/input_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(StScale, CorrelationOfSumsPastTheDoubleRange) {
    // The product of the two sums would overflow, or sink below the normal
    // range, where the sums themselves are fine.
    struct Case {
        double cross, a, b, r;
    };
    for (const Case& c : {Case{2.0, 4.0, 1.0, 1.0}, Case{0.5e300, 1e300, 1e300, 0.5},
                          Case{-3e250, 4e300, 9e200, -0.5}, Case{0.5e-200, 1e-200, 1e-200, 0.5},
                          Case{1e-300, 4e-300, 1e-300, 0.5}}) {
        EXPECT_NEAR(ZYRStMatrixOp::correlation(c.cross, c.a, c.b), c.r, 1e-15) << c.a;
    }
}

TEST(StScale, DependentVariesAtItsOwnScale) {
    ZYRTestDir dir;
    ZYRMsg::init(nullptr, dir.path("msg").c_str(), dir.path("lst").c_str(), 0, nullptr);
    // Small and large values vary at their own scale; equal ones do not, at
    // any scale, nor do values a few units in the last place apart.
    for (double scale : {1.0, 1e-10, 1e-150, 1e150}) {
        ZYRCAVarList varying;
        for (int i = 1; i <= 10; ++i) {
            varying.addDependent(scale * i);
        }
        ASSERT_EQ(varying.finishDependent(2), 0) << scale;
        EXPECT_NEAR(varying.getDependentStdDev() / scale, std::sqrt(8.25), 1e-12) << scale;
        ZYRCAVarList same;
        ZYRCAVarList rounding;
        for (int i = 0; i < 6; ++i) {
            same.addDependent(3.0 * scale);
            rounding.addDependent(i % 2 == 0 ? 3.0 * scale : std::nextafter(3.0 * scale, 0.0));
        }
        EXPECT_EQ(same.finishDependent(2), -2) << scale;
        EXPECT_EQ(rounding.finishDependent(2), -2) << scale;
    }
}
