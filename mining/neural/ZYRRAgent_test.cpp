// The agent base's own operations: the use-mode check, the "-outliers"
// option, the text-length helper, the joining of field lists, the framework
// handler's messages, and the statistics result's field indicators.
#include "mining/neural/ZYRRAgent.h"

#include "kernel/results/ZYRDBasicDescrStatsResult.h"
#include "tests/neural/core/neural_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zyrtest::MessageLog;

// Checks the agent base without opening an input: each test sets up agents or fields in memory,
// calls one group of operations and compares codes, pointers or logged messages. A MessageLog is
// created ahead of the calls whose messages are checked, so that it can catch them. The tests own
// their fields through unique_ptr, while the arrays passed to the agent hold plain pointers to
// them.
TEST(neural_agent_base, UseModeAndOutliers) {
    MessageLog log;
    ZYRRAgent agent("A");
    for (long mode : {0L, 1L, 2L}) {
        agent.ivUseMode = mode;
        EXPECT_EQ(agent.checkUseMode(), 0);
    }
    agent.ivUseMode = 5;
    EXPECT_EQ(agent.checkUseMode(), -2);
    EXPECT_NE(log.lineOf(4453).find("5"), std::string::npos);

    struct Case {
        const char* options;
        long expected;
    } cases[] = {
        {"-outliers   MinMax", 3},
        {"2000 -outliers MissingValues", 2},
        {"-outliers ValidValues", 0},
        {"-outliers Foo", 1},
        {"-other", 1},
        {nullptr, 1},
    };
    for (const Case& c : cases) {
        // The option parser sets only 0, 2 or 3, so a 1 that is still there afterwards proves the
        // treatment was left alone.
        agent.ivOutlierTreatment = 1;
        agent.optionalOutlierTreatment(c.options);
        EXPECT_EQ(agent.ivOutlierTreatment, c.expected) << (c.options ? c.options : "null");
    }
    EXPECT_NE(log.lineOf(4445).find("-outliers Foo"), std::string::npos);
    ZYRRAgent::pause(0);
}

TEST(neural_agent_base, HelpersAndHandler) {
    ZYRArray<char*> none(nullptr, 2);
    EXPECT_EQ(zyrrGetMaxStrLength(&none), 0);
    EXPECT_EQ(zyrrGetMaxStrLength(nullptr), 0);
    // Null entries must be skipped: two of them still give a length of 0, and "abc" behind them
    // gives 3.
    none.addAsLast(nullptr);
    none.addAsLast(nullptr);
    EXPECT_EQ(zyrrGetMaxStrLength(&none), 0);
    none.addAsLast(const_cast<char*>("abc"));
    EXPECT_EQ(zyrrGetMaxStrLength(&none), 3);

    std::unique_ptr<ZYRNumericField> c(zyrtest::numeric("c"));
    std::unique_ptr<ZYRCategoricalField> d(zyrtest::categorical("d", {"x"}));
    ZYRArray<ZYRNumericField*> cont(nullptr, 2);
    cont.addAsLast(c.get());
    ZYRArray<ZYRField*> discr(nullptr, 2);
    discr.addAsLast(d.get());
    std::unique_ptr<ZYRArray<ZYRField*>> all(ZYRRAgent::concatContDiscr(&cont, &discr));
    ASSERT_EQ(all->numberOfElements(), 2);
    EXPECT_EQ(all->get(0), c.get());
    EXPECT_EQ(all->get(1), d.get());
    // A null list counts as empty, so only the one discrete field is left.
    std::unique_ptr<ZYRArray<ZYRField*>> one(ZYRRAgent::concatContDiscr(nullptr, &discr));
    EXPECT_EQ(one->numberOfElements(), 1);

    MessageLog log;
    ZYRR_errorHandler(4010, "Net", "", "", "", "");
    EXPECT_EQ(log.numbers(), std::vector<long>{4010});
    // The handler returns nothing; its severity can be seen only in the worst code the message
    // class keeps.
    EXPECT_EQ(ZYRMsg::cvSeverestReturnCode, -2);
}

// Gives each role its own indicator and looks the fields up by it: 0 for active, -1 for
// supplementary, -2 for predicted.
TEST(neural_agent_base, StatsResultIndicators) {
    MessageLog log;
    std::unique_ptr<ZYRNumericField> active(zyrtest::numeric("a"));
    std::unique_ptr<ZYRCategoricalField> activeCat(zyrtest::categorical("k", {"x", "y"}));
    std::unique_ptr<ZYRNumericField> supplementary(zyrtest::numeric("s"));
    std::unique_ptr<ZYRNumericField> predicted(zyrtest::numeric("p"));
    ZYRArray<ZYRNumericField*> cont(nullptr, 2);
    cont.addAsLast(active.get());
    ZYRArray<ZYRField*> discr(nullptr, 2);
    discr.addAsLast(activeCat.get());
    ZYRArray<ZYRField*> supp(nullptr, 2);
    supp.addAsLast(supplementary.get());
    // A result takes fields with complete statistics.
    for (ZYRNumericField* f : {active.get(), supplementary.get(), predicted.get()}) {
        f->initStatistics();
        f->setValue(1.0, 1);
        f->updateStatistics();
        f->completeStatistics();
    }
    activeCat->initStatistics();
    activeCat->setValue("x");
    activeCat->updateStatistics();
    activeCat->completeStatistics();
    ZYRDBasicDescrStatsResult result;
    // Here -2 is the indicator chosen for the predicted field, not an error code; success is the 0
    // compared with.
    ASSERT_EQ(ZYRRAgent::initializeStatsResult(&result, &cont, &discr, &supp, predicted.get(), -2),
              0);
    EXPECT_EQ(result.findFieldByIndicator(-2), result.findFieldByName("p"));
    EXPECT_NE(result.findFieldByIndicator(-1), nullptr);
    EXPECT_EQ(result.findFieldByIndicator(-1), result.findFieldByName("s"));
    // Both a and k carry indicator 0; the lookup is expected to give the numeric one.
    EXPECT_EQ(result.findFieldByIndicator(0), result.findFieldByName("a"));
}
