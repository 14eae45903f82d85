// The minimum support decision: counts, fractions and the rule of the item
// counts.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/AssocUtil.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/passes/SupportDecision.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace assoctest;

namespace {

// Statistics of n transactions, transaction i holding the items i % k + 1
// for every k in mods, plus the item slots up to slots.
struct Data {
    // The list is cycled: transaction i gets the one item itemOf[i % size], so {1, 1, 2} over 40
    // transactions gives item 1 a count of 27 and item 2 a count of 13. An empty list leaves the
    // transactions without items and must skip the modulo, which would divide by zero.
    Data(int n, std::vector<int> itemOf, int32_t slots = 0) {
        std::vector<Rec> recs;
        for (int i = 0; i < n; ++i) {
            std::vector<int32_t> items;
            if (!itemOf.empty()) {
                items.push_back(itemOf[static_cast<std::size_t>(i) % itemOf.size()]);
            }
            // The extra item goes into the first transaction alone. It widens the slot range and
            // adds just one count of 1 to the statistics.
            if (i == 0 && slots > 0) {
                items.push_back(slots);
            }
            recs.push_back({i + 1, i + 1, items});
        }
        writeTransactions(dir.file("d"), recs);
        db = std::make_unique<Db>(dir.file("d").c_str(), nullptr, nullptr, 0);
        stat = std::make_unique<DbStat>(*db, false, 0);
    }
    // Declaration order matters: members are destroyed in reverse, so the statistics go before the
    // database and the database before the directory with its file.
    TempDir dir;
    std::unique_ptr<Db> db;
    std::unique_ptr<DbStat> stat;
};

// Both inputs go in raw, since decideSupport ranks them: a positive count wins, then a positive
// fraction, then the item counts. The exact fraction -0.01 comes before all of these and starts
// the search.
PatternPar decide(Data& d, Count count, double fraction) {
    PatternPar pp;
    pp.minSupCount = count;
    pp.minSup = fraction;
    ControlPar cp;
    decideSupport(pp, cp, *d.stat, *d.db);
    return pp;
}

} // namespace

TEST(SupportDecision, CountsAndFractions) {
    Data d(1000, {1});
    // The positive count makes the fraction -2.0 irrelevant; it is overwritten with 25 / 1000.
    PatternPar byCount = decide(d, 25, -2.0);
    EXPECT_EQ(byCount.minSupCount, 25);
    EXPECT_DOUBLE_EQ(byCount.minSup, 0.025);
    struct Case {
        double percent;
        Count count;
    };
    // Fractions round up: 2.51 % of 1000 is 25.1 and gives 26. The tolerance keeps 1.1 % at 11
    // even if the product lands just above it.
    for (Case c : {Case{2.5, 25}, Case{2.51, 26}, Case{1.1, 11}, Case{100.0, 1000}}) {
        EXPECT_EQ(decide(d, -2, c.percent / 100.0).minSupCount, c.count) << c.percent;
    }
    // Empty transactions are enough here, because the fraction rule needs only the base count.
    Data big(100000, {});
    EXPECT_EQ(decide(big, -2, 0.07 / 100.0).minSupCount, 70);
}

TEST(SupportDecision, ItemCountRule) {
    // 3000 item slots: the 501st largest of the counts.
    std::vector<int> items;
    // Item x is listed x times, so the counts are 1 to 600. Sorted largest first, position 500
    // holds 600 - 500 = 100.
    for (int x = 1; x <= 600; ++x) {
        for (int k = 0; k < x; ++k) {
            items.push_back(x);
        }
    }
    // Item 2999 lifts the slots above 2000, which selects position 500 instead of the median. One
    // transaction per list entry means the list is used exactly once.
    Data wide(static_cast<int>(items.size()), items, 2999);
    PatternPar pp = decide(wide, -2, 0.0);
    EXPECT_EQ(pp.minSupCount, 100);

    // Few slots: the median of the counts, raised to the smaller of the
    // base count and 10.
    Data six(6, {1, 1, 1, 2, 2, 3});
    // The counts are 3, 2, 1 with median 2. That is below 10, so min(6, 10) = 6 is taken.
    EXPECT_EQ(decide(six, 0, -2.0).minSupCount, 6);
    Data many(40, {1, 1, 2});
    // Of the counts 27 and 13, position 2 / 2 = 1 is 13, which needs no raising.
    EXPECT_EQ(decide(many, -1, -2.0).minSupCount, 13);
    Data noItems(4, {});
    EXPECT_EQ(decide(noItems, 0, -2.0).minSupCount, 4);
}

