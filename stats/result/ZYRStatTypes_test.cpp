// The shared statistics enumerations stand on their own beside the use
// mode, and keep codes outside their named values.
#include "kernel/params/ZYRUseMode.h"
#include "stats/result/ZYRStatTypes.h"

#include <gtest/gtest.h>
#include <type_traits>

// Compile-time checks pin int as the underlying type of the six enumerations, so a change of type
// stops the build. The test below checks codes outside the named values and some fixed numbers at
// run time.
static_assert(std::is_same_v<std::underlying_type_t<ZYR_StCurveType>, int>);
static_assert(std::is_same_v<std::underlying_type_t<ZYR_StatResultType>, int>);
static_assert(std::is_same_v<std::underlying_type_t<ZYR_StDiagonalChange>, int>);
static_assert(std::is_same_v<std::underlying_type_t<ZYR_StHowNumberOfFactor>, int>);
static_assert(std::is_same_v<std::underlying_type_t<ZYR_StFactorRotation>, int>);
static_assert(std::is_same_v<std::underlying_type_t<ZYR_StPrinComFrom>, int>);

TEST(StatTypes, CodesOutsideTheTablesKeepTheirValue) {
    // 7 lies above the largest named curve code (6) and -1 below the smallest (0); the fixed
    // underlying type makes both casts well defined.
    for (int code : {7, -1}) {
        ZYR_StCurveType t = static_cast<ZYR_StCurveType>(code);
        EXPECT_EQ(static_cast<int>(t), code);
    }
    EXPECT_EQ(ZYR_ST_CURVE_BEST_FIT, 6);
    EXPECT_EQ(ZYR_SR_LINEAR_REGRESSION, 6);
    EXPECT_EQ(ZYR_ST_DIAGONAL_MAR, 2);
    EXPECT_EQ(ZYR_ST_FACTORS_RETAIN, 2);
    EXPECT_EQ(ZYR_ST_ROTATION_QRM, 2);
    EXPECT_EQ(ZYR_ST_PRINCOM_COVARIANCE, 1);
    EXPECT_EQ(ZYR_USE_APPLICATION, 2);
}
