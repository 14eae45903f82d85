// Regions over a real one-record input: distances (cyclic, universal
// variances, categorical blocks), cross sums, halving, the split and
// overtraining tests, the error report and the basis function.
#include "mining/rbf/ZYRRRegion.h"

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataInput.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRStatus.h"
#include "tests/rbf/rbf_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using zyrtest::RbfRun;
using zyrtest::RbfSetup;

namespace {

// x continuous, d discrete numeric, k1 and k2 categorical, y the target.
const char* kFields = "datafields 5\nx\ncont single 1 1 3\nd\ndiscr-num single 1 5 6\n"
                      "k1\ncat single 1 8 8\nk2\ncat single 1 10 10\ny\ncont single 1 12 14";

// One record; k1 given or blank.
short startOne(RbfRun& run, const std::vector<std::string>& active, const char* record) {
    RbfSetup s;
    s.data = std::string(record) + "\n";
    s.reclen = 15;
    s.fields = kFields;
    s.active = active;
    s.predicted = "y";
    const short rc = run.start(s);
    if (rc < 0) {
        return rc;
    }
    ZYRRRBFModel& m = *run.model;
    auto close = [&](const char* name, std::vector<const char*> values) {
        ZYRCategoricalField* f = m.pivDataSourceInput->findDiscrNonNumField(name);
        ZYRArray<char*> range(nullptr, 4);
        for (const char* v : values) {
            range.addAsLast(const_cast<char*>(v));
        }
        f->setValueRange(&range);
    };
    close("k1", {"a", "b", "c"});
    close("k2", {"p", "q"});
    m.computeVectorSize();
    return m.pivDataSourceInput->getNextRecord() ? 0 : -1;
}

void setVector(ZYRArray<double>* v, std::vector<double> values) {
    v->removeAll();
    for (double x : values) {
        v->addAsLast(x);
    }
}

} // namespace

TEST(rbf_region, Distances) {
    {
        RbfRun run;
        ASSERT_EQ(startOne(run, {"d"}, "  1  1 a q   5"), 0);
        run.model->pivDiscrNumActFields->get(0)->setCycle(12, 0);
        ZYRRRegion r(1, 0);
        setVector(r.pivCentreVector, {11});
        setVector(r.pivVarianceVector, {1});
        // 11 - 1 = 10 is wrapped to -2.
        EXPECT_DOUBLE_EQ(r.getNormSqDistToCentre(), 4.0);
        EXPECT_EQ(run.model->ivEffectiveDimension, 1);
        // A zero regional variance falls back on the universal variance.
        setVector(r.pivVarianceVector, {0});
        run.model->pivUniversalVariances = new ZYRArray<double>(0.0, 2);
        run.model->pivUniversalVariances->addAsLast(8.0);
        EXPECT_DOUBLE_EQ(r.getNormSqDistToCentre(), 0.5);
    }
    {
        RbfRun run;
        ASSERT_EQ(startOne(run, {"k1", "k2"}, "  1  1   q   5"), 0);
        ZYRRRBFModel& m = *run.model;
        ASSERT_EQ(m.ivVectorSize, 5);
        ASSERT_EQ(m.pivCategoryStarts->get(1), 3);
        ZYRRRegion r(1, 0);
        setVector(r.pivCentreVector, {0.9, 0.9, 0.9, 0.5, 0.25});
        // Only the second block counts, measured at its own start.
        EXPECT_DOUBLE_EQ(r.getNormSqDistToCentre(), 0.5625);
        EXPECT_EQ(m.ivEffectiveDimension, 2);
        EXPECT_EQ(m.pivMissingFlags->get(0), 1);
        EXPECT_EQ(m.pivMissingFlags->get(1), 0);
        // The side: only the second block's components weigh in.
        setVector(r.pivCovarianceVector, {-5, -5, -5, 0, 1});
        EXPECT_EQ(r.getSubdivisionNumber(), 1);
        EXPECT_EQ(m.ivEffectiveDimension, 2);

        // A categorical value adds exactly 1 * y to its own coordinate.
        m.setEffectiveDimensions();
        r.incrementActStatistics(3.0);
        for (long c = 0; c < 5; ++c) {
            EXPECT_EQ(r.pivCrossSums->get(c), c == 4 ? 3.0 : 0.0) << c;
        }
        // The missing value counts as a record, never as a value.
        EXPECT_EQ(r.pivCatActStats->get(0)->getTotalFrequency(), 1);
        EXPECT_EQ(r.pivCatActStats->get(0)->getSumOfFrequencies(), 0);
    }
}