TEST(SupportDecision, AutomaticSearchWithoutASampleEnds) {
    messagesToStderr();
    Data d(10, {1});
    // The exit status -1 reaches the parent as its low eight bits, 255. The pattern is matched
    // against stderr, so messages must be sent there first.
    EXPECT_EXIT(decide(d, -2, -0.01), testing::ExitedWithCode(255), "8036");
}

TEST(SupportDecision, AutomaticSearchOnTheSample) {
    TempDir dir;
    std::vector<Rec> recs;
    // A fixed seed and wrapping unsigned arithmetic give the same data on every run. With 30 items
    // there are at most 30 + 435 sets of one or two, so reaching 500 takes sets of three.
    uint32_t x = 12345;
    for (int i = 0; i < 2000; ++i) {
        std::vector<int32_t> items;
        for (int32_t item = 1; item <= 30; ++item) {
            x = x * 1103515245u + 12345u;
            if ((x >> 16) % 5 == 0) {
                items.push_back(item);
            }
        }
        recs.push_back({i + 1, i + 1, items});
    }
    writeTransactions(dir.file("d"), recs);
    Db db(dir.file("d").c_str(), nullptr, dir.path().c_str(), 1);
    DbStat stat(db, false, 0);
    traceInto(dir);
    PatternPar pp;
    pp.minSup = -0.01;
    pp.minConf = 0.3;
    ControlPar cp;
    decideSupport(pp, cp, stat, db);
    std::vector<std::string> lines = traceTexts(dir);
    messagesToStderr();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(),
              "/*---------------------------- Find Support ---------------------------------");
    EXPECT_EQ(lines.back(),
              "--------q---------------------------------------------------------------------*/");
    // Each sample run traces its own number; overwriting keeps the last, that of the run at which
    // the search stopped.
    long found = -1;
    for (const std::string& l : lines) {
        if (l.rfind("Number of Itemsets = ", 0) == 0) {
            found = std::stol(l.substr(21));
        }
    }
    EXPECT_GE(found, 500);
    EXPECT_LE(found, 1500);
    EXPECT_GT(pp.minSupCount, 2);
    // The search mines with minConf at 1.0 and must put the caller's value back.
    EXPECT_DOUBLE_EQ(pp.minConf, 0.3);
    EXPECT_NEAR(pp.minSup, static_cast<double>(pp.minSupCount) / 2000.0, 1e-12);
}

