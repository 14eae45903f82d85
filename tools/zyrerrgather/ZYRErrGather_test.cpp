// The gatherer's choice of the most severe task and its reading of a
// last-message file's code.
#include "tools/zyrerrgather/ZYRErrGather.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(ZYRErrGather, MostSevereTaskFollowsTheSeverityOrder) {
    struct Case {
        std::vector<int> codes;
        int task;
    };
    // In {1, -2, -3} the negative -2 displaces 1 and the lower -3 displaces -2, giving task 2; an
    // equal code never displaces, so {-2, -3, -3} stays at task 1.
    const Case cases[] = {
        {{1, -2, -3}, 2}, {{0, 1, 0}, 1},       {{-2, -3, -3}, 1}, {{0, 0, 0}, 0}, {{-1, 1}, 0},
        {{1, 1, 1}, 0},   {{0, -1, -2, -1}, 2}, {{1, 0, -1}, 2},   {{-3, -2}, 0},  {{0}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mostSevereTask(c.codes), c.task) << ::testing::PrintToString(c.codes);
    }
}

TEST(ZYRErrGather, CodeIsTheSecondNumberOrZero) {
    struct Case {
        std::string text;
        int code;
    };
    // 70000 does not fit the short that receives the code, so the extraction fails and gives 0,
    // like a missing or non-numeric second number.
    const Case cases[] = {
        {"2303 -2 0\nmore", -2}, {"  12\n1 1", 1}, {std::string(512, ' '), 0}, {"", 0}, {"12 x", 0},
        {"4799 -3", -3},         {"1 70000", 0},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(readLastMessageCode(in), c.code) << c.text;
    }
}
