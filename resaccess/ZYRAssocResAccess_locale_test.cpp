// Reading under a locale whose decimal separator is a comma: every number
// reads as in the C locale.
#include "resaccess/ZYRAssocResAccess.h"
#include "resaccess/resaccess_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace resaccess_test;

namespace {

// Runs the reading functions while the process uses a German locale, from opening a file to the
// figures of rules and itemsets. SetUp switches the locale before each test and checks the
// separator; a failed assertion there skips the test body. TearDown goes back to the C locale,
// because setlocale acts on the whole process and would affect later tests.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the de_DE.UTF-8 locale is missing (scripts/install-deps generates it)";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// Uses a committed file. A conversion that obeyed the locale would stop at the point and read the
// average 3.6 as 3.
TEST_F(CommaLocale, FiveBaskets) {
    std::string file = fixture("baskets5.res");
    void* result = nullptr;
    ASSERT_EQ(ZYROpenAssocResult(file.data(), &result), 0);
    void* s = nullptr;
    ASSERT_EQ(ZYRGetAssocStatistics(result, &s), 0);
    EXPECT_FLOAT_EQ(ZYRGetAvgTransactionSize(s), 3.6f);
    EXPECT_FLOAT_EQ(ZYRGetMinimumSupport(s), 60.0f);
    EXPECT_FLOAT_EQ(ZYRGetMinimumConfidence(s), 70.0f);
    void* cursor = nullptr;
    void* rule = nullptr;
    ASSERT_EQ(ZYROpenRuleCursor(result, &cursor), 0);
    ASSERT_EQ(ZYRGetNextRule(cursor, &rule), 0);
    EXPECT_FLOAT_EQ(ZYRGetRuleConfidence(rule), 75.0f);
    EXPECT_FLOAT_EQ(ZYRGetRuleLift(rule), 0.94f);
    ZYRFreeRule(&rule);
    ZYRCloseAssocResult(&result);
}

TEST_F(CommaLocale, DecimalsOfStatisticsAndFields) {
    TempDir dir;
    // Builds a file whose threshold has a fraction: 62.5 would become 62, and the support 0.25
    // would become 0, if the comma were expected.
    std::string file = dir.write(
        "comma", header("1") + assocStatistics() + confidenceLine("62.5") +
                     itemsets(1, "   1    0.25       -4.00     0.94  [a]\n") + rules(0, ""));
    void* result = nullptr;
    ASSERT_EQ(ZYROpenAssocResult(file.data(), &result), 0);
    void* s = nullptr;
    ASSERT_EQ(ZYRGetAssocStatistics(result, &s), 0);
    EXPECT_FLOAT_EQ(ZYRGetMinimumConfidence(s), 62.5f);
    EXPECT_FLOAT_EQ(ZYRGetAvgTransactionSize(s), 3.6f);
    void* cursor = nullptr;
    void* itemset = nullptr;
    ASSERT_EQ(ZYROpenAssocItemsetCursor(result, &cursor), 0);
    ASSERT_EQ(ZYRGetNextItemset(cursor, &itemset), 0);
    EXPECT_FLOAT_EQ(ZYRGetItemsetSupport(itemset), 0.25f);
    ZYRFreeItemset(&itemset);
    ZYRCloseAssocResult(&result);
}

} // namespace