TEST(SupportDecision, AutomaticSearchForSequences) {
    // 300 customers of four to six transactions over 25 items; the sample
    // takes every customer.
    TempDir dir;
    std::vector<Rec> recs;
    uint32_t x = 4711;
    // The state is captured by reference, so every draw advances the same sequence; results lie in
    // 0 to n - 1.
    auto draw = [&x](uint32_t n) {
        x = x * 1103515245u + 12345u;
        return (x >> 16) % n;
    };
    for (int c = 1; c <= 300; ++c) {
        int ntrans = 4 + static_cast<int>(draw(3));
        for (int t = 1; t <= ntrans; ++t) {
            std::vector<int32_t> items;
            for (int32_t item = 1; item <= 25; ++item) {
                if (draw(25) < 2) {
                    items.push_back(item);
                }
            }
            // A transaction that drew nothing gets one random item, so none is empty.
            if (items.empty()) {
                items.push_back(1 + static_cast<int32_t>(draw(25)));
            }
            recs.push_back({c, t, items});
        }
    }
    writeTransactions(dir.file("d"), recs);
    Db db(dir.file("d").c_str(), nullptr, dir.path().c_str(), 1);
    db.set_order_check(true);
    DbStat stat(db, true, 0);
    ASSERT_EQ(stat.ncust, 300);
    traceInto(dir);
    PatternPar pp;
    pp.minSup = -0.01;
    pp.custSupport = 1;
    ControlPar cp;
    cp.seq = 1;
    cp.minLift = 0.01;
    // The pruning report lines of the sample runs must not reach the
    // result stream.
    std::ostringstream result;
    // QuietResultStream puts back whatever pointer it found, so text written outside its lifetime
    // would land in result. The pointer must be restored before result goes out of scope.
    std::ostream* kept = output_stream;
    output_stream = &result;
    decideSupport(pp, cp, stat, db);
    output_stream = kept;
    std::vector<std::string> lines = traceTexts(dir);
    messagesToStderr();
    EXPECT_EQ(result.str(), "");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(),
              "/*---------------------------- Find Support ---------------------------------");
    EXPECT_EQ(lines.back(),
              "--------q---------------------------------------------------------------------*/");
    long found = -1;
    std::string support;
    for (const std::string& l : lines) {
        EXPECT_EQ(l.rfind("Number of Itemsets", 0), std::string::npos) << l;
        if (l.rfind("Number of Sequences = ", 0) == 0) {
            found = std::stol(l.substr(22));
        } else if (l.rfind("Minimum Support = ", 0) == 0) {
            // Overwritten like found, so both describe the last run.
            support = l;
        }
    }
    EXPECT_GE(found, 500);
    EXPECT_LE(found, 1500);
    // The percentage is of the customers, and the count comes back whole.
    char want[80];
    std::snprintf(want, sizeof want, "Minimum Support = %ld, (%f%%)",
                  static_cast<long>(pp.minSupCount),
                  100.0 * static_cast<double>(pp.minSupCount) / 300.0);
    EXPECT_EQ(support, want);
    EXPECT_NEAR(pp.minSup, static_cast<double>(pp.minSupCount) / 300.0, 1e-12);
}

TEST(SupportDecision, AutomaticSearchKeepsTheCountOfAWholeSample) {
    // 300 transactions: nine items together in the first 200, twelve items
    // of 55 transactions each, pairwise rarer, in the last 100. The 21st
    // largest count, 55, finds 511 + 12 itemsets at once; 55 / 300 * 300 is
    // just below 55 in floating point, and the count must stay 55.
    TempDir dir;
    std::vector<Rec> recs;
    for (int i = 0; i < 300; ++i) {
        std::vector<int32_t> items;
        if (i < 200) {
            for (int32_t item = 1; item <= 9; ++item) {
                items.push_back(item);
            }
        } else {
            for (int32_t k = 0; k < 12; ++k) {
                // Item 10 + k fills 55 of 100 positions, starting at 8 * k and wrapping round;
                // adding 100 keeps the remainder from going negative. Two such items share at most
                // 55 - 8 = 47 transactions, so no pair reaches 55.
                if ((i - 200 - 8 * k + 100) % 100 < 55) {
                    items.push_back(10 + k);
                }
            }
        }
        recs.push_back({i + 1, i + 1, items});
    }
    writeTransactions(dir.file("d"), recs);
    Db db(dir.file("d").c_str(), nullptr, dir.path().c_str(), 1);
    DbStat stat(db, false, 0);
    traceInto(dir);
    PatternPar pp;
    pp.minSup = -0.01;
    ControlPar cp;
    decideSupport(pp, cp, stat, db);
    std::vector<std::string> lines = traceTexts(dir);
    messagesToStderr();
    // Four lines mean a single sample run: the two frame lines around one support and one number.
    // 523 = 2^9 - 1 + 12 already lies within 500 to 1500.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Minimum Support = 55, (18.333333%)");
    EXPECT_EQ(lines[2], "Number of Itemsets = 523");
    EXPECT_EQ(pp.minSupCount, 55);
}