TEST(rbf_region, Halving) {
    RbfRun run;
    ASSERT_EQ(startOne(run, {"x"}, "  1  1 a q   5"), 0);
    ZYRRRegion parent(1, 0);
    setVector(parent.pivCentreVector, {45});
    setVector(parent.pivVarianceVector, {2});
    setVector(parent.pivCovarianceVector, {6});
    parent.ivVarianceY = 4.0;
    short rc = 0;
    ZYRRRegion one(rc, &parent, 1, 2, 1);
    EXPECT_EQ(rc, 0);
    ZYRRRegion two(rc, &parent, 2, 3, 2);
    EXPECT_EQ(rc, 0);
    EXPECT_DOUBLE_EQ(one.pivCentreVector->get(0), 45 + 0.6 * 6 / 2);
    EXPECT_DOUBLE_EQ(two.pivCentreVector->get(0), 45 - 0.6 * 6 / 2);
    EXPECT_EQ(one.pivVarianceVector->get(0), 2.0);
    EXPECT_EQ(two.pivVarianceVector->get(0), 2.0);
    EXPECT_EQ(one.pivCovarianceVector->numberOfElements(), 0);
    EXPECT_EQ(one.ivVarianceY, 0.0);

    ZYRRRegion bad(rc, &parent, 3, 4, 3);
    EXPECT_EQ(rc, -2);
    EXPECT_NE(run.lineOf(3222).find("3"), std::string::npos);
    EXPECT_EQ(bad.pivCentreVector->numberOfElements(), 0);

    parent.ivVarianceY = 0.0;
    ZYRRRegion flat(rc, &parent, 1, 5, 4);
    EXPECT_EQ(rc, -2);
    EXPECT_TRUE(run.has(3229));
    parent.ivVarianceY = 4.0;
    setVector(parent.pivVarianceVector, {0});
    ZYRRRegion zero(rc, &parent, 1, 6, 5);
    EXPECT_EQ(rc, -2);
    EXPECT_TRUE(run.has(3236));

    // Vectors of different sizes are reported and copied all the same.
    ZYRArray<double> a(0.0, 2), b(0.0, 2), c(0.0, 2);
    a.addAsLast(1);
    b.addAsLast(1);
    b.addAsLast(2);
    ZYRRDivisibleObject odd(&a, &b, &c, nullptr);
    EXPECT_NE(run.lineOf(3221).find("0"), std::string::npos);
    EXPECT_EQ(odd.pivCentreVector->numberOfElements(), 2);
    EXPECT_EQ(odd.pivCovarianceVector->numberOfElements(), 1);
}

TEST(rbf_region, SplitOvertrainingAndErrors) {
    RbfRun run;
    ASSERT_EQ(startOne(run, {"x"}, "  1  1 a q   5"), 0);
    ZYRRRBFModel& m = *run.model;
    m.ivAccuracy = 12.9;
    struct Case {
        double r;
        int split;
    } cases[] = {{12.0, 0}, {12.5, 1}};
    for (const Case& c : cases) {
        ZYRRRegion region(7, 1);
        // Equal training and test errors: never overtrained.
        region.updateErrors(c.r / 25, 0.0, 0);
        region.updateErrors(c.r / 25, 1.0, 1);
        EXPECT_EQ(region.toBeSplit(1.0), c.split) << c.r;
    }
    EXPECT_NE(run.lineOf(3244).find("12.000"), std::string::npos);

    struct Over {
        double test, train;
        int overtrained;
    } overs[] = {{1.0, 1.0, 0}, {1.0, 0.5, 1}, {1.0, 0.6, 0}, {0.0, 0.0, 0}};
    for (const Over& o : overs) {
        ZYRRRegion region(8, 1);
        region.updateErrors(o.test, 0.0, 0);
        region.updateErrors(o.train, 0.0, 1);
        EXPECT_EQ(region.isOvertrained(1.0), o.overtrained) << o.test << " " << o.train;
    }

    // A region without test records prints no error line.
    ZYRRRegion quiet(9, 1);
    quiet.updateErrors(0.5, 0.0, 1);
    quiet.printErrors(1.0);
    EXPECT_FALSE(run.has(3246));
    quiet.updateErrors(0.5, 0.0, 0);
    quiet.printErrors(1.0);
    EXPECT_TRUE(run.has(3246));

    // A target of 0 adds |p| as its relative error.
    ZYRRRegion rel(10, 1);
    rel.updateErrors(-0.75, 0.0, 1);
    EXPECT_DOUBLE_EQ(rel.ivTrainSumRel, 0.75);
    rel.updateErrors(3.0, 2.0, 1);
    EXPECT_DOUBLE_EQ(rel.ivTrainSumRel, 1.25);
}

// A cyclic discrete field whose values straddle the cycle end has its mean
// near the end, unwrapped towards the most frequent value.
TEST(rbf_region, CyclicMean) {
    RbfRun run;
    RbfSetup s;
    s.data = " 11   1\n 11   2\n  0   3\n  1   4\n";
    s.reclen = 8;
    s.fields = "datafields 2\nd\ndiscr-num single 1 1 3\ny\ncont single 1 5 7";
    s.active = {"d"};
    s.predicted = "y";
    ASSERT_GE(run.start(s), 0);
    ZYRRRBFModel& m = *run.model;
    ZYRNumericField* d = m.pivDiscrNumActFields->get(0);
    d->setCycle(12, 0);
    ZYRDataInput* source = m.pivDataSourceInput;
    while (source->getNextRecord()) {
        m.computeVectorSize();
        m.setEffectiveDimensions();
    }
    ASSERT_EQ(d->getNbValues(), 3);
    ZYRRRegion r(1, 0);
    ASSERT_EQ(source->rewind(), 0);
    while (source->getNextRecord()) {
        m.setEffectiveDimensions();
        r.incrementActStatistics(1.0);
    }
    EXPECT_DOUBLE_EQ(r.getDNMean(0), (11 + 11 + 12 + 13) / 4.0);
    // The variance over the unwrapped values, n - 1.
    EXPECT_NEAR(r.getDNVariance(0), (121 + 121 + 144 + 169) / 3.0 - 47.0 * 47.0 / 12.0, 1e-12);
    d->setCycle(0, 0);
    EXPECT_DOUBLE_EQ(r.getDNMean(0), (11 + 11 + 0 + 1) / 4.0);
}

TEST(rbf_region, Gaussian) {
    EXPECT_EQ(gaussian(1.0, 0), 0.0);
    EXPECT_EQ(gaussian(1.0, -1), 0.0);
    EXPECT_DOUBLE_EQ(gaussian(2.0, 2), std::exp(-1.0));
    EXPECT_EQ(gaussian(308.0, 1), 0.0);
    EXPECT_GT(gaussian(307.0, 1), 0.0);
}
