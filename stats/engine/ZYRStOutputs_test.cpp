// The end of a statistics run's outputs: a held result is put in place only
// at a good end, and a run that traced a figure that is not a finite number
// does not end well.
#include "stats/engine/ZYRStOutputs.h"

#include "stats/engine/ZYRStatTrace.h"
#include "stats/result/ZYRStatUnivariateCurveResult.h"
#include "tests/kernel/input_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Saves a small result into path while saves are held.
void saveHeld(const std::string& path) {
    short rc = 0;
    ZYRStatUnivariateCurveResult result(rc, path.c_str(), ZYR_USE_TRAINING);
    ASSERT_EQ(rc, 0);
    result.setVariableName("y");
    result.setEquation(1.0, 2.0, 0.0, 0.0);
    ASSERT_EQ(result.save(), 0);
}

} // namespace

// One process: the good end first, then the end after a traced inf (the
// note lasts for the process, as it does for a run).
TEST(StatOutputs, HeldResultsTakeTheirPlaceOnlyAtAGoodEnd) {
    ZYRTestDir dir;
    std::string path = dir.path("r.cf");
    std::ofstream(path) << "earlier\n";
    ZYRStOutputs::begin();

    saveHeld(path);
    EXPECT_EQ(zyrTestContents(path), "earlier\n") << "a held save leaves the earlier file";
    EXPECT_EQ(ZYRStOutputs::finish(-2), -2);
    EXPECT_EQ(zyrTestContents(path), "earlier\n") << "a failed run drops what it held";

    saveHeld(path);
    EXPECT_EQ(ZYRStOutputs::finish(0), 0);
    std::string written = zyrTestContents(path);
    EXPECT_NE(written, "earlier\n") << "a good end puts the held result in place";

    std::ofstream(path) << "earlier\n";
    saveHeld(path);
    ZYRStatTrace::number(std::numeric_limits<double>::quiet_NaN());
    zyrTestLastMessage();
    EXPECT_EQ(ZYRStOutputs::finish(0), -2);
    EXPECT_EQ(zyrTestLastMessage(), ZYRStatTrace::cvNonFinite);
    EXPECT_EQ(zyrTestContents(path), "earlier\n") << "a run that traced nan keeps the earlier file";
}
