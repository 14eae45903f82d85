// The numeric module: storage, the normal and t quantiles and the F
// distribution against R, and the regression records.
#include "stats/engine/ZYRLIEquation.h"
#include "stats/engine/ZYRStPeerValues.h"
#include "stats/engine/zyrsscmf.h"

#include <gtest/gtest.h>

#include <cmath>

// Exercises the numeric helpers one group at a time, first against fixed constants and then, for
// the quantiles and the F distribution, against the reference table that zyrStPeerValues loads.
// The quantile functions give 0.0 on failure and report the reason through err, so the tests look
// at both. No state passes from one test to the next; a test that needs the table loads it itself.
TEST(StNumeric, StorageIsZeroFilledAndNullSafe) {
    auto* v = static_cast<double*>(grabvec(5, 8));
    ASSERT_NE(v, nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v[i], 0.0);
    }
    freevec(v);
    double** m = grabmat(3, 4);
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(m[i][j], 0.0);
        }
    }
    // Rows released and set to null earlier are skipped.
    freevec(m[1]);
    // freemat goes through all three rows, so the row released by hand has to be null or it would
    // be released twice.
    m[1] = nullptr;
    freemat(m, 3);
    freevec(nullptr);
    hfreevec(nullptr);
    freemat(nullptr, 7);
    // A count of zero yields null, which freevec accepts, so a caller needs no special case on
    // release.
    EXPECT_EQ(grabvec(0, 8), nullptr);
}

TEST(StNumeric, NormalQuantile) {
    // Starting at -1 proves that a successful call writes 0 to err.
    int err = -1;
    EXPECT_EQ(nordev(0.5, &err), 0.0);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(nordev(0.975, &err), 1.9599639845394423, 1e-15);
    EXPECT_NEAR(nordev(0.025, &err), -1.9599639845394425, 1e-15);
    // The ends 0 and 1 are refused too, since the quantile there is infinite. The 0.0 returned is
    // also the correct answer for p = 0.5, so only err tells failure from success.
    for (double p : {0.0, 1.0, -0.5, 2.0}) {
        EXPECT_EQ(nordev(p, &err), 0.0);
        EXPECT_EQ(err, ZYR_DIST_BAD_PROBABILITY) << p;
    }
    auto peer = zyrStPeerValues();
    const auto& ps = peer["qnorm.p"];
    const auto& qs = peer["qnorm"];
    ASSERT_EQ(ps.size(), qs.size());
    ASSERT_FALSE(ps.empty());
    for (size_t i = 0; i < ps.size(); ++i) {
        EXPECT_NEAR(nordev(ps[i], &err), qs[i], 2e-12) << ps[i];
        EXPECT_EQ(err, 0);
    }
}

TEST(StNumeric, StudentQuantile) {
    int err = -1;
    EXPECT_NEAR(tdev(0.975, 1, &err), 12.706204736174694, 1e-12);
    EXPECT_NEAR(tdev(0.975, 2, &err), 4.302652729749462, 1e-13);
    EXPECT_NEAR(tdev(0.975, 30, &err), 2.042272456301238, 1e-9);
    EXPECT_NEAR(tdev(0.3, 7, &err), -0.549109657, 1e-8);
    EXPECT_EQ(err, 0);
    struct Failure {
        double p;
        long df;
        int err;
    };
    // The third case has a valid p and valid degrees of freedom, yet p is so far out in the tail
    // that no quantile is delivered.
    for (const Failure& f :
         {Failure{1.0, 5, ZYR_DIST_BAD_PROBABILITY}, Failure{0.9, 0, ZYR_DIST_BAD_DEGREES},
          Failure{1e-300, 1, ZYR_DIST_NO_QUANTILE}}) {
        EXPECT_EQ(tdev(f.p, f.df, &err), 0.0);
        EXPECT_EQ(err, f.err) << f.p << " " << f.df;
    }
    auto peer = zyrStPeerValues();
    const auto& dfs = peer["qt.df"];
    const auto& ts = peer["qt"];
    ASSERT_FALSE(dfs.empty());
    for (size_t i = 0; i < dfs.size(); ++i) {
        long df = static_cast<long>(dfs[i]);
        // Hill's approximation itself is 2.8e-6 off at 3 and 1.5e-7 off at 5
        // degrees of freedom (the same formula evaluated in R gives the same
        // values to 1e-15).
        double tolerance = df <= 2 ? 5e-11 : df == 3 ? 3e-6 : df < 10 ? 2e-7 : 1e-8;
        EXPECT_NEAR(tdev(0.975, df, &err), ts[i], tolerance) << df;
    }
}

