// Discrete statistics: counting, validation of stored values, mode, the
// cached sum and the text form.
#include "kernel/stats/ZYRDiscreteStatistics.h"

#include "tests/kernel/fields_messages.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Checks the counting, the validating constructor, the mode, the cached sum, deep copies and the
// printed form on small arrays built by this helper. Tests of the constructor pass such an array
// with a total and compare the return code, the logged message numbers and their inserts. The
// others feed update and read the counts back.
ZYRArray<long> longs(std::initializer_list<long> values) {
    ZYRArray<long> a(0, 2);
    for (long v : values) {
        a.addAsLast(v);
    }
    return a;
}

} // namespace

TEST(ZYRDiscreteStatistics, UpdateCountsByIndexValidityAndWeight) {
    ZYRDiscreteStatistics s;
    s.update(2, 1, 3);  // a frequency slot beyond the count is created
    s.update(-1, 1, 4); // valid without index: out of range
    s.update(0, 0, 5);  // not valid: total only
    // Slot 0 exists only as a gap before index 2; the missing value was offered with index 0 but
    // is not counted there. The total is 3 + 4 + 5 = 12.
    EXPECT_EQ(s.getFrequency(0), 0);
    EXPECT_EQ(s.getFrequency(2), 3);
    EXPECT_EQ(s.getOutOfRangeFrequency(), 4);
    EXPECT_EQ(s.getTotalFrequency(), 12);
    EXPECT_EQ(s.getNumberOfValues(), 1);

    s.updateRemove(2, 1, 1);
    s.updateRemove(-1, 1, 4);
    s.updateRemove(0, 0, 5);
    EXPECT_EQ(s.getFrequency(2), 2);
    EXPECT_EQ(s.getOutOfRangeFrequency(), 0);
    EXPECT_EQ(s.getTotalFrequency(), 2);
}

TEST(ZYRDiscreteStatistics, ValidatingConstruction) {
    // The frequencies add up to 5, so with 1 out of range the smallest accepted total is 6.
    ZYRArray<long> f = longs({3, 0, 2});
    struct Case {
        const char* field;
        long outOfRange, total;
        short rc;
        std::vector<long> messages;
        std::vector<std::string> inserts; // of the last message
    } cases[] = {
        {nullptr, 1, 5, -2, {2083}, {"6", "5"}},
        {"AGE", 1, 5, -2, {2110, 2083}, {"6", "5"}},
        {nullptr, 1, 6, 0, {}, {}},
        {"AGE", -1, 100, -2, {2110, 2082}, {"-1"}},
    };
    for (const Case& c : cases) {
        ZYRTestMessages log;
        // Starts at a code that no case expects, so the accepted case proves that the constructor
        // itself sets 0.
        short rc = 99;
        ZYRDiscreteStatistics s(rc, &f, c.outOfRange, c.total, c.field);
        EXPECT_EQ(rc, c.rc);
        EXPECT_EQ(log.numbers(), c.messages);
        // Complete is set before the checks run, so it is 1 for refused input too.
        EXPECT_EQ(s.isComplete(), 1);
        if (c.rc == 0) {
            EXPECT_EQ(s.getFrequencies()->numberOfElements(), 3);
            EXPECT_EQ(s.getTotalFrequency(), c.total);
        } else {
            EXPECT_EQ(s.getFrequencies()->numberOfElements(), 0);
            std::vector<std::string> inserts = log.lastInserts();
            for (std::size_t i = 0; i < c.inserts.size(); ++i) {
                EXPECT_EQ(inserts.at(i), c.inserts[i]);
            }
        }
    }
}

TEST(ZYRDiscreteStatistics, NegativeFrequencyIsRefused) {
    ZYRTestMessages log;
    ZYRArray<long> f = longs({1, -7, 2});
    short rc = 0;
    // The total of 100 is ample, so the negative entry alone can cause the refusal.
    ZYRDiscreteStatistics s(rc, &f, 0, 100, nullptr);
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(log.numbers(), std::vector<long>({2051}));
    EXPECT_EQ(log.lastInserts().at(0), "-7");
    EXPECT_EQ(s.getFrequencies()->numberOfElements(), 0);
}

TEST(ZYRDiscreteStatistics, Mode) {
    ZYRDiscreteStatistics none;
    EXPECT_EQ(none.getMode(), -1);
    ZYRArray<long> zeros = longs({0, 0, 0});
    ZYRArray<long> ties = longs({1, 4, 2, 4});
    short rc = 0;
    ZYRDiscreteStatistics a(rc, &zeros, 0, 0, nullptr);
    // 11 is exactly 1 + 4 + 2 + 4, the smallest total these frequencies allow.
    ZYRDiscreteStatistics b(rc, &ties, 0, 11, nullptr);
    EXPECT_EQ(a.getMode(), 0);
    EXPECT_EQ(b.getMode(), 1);
}

TEST(ZYRDiscreteStatistics, SumIsCachedOnlyWhenComplete) {
    ZYRDiscreteStatistics s;
    s.update(0, 1, 2);
    EXPECT_EQ(s.getSumOfFrequencies(), 2);
    s.update(1, 1, 3);
    EXPECT_EQ(s.getSumOfFrequencies(), 5); // recomputed while collecting
    // Setting complete stores no sum; the next query computes 5 and caches it.
    s.setComplete(1);
    EXPECT_EQ(s.getSumOfFrequencies(), 5);
    // The slots now add up to 8, but the cached 5 is still returned.
    s.update(1, 1, 3);
    EXPECT_EQ(s.getSumOfFrequencies(), 5); // trusted once complete
    s.resetAll();
    EXPECT_EQ(s.getSumOfFrequencies(), 0);
    EXPECT_EQ(s.isComplete(), 0);
}

TEST(ZYRDiscreteStatistics, CopiesAreDeep) {
    ZYRDiscreteStatistics s;
    s.update(1, 1, 2);
    ZYRDiscreteStatistics copy(s);
    ZYRDiscreteStatistics assigned;
    assigned = s;
    // Changes the source after both copies were taken; a shared array would show 7 in them.
    s.update(1, 1, 5);
    EXPECT_EQ(copy.getFrequency(1), 2);
    EXPECT_EQ(assigned.getFrequency(1), 2);
    EXPECT_EQ(assigned.getTotalFrequency(), 2);
}

TEST(ZYRDiscreteStatistics, TextFormWithCountsBeyondThirtyTwoBits) {
    ZYRDiscreteStatistics s;
    // 2147483648 is one more than a signed 32-bit integer holds, and the sum of two such counts
    // exceeds the unsigned range as well. The tie gives mode 0, and the unused index 1 is printed
    // as 0.
    s.update(0, 1, 2147483648L);
    s.update(2, 1, 2147483648L);
    std::ostringstream os;
    os << s;
    EXPECT_EQ(os.str(), "Total frequency:    4294967296\n"
                        "Sum of frequencies: 4294967296\n"
                        "Complete:           0\n"
                        "Out of range freq.: 0\n"
                        "Most frequent index:0\n"
                        "0: 2147483648\n"
                        "1: 0\n"
                        "2: 2147483648\n");
}
