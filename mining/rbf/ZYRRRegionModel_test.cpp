// The region model over regions with set counts: the refinement scripts
// (splits, constant regions, cut-backs and their walk, the errors that end
// a refinement), prediction with few valid components and with constant
// regions, the accuracy rule, and the quantile bands.
#include "mining/rbf/ZYRRRegionModel.h"

#include "kernel/fields/ZYRNumericField.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRRegion.h"
#include "mining/rbf/ZYRRStatus.h"
#include "tests/rbf/rbf_test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using zyrtest::RbfRun;
using zyrtest::RbfSetup;

namespace {

using Tree = ZYRRVolumeDecompositionTree;

// Five continuous active fields a .. e and y; records give a only, and all.
const char* kFields = "datafields 6\na\ncont single 1 1 3\nb\ncont single 1 5 7\n"
                      "c\ncont single 1 9 11\nd\ncont single 1 13 15\ne\ncont single 1 17 19\n"
                      "y\ncont single 1 21 23";

short start(RbfRun& run, std::vector<std::string> active, const std::string& data) {
    RbfSetup s;
    s.data = data;
    s.reclen = 24;
    s.fields = kFields;
    s.active = std::move(active);
    s.predicted = "y";
    const short rc = run.start(s);
    if (rc < 0) {
        return rc;
    }
    ZYRRRBFModel& m = *run.model;
    m.computeVectorSize();
    m.ivMinRegionSize = 5;
    m.ivMaxCenters = 8;
    m.ivInCount = 2;
    m.ivOutCount = 1;
    return 0;
}

// Gives a region counts and sums: n training records with targets of mean
// mean and variance var, and t test records.
void counts(ZYRRRegion* r, long n, long t, double mean, double var) {
    r->ivTrainCount = n;
    r->ivTestCount = t;
    r->ivCount = static_cast<double>(n);
    r->ivSumY = mean * n;
    r->ivSumY2 = (var + mean * mean) * n;
    for (long i = 0; i < t; ++i) {
        r->updateErrors(0.0, 0.0, 0);
    }
    r->ivTestCount = t;
}

// Splits the leaf holding r into two copies, as a decomposition pass does.
void split(ZYRRRegionModel& rm, ZYRRRegion* r) {
    Tree::Cursor c(rm.pivTree);
    for (c.setToFirst(Tree::PreOrder); c.isValid() && c.element() != r;
         c.setToNext(Tree::PreOrder)) {
    }
    for (long child = 1; child <= 2; ++child) {
        auto* made = new ZYRRRegion(r, ++rm.ivRegionCounter, rm.pivRegionList->numberOfElements());
        Tree::Cursor at = c;
        rm.pivTree.addAsChild(at, child, made);
        rm.pivRegionList->addAsLast(made);
    }
    r->ivCollecting = 0;
}

ZYRRRegion* find(ZYRRRegionModel& rm, long number) {
    Tree::Cursor c(rm.pivTree);
    for (c.setToFirst(Tree::PreOrder); c.isValid(); c.setToNext(Tree::PreOrder)) {
        if (c.element()->ivRegionNumber == number) {
            return c.element();
        }
    }
    return nullptr;
}

std::vector<long> listNumbers(const ZYRRRegionModel& rm) {
    std::vector<long> out;
    for (long i = 0; i < rm.pivRegionList->numberOfElements(); ++i) {
        out.push_back(rm.pivRegionList->get(i)->ivRegionNumber);
        EXPECT_EQ(rm.pivRegionList->get(i)->ivListPosition, i);
    }
    return out;
}

const std::string kOneRecord = "  1   2   3   4   5   6\n";

} // namespace

TEST(rbf_region_model, SplitsAndConstantRegions) {
    RbfRun run;
    ASSERT_EQ(start(run, {"a"}, kOneRecord), 0);
    ZYRRRegionModel rm;
    rm.pivRootRegion->pivVarianceVector->replaceAtPosition(0, 1.0);
    rm.pivRootRegion->pivCentreVector->replaceAtPosition(0, 7.0);
    counts(rm.pivRootRegion, 40, 0, 2.0, 1.0);
    rm.ivRegionCounter = 10;
    int noSplit = 0;
    // A decomposition pass before the last: the children take the next two
    // numbers, are appended, and carry copies of the parent's vectors.
    ASSERT_EQ(rm.updateAndRefineRegions(-1, &noSplit), 0);
    EXPECT_EQ(noSplit, 0);
    EXPECT_EQ(listNumbers(rm), (std::vector<long>{1, 11, 12}));
    EXPECT_EQ(find(rm, 11)->pivCentreVector->get(0), 7.0);
    EXPECT_EQ(find(rm, 12)->pivCentreVector->get(0), 7.0);
    EXPECT_EQ(rm.pivRootRegion->ivCollecting, 0);

    // 11 is too small to split; 12, last in the list, is constant.
    counts(find(rm, 11), 8, 0, 3.0, 2.0);
    counts(find(rm, 12), 20, 0, 1.5, 0.0);
    ASSERT_EQ(rm.updateAndRefineRegions(0, &noSplit), 0);
    EXPECT_EQ(noSplit, 1);
    EXPECT_NE(run.lineOf(3243).find("11"), std::string::npos);
    EXPECT_EQ(listNumbers(rm), (std::vector<long>{1, 11}));
    ZYRRRegion* constant = find(rm, 12);
    EXPECT_EQ(constant->ivListPosition, -1);
    EXPECT_EQ(constant->ivConstant, 1);
    EXPECT_EQ(constant->ivCollecting, 0);
    EXPECT_DOUBLE_EQ(constant->ivWeight, 1.5 - run.model->ivPredictedMean);
    EXPECT_EQ(rm.ivConstantRegions, 1);
    EXPECT_NE(run.lineOf(3234).find("12"), std::string::npos);
}