TEST(StNumeric, FDistribution) {
    EXPECT_EQ(fpcum(1.0, 1, 1), 0.5);
    // With 2 and 2 degrees of freedom the distribution is x / (1 + x), which gives 2.5 / 3.5
    // exactly.
    EXPECT_NEAR(fpcum(2.5, 2, 2), 2.5 / 3.5, 2e-16);
    EXPECT_NEAR(fpcum(3.0, 1, 10), 0.8860625878480795, 1e-15);
    // The far ends are exact: 11.0 gives 1.0 and 5e-8 gives 0.0. The two checks after them keep
    // 1.1e-7 and 10.5 from being flattened in the same way.
    EXPECT_EQ(fpcum(11.0, 25, 25), 1.0);
    EXPECT_EQ(fpcum(5e-8, 3, 4), 0.0);
    EXPECT_GT(fpcum(1.1e-7, 2, 2), 0.0);
    EXPECT_LT(fpcum(10.5, 30, 20), 1.0);

    auto peer = zyrStPeerValues();
    const auto& pf = peer["pf"];
    // The count is asserted because pf[0] to pf[6] are indexed directly below.
    ASSERT_EQ(pf.size(), 7u);
    EXPECT_NEAR(fpcum(3, 1, 10), pf[0], 1e-12);
    EXPECT_NEAR(fpcum(2.5, 2, 2), pf[1], 1e-12);
    // Large samples, which a cut at F > 640000 / n made 1.0.
    EXPECT_NEAR(fpcum(3.9, 1, 1000000), pf[2], 1e-10 * pf[2]);
    EXPECT_NEAR(fpcum(6.4, 1, 100000), pf[3], 1e-10 * pf[3]);
    EXPECT_NEAR(fpcum(2, 3, 500000), pf[4], 1e-10 * pf[4]);
    EXPECT_NEAR(fpcum(320001, 3, 2), pf[5], 1e-12);
    EXPECT_NEAR(fpcum(10.5, 30, 20), pf[6], 1e-12);
}

TEST(StNumeric, RegressionRecordsStartAtZero) {
    ZYRLIEquation equation(4);
    for (const ZYRStRVector* v :
         {&equation.ivCoefficient, &equation.ivStdError, &equation.ivBeta, &equation.ivTValue,
          &equation.ivTProbability, &equation.ivFValue, &equation.ivFProbability}) {
        ASSERT_EQ(v->GetNumberOfRows(), 4);
        for (long i = 0; i < 4; ++i) {
            EXPECT_EQ((*v)[i], 0.0);
        }
    }
    ZYRLIAnova anova;
    EXPECT_EQ(anova.rvRSquared, 0.0);
    EXPECT_EQ(anova.rvStandardError, 0.0);
    for (const ZYRLIAnovaMember* row : {&anova.ivRegression, &anova.ivResidual, &anova.ivTotal}) {
        EXPECT_EQ(row->ivDegreesOfFreedom, 0);
        EXPECT_EQ(row->rvSumOfSquares, 0.0);
        EXPECT_EQ(row->rvMeanSquare, 0.0);
        EXPECT_EQ(row->rvFValue, 0.0);
        EXPECT_EQ(row->rvFProbability, 0.0);
    }
}
