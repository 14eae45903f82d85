// The correlation pass and the removal of unusable fields, over small flat
// files.
#include "stats/engine/ZYRStInput.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "tests/kernel/input_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A flat file of three numeric columns A, B, C, four characters each.
struct Fixture {
    // Declared before input, so the directory is set up before the cursor and destroyed after it.
    ZYRTestDir dir;
    std::unique_ptr<ZYRDataSourceInput> input;
    std::string messages;

    explicit Fixture(const std::string& records) {
        std::string data = dir.file("d", records);
        messages = dir.path("msg");
        ZYRMsg::init(nullptr, messages.c_str(), dir.path("lst").c_str(), 0, nullptr);
        // The severest code is static and would carry over from an earlier test.
        ZYRMsg::cvSeverestReturnCode = 0;
        short rc = 0;
        // Records are 12 characters long, with A in columns 1 to 4, B in 5 to 8 and C in 9 to 12.
        // The record "   1   x   5" gives A = 1, C = 5 and no valid value for B.
        input = zyrTestInput("F\ndatatype UVXFILE\ndatafiles 1\n" + data +
                                 "\nrecllen 12\ndatafields 3\nA\nnum single 1 1 4 \n"
                                 "B\nnum single 1 5 8 \nC\nnum single 1 9 12 \n"
                                 "computed-fields 0\nrecord-filter-disjunctions 0\n",
                             rc);
    }
    // Number and text of each message reported.
    std::vector<std::pair<long, std::string>> reported() const {
        std::vector<std::pair<long, std::string>> out;
        std::ifstream in(messages);
        std::string line;
        while (std::getline(in, line)) {
            char* end = nullptr;
            // Steps over a leading E or W and parses the number after it. A line without a number
            // there gives 0 and is left out of the list.
            long number = std::strtol(line.c_str() + (line[0] == 'E' || line[0] == 'W'), &end, 10);
            if (number > 0) {
                out.emplace_back(number, line);
            }
        }
        return out;
    }
};

// Each name is a heap copy, because the removal of unusable fields frees the names it takes out
// with delete[].
ZYRArray<char*>* names(std::initializer_list<const char*> list) {
    auto* a = new ZYRArray<char*>(nullptr, static_cast<long>(list.size()));
    for (const char* n : list) {
        a->addAsLast(zyrNewStr(n));
    }
    return a;
}

struct Names {
    ZYRArray<char*>* list;
    // Frees the names still in the list; those removed by the pass are already gone. Being a
    // destructor, it also runs when an ASSERT leaves the test early.
    ~Names() {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            delete[](*list)[i];
        }
        delete list;
    }
};

} // namespace

// The x in record 2 leaves C with three values while A and B have four, so counts and divisors
// differ between pairs.
TEST(StInput, PairwiseStatisticsOverValidValues) {
    Fixture f("   1   2   5\n   2   4   x\n   3   5   7\n   4   9   9\n");
    ASSERT_TRUE(f.input);
    Names list{names({"A", "B", "C"})};
    long records = 0;
    ZYRStMatrix r, c, w;
    ZYRStRVector means;
    ASSERT_EQ(ZYRStInput::getCorrelation(f.input.get(), list.list, records, r, c, w, means), 0);
    EXPECT_EQ(records, 4);
    EXPECT_DOUBLE_EQ(means[0], 2.5);
    EXPECT_DOUBLE_EQ(means[2], 7.0);
    // The squared deviations of 1, 2, 3, 4 from 2.5 add up to 5, divided by 4 - 1.
    EXPECT_DOUBLE_EQ(c(0, 0), 5.0 / 3.0);
    // C holds 5, 7 and 9 with mean 7: (4 + 0 + 4) / (3 - 1) = 4.
    EXPECT_DOUBLE_EQ(c(2, 2), 4.0);
    EXPECT_EQ(w(0, 2), 3.0) << "pairs counted where both are valid";
    // cor(A, B) over all four records; cor(A, C) over records 1, 3, 4.
    EXPECT_NEAR(r(0, 1), 0.9647638212377322, 1e-14);
    // Over records 1, 3 and 4 the cross products add up to 6 and the squares to 42/9 and 8, so the
    // value is 6 / sqrt(42/9 * 8). A's mean here is 8/3, not the 2.5 of the full column.
    EXPECT_NEAR(r(0, 2), 0.9819805060619657, 1e-14);
    EXPECT_EQ(r(0, 1), r(1, 0));
    EXPECT_EQ(r(1, 1), 1.0);
    auto messages = f.reported();
    ASSERT_EQ(messages.size(), 1u);
    // The gap in C is a warning: the pass itself returned 0.
    EXPECT_EQ(messages[0].first, 7228);
}

