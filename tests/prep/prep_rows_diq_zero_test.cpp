// Quantile groups follow the database's equality: 0 and -0 are one value
// (they differ only in their sign bit), so a column holding both gets the
// groups of the same column with every zero positive.
#include "tests/prep/PrepDiqFixture.h"

namespace {

using namespace preprows;

TEST_F(DiqTest, ZeroAndNegativeZeroShareTheirGroups) {
    struct Case {
        const char* mixed;
        const char* positive;
        int n;
    };
    const Case cases[] = {
        {"(-1), (0), ('-0'), (0), ('-0'), (1)", "(-1), (0), (0), (0), (0), (1)", 3},
        {"('-0'), (0), ('-0'), (0), (2), (3)", "(0), (0), (0), (0), (2), (3)", 2},
        {"(0), ('-0'), ('-0'), ('-0')", "(0), (0), (0), (0)", 4},
    };
    for (const char* type : {"DOUBLE PRECISION", "FLOAT8"}) {
        for (const Case& c : cases) {
            const std::string positive = groups(c.positive, type, c.n);
            ASSERT_FALSE(positive.empty()) << type << " " << c.positive;
            EXPECT_EQ(groups(c.mixed, type, c.n), positive) << type << " " << c.mixed;
        }
    }
    drop("QV");
    drop("QVQ");
}

} // namespace
