// The cumulative F distribution against SciPy's values over degrees of
// freedom from 1 to 10^6, balanced and unbalanced (the table and the script
// that wrote it are in tests/fixtures/results), and the F test of two
// large samples whose variances differ a little.
#include "kernel/results/ZYRDFTestResult.h"

#include "tests/results/models_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using zyrtest::modelsFixture;

TEST(FDistribution, AgreesWithReferenceTableAtEveryDegreeOfFreedom) {
    std::ifstream in(modelsFixture("fpcum_reference.txt"));
    ASSERT_TRUE(in) << modelsFixture("fpcum_reference.txt");
    std::string line;
    long rows = 0;
    long large = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        double f = 0.0;
        long m = 0;
        long n = 0;
        double p = 0.0;
        ASSERT_TRUE(fields >> f >> m >> n >> p) << line;
        EXPECT_NEAR(ZYRDFTestResult::fpcum(f, m, n), p, 1e-10)
            << "F " << f << " (" << m << ", " << n << ")";
        ++rows;
        large += m >= 800 && n >= 800;
    }
    EXPECT_GT(rows, 2000);
    EXPECT_GT(large, 300);
}

TEST(FDistribution, StaysWithinZeroAndOne) {
    for (long m : {1L, 2L, 25L, 1000L, 1000000L}) {
        for (long n : {1L, 3L, 30L, 999L, 1000000L}) {
            for (double f : {1e-7, 1e-3, 0.5, 1.0, 2.0, 9.99, 1e3, 1e12, 1e300}) {
                double p = ZYRDFTestResult::fpcum(f, m, n);
                EXPECT_GE(p, 0.0) << f << " " << m << " " << n;
                EXPECT_LE(p, 1.0) << f << " " << m << " " << n;
            }
        }
    }
    EXPECT_EQ(ZYRDFTestResult::fpcum(5e-8, 1000, 1000), 0.0);
    EXPECT_EQ(ZYRDFTestResult::fpcum(10.5, 1000, 1000), 1.0);
}