TEST(StInput, ConstantsAndMissingAreRemoved) {
    // C is constant, B has a missing value: 7228, then 7227 with the
    // constants first; the pass is repeated over A alone, which is too few.
    Fixture f("   1   2   5\n   2   x   5\n   3   5   5\n");
    ASSERT_TRUE(f.input);
    Names list{names({"A", "B", "C"})};
    long n = 0;
    long records = 0;
    ZYRStMatrix r, c, w;
    ZYRStRVector means;
    EXPECT_EQ(ZYRStInput::getCorrelationWithoutConstants(f.input.get(), list.list, n, records, r, c,
                                                         w, means),
              -2);
    auto messages = f.reported();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].first, 7228);
    EXPECT_EQ(messages[1].first, 7227);
    // Each name is followed by a comma in the message, so searching for "C," and "B," finds the
    // list entries.
    EXPECT_LT(messages[1].second.find("C,"), messages[1].second.find("B,"));
    EXPECT_EQ(messages[2].first, 7212);
    // The caller's list stays shortened even though the call failed.
    EXPECT_EQ(list.list->numberOfElements(), 1);
}

// The gap in B removes it, and with no constant field in the selection the message is 7230 instead
// of 7227.
TEST(StInput, TwoFieldsOneWithAGapLeaveTooFew) {
    Fixture f("   1   2   5\n   2   x   5\n   3   5   5\n");
    Names list{names({"A", "B"})};
    long n = 0;
    long records = 0;
    ZYRStMatrix r, c, w;
    ZYRStRVector means;
    EXPECT_EQ(ZYRStInput::getCorrelationWithoutConstants(f.input.get(), list.list, n, records, r, c,
                                                         w, means),
              -2);
    auto messages = f.reported();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].first, 7228);
    EXPECT_EQ(messages[1].first, 7230);
    EXPECT_NE(messages[1].second.find("B,"), std::string::npos);
    EXPECT_EQ(messages[2].first, 7212);
}

// No value is missing, so no 7228 comes first. C has no variance and is removed, and the second
// pass gives matrices of order 2.
TEST(StInput, OneConstantAmongThreeRepeatsThePass) {
    Fixture f("   1   2   5\n   2   3   5\n   3   5   5\n");
    Names list{names({"A", "B", "C"})};
    long n = 0;
    long records = 0;
    ZYRStMatrix r, c, w;
    ZYRStRVector means;
    ASSERT_EQ(ZYRStInput::getCorrelationWithoutConstants(f.input.get(), list.list, n, records, r, c,
                                                         w, means),
              0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(r.GetNumberOfRows(), 2);
    // A has deviations -1, 0, 1 and B has -4/3, -1/3, 5/3: 3 / sqrt(2 * 42/9).
    EXPECT_NEAR(r(0, 1), 0.9819805060619657, 1e-14);
    auto messages = f.reported();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, 7231);
}

// One record is too few for a variance (7213), and a name the input lacks stops the pass before it
// opens the input (7214). Each block has its own Fixture and so its own message file.
TEST(StInput, FailuresOfThePass) {
    {
        Fixture f("   1   2   5\n");
        Names list{names({"A", "B"})};
        long records = 0;
        ZYRStMatrix r, c, w;
        ZYRStRVector means;
        EXPECT_EQ(ZYRStInput::getCorrelation(f.input.get(), list.list, records, r, c, w, means),
                  -2);
        EXPECT_EQ(f.reported().back().first, 7213);
    }
    {
        Fixture f("   1   2   5\n   2   3   6\n");
        Names list{names({"A", "Q"})};
        long records = 0;
        ZYRStMatrix r, c, w;
        ZYRStRVector means;
        EXPECT_EQ(ZYRStInput::getCorrelation(f.input.get(), list.list, records, r, c, w, means),
                  -2);
        EXPECT_EQ(f.reported().back().first, 7214);
    }
}

TEST(StInput, DataMatrixStopsAtTheEndOfTheInput) {
    Fixture f("   1   2   5\n   2   x   6\n");
    Names list{names({"A", "B"})};
    // Six elements for n = 5, because rows are filled from element 1. The -1 shows which elements
    // were not written.
    std::vector<double> a(6, -1.0), b(6, -1.0);
    double* rows[] = {a.data(), b.data()};
    long n = 5;
    int missing = 0;
    ASSERT_EQ(ZYRStInput::getDataMatrix(f.input.get(), list.list, n, missing, rows), 0);
    // n is not lowered to the two records found.
    EXPECT_EQ(n, 5);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(a[1], 1.0);
    EXPECT_EQ(a[2], 2.0);
    EXPECT_EQ(b[2], ZYRStInput::cvMissing);
    EXPECT_EQ(a[3], -1.0) << "nothing beyond the records";
}