TEST(rbf_region_model, CutBackInAFitPass) {
    RbfRun run;
    ASSERT_EQ(start(run, {"a"}, kOneRecord), 0);
    ZYRRRegionModel rm;
    rm.pivRootRegion->ivCollecting = 0;
    split(rm, rm.pivRootRegion); // 2, 3
    split(rm, find(rm, 2));      // 4, 5
    split(rm, find(rm, 5));      // 6, 7
    split(rm, find(rm, 3));      // 8, 9
    ASSERT_EQ(listNumbers(rm), (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // 4 has no test record: it goes with its sibling's whole subtree (5, 6
    // and 7), and 2 stays in the list as an inactive leaf. The walk goes on
    // with 8 and 9, which stay too small to split.
    counts(find(rm, 4), 20, 0, 1.0, 1.0);
    counts(find(rm, 6), 20, 10, 1.0, 1.0);
    counts(find(rm, 7), 20, 10, 1.0, 1.0);
    counts(find(rm, 8), 8, 4, 1.0, 1.0);
    counts(find(rm, 9), 8, 4, 1.0, 1.0);
    rm.pivRootRegion->pivVarianceVector->replaceAtPosition(0, 1.0);
    rm.pivRootRegion->ivVarianceY = 1.0;
    int noSplit = 0;
    ASSERT_EQ(rm.updateAndRefineRegions(2, &noSplit), 0);
    EXPECT_EQ(noSplit, 1);
    EXPECT_NE(run.lineOf(3248).find("4"), std::string::npos);
    EXPECT_EQ(find(rm, 4), nullptr);
    EXPECT_EQ(find(rm, 5), nullptr);
    EXPECT_EQ(find(rm, 6), nullptr);
    EXPECT_EQ(rm.pivTree.numberOfElements(), 5);
    std::vector<long> list = listNumbers(rm);
    EXPECT_EQ(list, (std::vector<long>{1, 2, 3, 9, 8}));
    EXPECT_NE(run.lineOf(3243).find("9"), std::string::npos) << "the walk went on after 2";
    EXPECT_EQ(find(rm, 2)->ivCollecting, 0);
}

TEST(rbf_region_model, RefinementErrors) {
    {
        RbfRun run;
        ASSERT_EQ(start(run, {"a"}, kOneRecord), 0);
        ZYRRRegionModel rm;
        split(rm, rm.pivRootRegion);
        counts(find(rm, 2), 3, 2, 1.0, 1.0);
        counts(find(rm, 3), 30, 10, 1.0, 1.0);
        int noSplit = 0;
        // A leaf below the minimum size whose parent is the root.
        EXPECT_EQ(rm.updateAndRefineRegions(0, &noSplit), -2);
        EXPECT_NE(run.lineOf(3243).find("3"), std::string::npos);
        EXPECT_TRUE(run.has(3274));
    }
    {
        RbfRun run;
        ASSERT_EQ(start(run, {"a", "b"}, kOneRecord), 0);
        ZYRRRegionModel rm;
        counts(rm.pivRootRegion, 40, 0, 2.0, 1.0);
        rm.pivRootRegion->pivVarianceVector->replaceAtPosition(0, 1.0);
        int noSplit = 0;
        // The second component of the root's variance is 0: the refinement
        // ends with -2 and the process goes on.
        EXPECT_EQ(rm.updateAndRefineRegions(0, &noSplit), -2);
        EXPECT_NE(run.lineOf(3236).find("1"), std::string::npos);
    }
}

TEST(rbf_region_model, Prediction) {
    RbfRun run;
    ASSERT_EQ(
        start(run, {"a", "b", "c", "d", "e"}, "  1                   6\n  1   2   3   4   5   6\n"),
        0);
    ZYRRRBFModel& m = *run.model;
    ZYRRRegionModel rm;
    for (long i = 0; i < 5; ++i) {
        rm.pivRootRegion->pivVarianceVector->replaceAtPosition(i, 1.0);
    }
    rm.pivRootRegion->ivWeight = 2.0;
    ASSERT_EQ(m.pivDataSourceInput->getNextRecord(), 1);
    int valid = 1;
    double nearest = 0.0;
    EXPECT_EQ(rm.predict(valid, &nearest), -DBL_MAX);
    EXPECT_EQ(valid, 0) << "one of five components is below a quarter";
    EXPECT_EQ(nearest, DBL_MAX);

    ASSERT_EQ(m.pivDataSourceInput->getNextRecord(), 1);
    const double p = rm.predict(valid, &nearest);
    EXPECT_EQ(valid, 1);
    EXPECT_DOUBLE_EQ(nearest, 1 + 4 + 9 + 16 + 25);
    EXPECT_DOUBLE_EQ(p, 2.0 * gaussian(55.0, 5));

    // With constant regions the owner comes first; a constant owner gives
    // its weight and distance 0.
    split(rm, rm.pivRootRegion);
    ZYRRRegion* two = find(rm, 2);
    ZYRRRegionModel::removeFromList(rm.pivRegionList, two);
    two->ivConstant = 1;
    two->ivWeight = -4.5;
    rm.ivConstantRegions = 1;
    rm.pivRootRegion->pivCovarianceVector->replaceAtPosition(0, 1.0);
    EXPECT_EQ(rm.predict(valid, &nearest), -4.5);
    EXPECT_EQ(nearest, 0.0);
    EXPECT_EQ(valid, 1);
}

TEST(rbf_region_model, AccuracyRule) {
    RbfRun run;
    ASSERT_EQ(start(run, {"a"}, kOneRecord), 0);
    run.model->ivAccuracy = 12.9;
    ZYRRRegionModel rm;
    ZYRRRegion* root = rm.pivRootRegion;
    gvQualityValue = 7.0;
    EXPECT_EQ(rm.fitIsAccurate(), 0) << "no test record";
    EXPECT_EQ(gvQualityValue, 7.0);
    root->updateErrors(0.5, 0.0, 0);
    root->ivVarianceY = 0.0;
    EXPECT_EQ(rm.fitIsAccurate(), 0) << "no variance";
    EXPECT_EQ(gvQualityValue, 7.0);
    root->ivVarianceY = 1.0;
    EXPECT_EQ(rm.fitIsAccurate(), 1) << "12.5 against 12.9 itself";
    EXPECT_DOUBLE_EQ(gvQualityValue, 0.125);
}

TEST(rbf_region_model, QuantileBands) {
    RbfRun run;
    ASSERT_EQ(start(run, {"a"}, kOneRecord), 0);
    ZYRRRegionModel rm;
    rm.pivQuantileLabels = new ZYRArray<double>(0.0, 2);
    rm.pivQuantileLabels->addAsLast(10);
    rm.pivQuantileLabels->addAsLast(50);
    rm.ivNbQuantiles = 2;
    rm.pivQuantileValues = new ZYRArray<double>(0.0, 2);
    rm.pivQuantileValues->addAsLast(1.5);
    rm.pivQuantileValues->addAsLast(4.0);
    ASSERT_EQ(rm.initializeQuantiles(), 0);
    ASSERT_EQ(rm.pivQuantileRegions->numberOfElements(), 3);
    long band = -1;
    EXPECT_EQ(rm.determineQuantile(1.5, band), rm.pivQuantileRegions->get(0));
    EXPECT_EQ(band, 0) << "a value equal to a quantile falls in the lower band";
    rm.determineQuantile(2.0, band);
    EXPECT_EQ(band, 1);
    rm.determineQuantile(9.0, band);
    EXPECT_EQ(band, 2);

    for (long q : {0L, 2L}) {
        rm.pivQuantileRegions->get(q)->ivTrainCount = 3;
        rm.pivQuantileRegions->get(q)->ivTestCount = 1;
    }
    rm.eliminateEmptyQuantiles();
    EXPECT_EQ(rm.ivNbQuantiles, 1);
    ASSERT_EQ(rm.pivQuantileLabels->numberOfElements(), 1);
    EXPECT_EQ(rm.pivQuantileLabels->get(0), 10.0);
    EXPECT_EQ(rm.pivQuantileValues->get(0), 1.5);
    EXPECT_EQ(rm.pivQuantileRegions->numberOfElements(), 2);
    EXPECT_EQ(rm.pivQuantileValuesBefore->numberOfElements(), 2);

    // An empty last band loses its lower boundary, a label of 0 included.
    rm.pivQuantileLabels->removeAll();
    rm.pivQuantileLabels->addAsLast(0.0);
    rm.pivQuantileLabels->addAsLast(10.0);
    rm.pivQuantileValues->removeAll();
    rm.pivQuantileValues->addAsLast(0.0);
    rm.pivQuantileValues->addAsLast(1.0);
    rm.ivNbQuantiles = 2;
    ASSERT_EQ(rm.initializeQuantiles(), 0);
    for (long q : {0L, 1L}) {
        rm.pivQuantileRegions->get(q)->ivTrainCount = 3;
        rm.pivQuantileRegions->get(q)->ivTestCount = 1;
    }
    rm.eliminateEmptyQuantiles();
    ASSERT_EQ(rm.pivQuantileLabels->numberOfElements(), 1);
    EXPECT_EQ(rm.pivQuantileLabels->get(0), 0.0);
    EXPECT_EQ(rm.pivQuantileValues->numberOfElements(), 1);
    EXPECT_EQ(rm.pivQuantileRegions->numberOfElements(), 2);
}
