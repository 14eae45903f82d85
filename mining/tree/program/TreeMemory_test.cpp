// The memory budget: the warning above it, the end of the run beyond its
// tolerance, 64-bit budgets and the exit codes of ZYRLAbort.
#include "mining/tree/data/Array.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"

#include <gtest/gtest.h>

using namespace zyr::tree;

namespace {

// Sets budget and use for one test and puts them back.
struct Budget {
    // The initializers copy the three globals before the body overwrites them, so the saved values
    // are those from before the test. Clearing MemOverflow lets the test see the first warning
    // again.
    Budget(std::int64_t budget, std::int64_t use)
        : savedBudget(BufSize), savedUse(MemUsed), savedOverflow(MemOverflow) {
        BufSize = budget;
        MemUsed = use;
        MemOverflow = 0;
    }
    // Runs at the end of the test's scope, so a later test in the same process, such as one that
    // reads BufSize, meets the earlier values.
    ~Budget() {
        BufSize = savedBudget;
        MemUsed = savedUse;
        MemOverflow = savedOverflow;
    }
    std::int64_t savedBudget;
    std::int64_t savedUse;
    int savedOverflow;
};

constexpr std::int64_t kMiB = 1048576;

} // namespace

// Reads the globals without a Budget, so it holds as long as the other tests put back what they
// change.
TEST(TreeMemory, InitialRunValues) {
    EXPECT_EQ(BufSize, 64 * kMiB);
    EXPECT_EQ(MemCheckRelaxation, 1.2f);
    EXPECT_EQ(GrowthMaxDepth, 2147483647);
    EXPECT_EQ(SplitIndex, 0);
    EXPECT_EQ(SubsetStrat, 1);
    EXPECT_EQ(MaxCategSize, 15);
    EXPECT_EQ(FeatureWeights.capacity(), 16);
    EXPECT_EQ(FeatureWeights[3], 1.0f);
    EXPECT_EQ(FeatureNames.size(), 50);
    EXPECT_EQ(TreeName, "pruned.tree");
    EXPECT_EQ(WorkSpace, "/tmp");
    EXPECT_EQ(Cost, nullptr);
}

TEST(TreeMemory, WarningOnceAboveTheBudget) {
    // 1100 bytes lie above the budget of 1000 but below 1000 x 1.2 = 1200, so the warning is due
    // and the run goes on.
    Budget b(1000, 1100);
    testing::internal::CaptureStderr();
    EXPECT_EQ(WarnMemoryUsage(), 1);
    EXPECT_EQ(WarnMemoryUsage(), 0);
    CheckMemoryUsage();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("8601"), std::string::npos) << err;
    EXPECT_NE(err.find("1100"), std::string::npos) << err;
    EXPECT_EQ(err.find("8505"), std::string::npos) << "1.1 x the budget is tolerated";
    EXPECT_EQ(MemOverflow, 1);
}

TEST(TreeMemory, BudgetsBeyond32Bits) {
    // 4096 MiB is 2 to the power 32: cut to 32 bits the budget would be 0, and the use of 3072 MiB
    // would wrongly count as above it.
    Budget b(4096 * kMiB, 3 * 1024 * kMiB);
    EXPECT_EQ(BufSize, 4294967296LL);
    EXPECT_EQ(WarnMemoryUsage(), 0);
    CheckMemoryUsage();
    // One byte above the budget is enough for the warning.
    MemUsed = 4294967296LL + 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(WarnMemoryUsage(), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("4294967296"), std::string::npos) << err;
    EXPECT_NE(err.find("4294967297"), std::string::npos) << err;
}

TEST(TreeMemoryDeathTest, UseBeyondTheToleranceEndsTheRun) {
    // The threadsafe style starts the test binary anew for each death test instead of going on in
    // a forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 1201 is the first whole number above the tolerated 1200. The exit code -2 arrives as 254,
    // since the system keeps its low 8 bits.
    EXPECT_EXIT(
        {
            Budget b(1000, 1201);
            CheckMemoryUsage();
        },
        testing::ExitedWithCode(254), "8505");
    // Here the use starts at 0 and the array's own 1201 bytes break the limit, which shows that
    // Array does its accounting itself.
    EXPECT_EXIT(
        {
            Budget b(1000, 0);
            Array<char> big('x', 1201);
        },
        testing::ExitedWithCode(254), "8505");
    EXPECT_EXIT(ReportMemoryError(), testing::ExitedWithCode(254), "8505");
    EXPECT_EXIT(ZYRLAbort(-1), testing::ExitedWithCode(255), "");
    EXPECT_EXIT(ZYRLAbort(0), testing::ExitedWithCode(254), "");
}
