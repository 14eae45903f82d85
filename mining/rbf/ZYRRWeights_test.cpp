// The weight pass of a region model rebuilt from a hand-written stored result
// (tests/rbf/weights: a root and two leaves over 60 records) against the
// least-squares weights that numpy.linalg.lstsq gave once
// (tests/rbf/weights/weights_peer.py, output in weights_peer.expected): all
// three regions, and a second tree whose far leaf is pruned to 0.0 while the
// other two get the solution without its column.
#include "mining/rbf/ZYRRRBFControl.h"

#include "kernel/results/ZYRDPredictionResult.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRRegion.h"
#include "mining/rbf/ZYRRRegionModel.h"
#include "tests/rbf/rbf_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

using zyrtest::RbfRun;
using zyrtest::RbfSetup;

namespace {

std::string fixture(const std::string& name) {
    const char* source = std::getenv("ZYR_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/tests/rbf/weights/" + name;
}

struct Case {
    const char* result;
    std::map<std::string, double> weights; // by region label
};

} // namespace

TEST(rbf_weights, RebuiltTreeGetsTheLeastSquaresWeights) {
    const Case cases[] = {
        {"weights.res",
         {{"1", -1.1328460311788191}, {"2", 7.7381824580265679}, {"3", -4.1330057024722731}}},
        // Leaf 3 lies far from every record: pruned, and the system solved
        // without its column.
        {"weights_far.res", {{"1", -5.2545665708831635}, {"2", 11.395911539126036}, {"3", 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        RbfSetup s;
        s.data = zyrtest::readFile(fixture("weights.dat"));
        s.reclen = 23;
        s.fields = "datafields 3\nx1\ncont single 1 1 6\nx2\ncont single 1 8 13\n"
                   "y\ncont single 1 15 22";
        s.active = {"x1", "x2"};
        s.predicted = "y";
        s.useMode = "test";
        s.inputResult = fixture(c.result);
        RbfRun run;
        ASSERT_GE(run.start(s), 0);
        ZYRRRBFModel& m = *run.model;
        ZYRDPredictionResult* stored = nullptr;
        ASSERT_GE(m.readResultStatistics(stored), 0);
        m.computeVectorSize();
        ZYRRRBFControl control;
        ASSERT_GE(control.buildResultRegions(stored), 0);
        EXPECT_EQ(m.ivPredictedMean, 12.5);

        ASSERT_EQ(control.computeWeights(), 0);
        const auto* list = control.pivRegionModel->pivRegionList;
        ASSERT_EQ(list->numberOfElements(), 3);
        for (long i = 0; i < list->numberOfElements(); ++i) {
            const ZYRRRegion* r = list->get(i);
            const double want = c.weights.at(std::to_string(r->ivRegionNumber));
            if (want == 0.0) {
                EXPECT_EQ(r->ivWeight, 0.0) << "region " << r->ivRegionNumber;
            } else {
                EXPECT_NEAR(r->ivWeight, want, 1e-8 * std::fabs(want))
                    << "region " << r->ivRegionNumber;
            }
        }
        EXPECT_FALSE(run.has(3213)) << "solver failure";
        delete stored;
        m.pivStoredResult = nullptr;
    }
}
