// The second pass of sequential patterns: the time rules of its two
// matrices on small histories, the row blocks cut from the free memory,
// and the counts of every 2-sequence against the customer's own
// containment test on random histories.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/PatternPar.h"
#include "mining/assoc/input/AssocDataCursor.h"
#include "mining/assoc/input/Customer.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/XSequence.h"
#include "mining/assoc/passes/Apriori.h"
#include "mining/assoc/passes/AprioriSeq.h"
#include "mining/assoc/passes/AprioriStat.h"
#include "mining/assoc/passes/WorkingMem.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace assoctest;

namespace {

using Found = std::map<std::string, Count>;

// With these defaults a later itemset needs only a time at least 1 greater; a maxGap of 0 sets no
// upper bound. A positive maxGap or a slide of 1 or more sends the pass through sp_count_fuzzy
// instead of sp_count.
struct Gaps {
    long minGap = 1;
    long maxGap = 0;
    long slide = 0;
};

// "(1 2)" for the one-itemset pattern, "(1)(2)" for the sequence.
std::string key(const Sequence& s) {
    std::string k;
    for (int32_t i = 0; i < s.count; ++i) {
        // The flag marks the first item of an itemset, so items 1, 2 with flags 1, 0 give "(1 2)"
        // and with flags 1, 1 give "(1)(2)".
        if (s.itemsetStart[static_cast<std::size_t>(i)] != 0) {
            k += i == 0 ? "(" : ")(";
        } else {
            k += " ";
        }
        k += std::to_string(s.items[static_cast<std::size_t>(i)]);
    }
    return k + ")";
}

Found contents(const HashTree& t) {
    Found out;
    HashTreeIter it(t);
    while (String* s = it()) {
        // The cast relies on the tree holding sequences only, which is so because sp_consolidate
        // adds nothing but XSequence objects.
        out[key(*static_cast<Sequence*>(s))] = s->support;
    }
    return out;
}

// The free memory that the pass sees at the start of its first block is
// freeBytes: its result tree and its item maps are charged before.
int64_t limitFor(DbStat& stats, long m, int64_t freeBytes) {
    int64_t before = WorkingMem::memInUse();
    int64_t treeBytes = 0;
    {
        // A throwaway tree measures what the pass's own result tree will take. It is destroyed at
        // the end of the scope, so that it does not count twice.
        std::unique_ptr<HashTree> probe(new_cHashTree(stats));
        treeBytes = WorkingMem::memInUse() - before;
    }
    // These terms mirror the arrays the pass charges to mem_used: one number per item slot, the
    // inverse map of m numbers, and four arrays of m row pointers.
    int64_t maps = 4 * static_cast<int64_t>(stats.nitem_slots) + 4 * m +
                   4 * static_cast<int64_t>(sizeof(int32_t*)) * m;
    // The pass subtracts mem_used, by then including the maps, from its free memory. Adding both
    // here cancels that, leaving exactly freeBytes for the first block.
    return before + treeBytes + maps + AprioriSeq::mem_used + freeBytes;
}

// The counters come from row 0, because the pass writes to the row numbered astat.npasses and does
// not advance it.
struct PassResult {
    Found found;
    long ncand = 0;
    Count cand_sup = 0;
    long nfreq = 0;
    Count freq_sup = 0;
    double trans_len = 0.0;
};

PassResult secondPass(Db& db, DbStat& stats, Gaps g, Count minsup = 1,
                      int64_t freeBytes = 1 << 24) {
    PatternPar par;
    par.minSupCount = minsup;
    stats.calc_nlarge(minsup);
    // Starts at 1 because dense number 0 means "not large" in the pass, so its m is one more than
    // the number of large items.
    long m = 1;
    for (ItemNo x = 1; x < stats.nitem_slots; ++x) {
        m += stats.count_of(x) >= minsup ? 1 : 0;
    }
    // The limit must be worked out just before the pass runs: it starts from the memory in use
    // now, and any larger allocation in between would shift the block boundaries.
    WorkingMem mem(limitFor(stats, m, freeBytes));
    AprioriStat astat(0);
    std::unique_ptr<HashTree> t(AprioriSeq::mk_second_pass(db, stats, astat, par, &mem, nullptr,
                                                           nullptr, g.minGap, g.maxGap, g.slide));
    // The patterns are copied into strings and counts here, since the tree is freed on return.
    return {contents(*t),   astat.ncand[0],    astat.cand_sup[0],
            astat.nfreq[0], astat.freq_sup[0], astat.trans_len[0]};
}

struct Binary {
    explicit Binary(const std::vector<Rec>& recs) {
        writeTransactions(dir.file("d"), recs);
        db = std::make_unique<Db>(dir.file("d").c_str(), nullptr, nullptr, 0);
        stat = std::make_unique<DbStat>(*db, true, 0);
    }
    // Declared first and so destroyed last: the directory outlives the database and statistics
    // built on its file.
    TempDir dir;
    std::unique_ptr<Db> db;
    std::unique_ptr<DbStat> stat;
};

// Kernel records served from memory; every scan opens the cursor once.
class CountingCursor : public AssocDataCursor {
public:
    struct Row {
        std::string item, tid, cust;
    };
    explicit CountingCursor(std::vector<Row> rows) : rows_(std::move(rows)) {}
    // Rewinds to before the first row, so one cursor can serve several scans in turn.
    short open() override {
        ++opens;
        pos_ = -1;
        state_ = 0;
        return 0;
    }
    int getNextRecord() override {
        if (state_ != 0) {
            return 0;
        }
        // The position moves before the test, so after a return of 1 it names the row that
        // getStringValue reads. At the end the state turns nonzero and further calls return 0
        // until the next open.
        if (++pos_ >= static_cast<long>(rows_.size())) {
            state_ = 1;
            return 0;
        }
        return 1;
    }
    long getState() override { return state_; }
    void close() override { state_ = 3; }
    void allValuesAreValid(int) override {}
    bool hasCustomerField() const override { return true; }
    int getStringValue(Field field, const char*& text) override {
        const Row& r = rows_[static_cast<std::size_t>(pos_)];
        // The pointer stays valid between records because the rows are not changed after
        // construction.
        text = (field == Item ? r.item : field == TransactionId ? r.tid : r.cust).c_str();
        return 1;
    }
    int opens = 0;

private:
    std::vector<Row> rows_;
    long pos_ = -1;
    long state_ = 3;
};

} // namespace

// Items 1, 2, 3 stand for a, b, c; supports are numbers of customers.
TEST(SeqSecondPass, TimeRulesOfBothMatrices) {
    struct Case {
        const char* name;
        std::vector<Rec> data;
        Gaps gaps;
        Found expected;
    };
    // Together with customer -1 this gives two customers with the scan ordinals 1 and 2. The
    // stamps compare those ordinals, so the pattern reaches a count of 2 whatever the customer
    // numbers are.
    const int32_t kLowest = INT32_MIN;
    // Gaps are given as minGap, maxGap, slide. In the window 2 case, item 1 at time 1 looks at
    // times 0 to 3 and finds item 2 at 3, giving "(1 2)"; since 3 is also at least 1 + 1, the same
    // customer counts for "(1)(2)".
    const std::vector<Case> cases = {
        {"a later repeat counts once",
         {{1, 1, {1, 2}}, {1, 2, {3}}, {1, 3, {1, 2}}},
         {},
         {{"(1 2)", 1},
          {"(1)(3)", 1},
          {"(2)(3)", 1},
          {"(1)(1)", 1},
          {"(1)(2)", 1},
          {"(2)(1)", 1},
          {"(2)(2)", 1},
          {"(3)(1)", 1},
          {"(3)(2)", 1}}},
        {"window 2 joins times 1 and 3",
         {{1, 1, {1}}, {1, 3, {2}}},
         {1, 0, 2},
         {{"(1 2)", 1}, {"(1)(2)", 1}}},
        {"window 1 does not", {{1, 1, {1}}, {1, 3, {2}}}, {1, 0, 1}, {{"(1)(2)", 1}}},
        {"maximum gap 2 against a gap of 3", {{1, 1, {1}}, {1, 4, {2}}}, {1, 2, 0}, {}},
        {"maximum gap 3 against a gap of 3",
         {{1, 1, {1}}, {1, 4, {2}}},
         {1, 3, 0},
         {{"(1)(2)", 1}}},
        {"minimum gap 3 against a gap of 2", {{1, 1, {1}}, {1, 3, {2}}}, {3, 0, 0}, {}},
        {"equal times of two transactions are one itemset",
         {{6, 3, {1}}, {6, 3, {2}}, {6, 4, {3}}},
         {},
         {{"(1 2)", 1}, {"(1)(3)", 1}, {"(2)(3)", 1}}},
        {"also with the larger item first",
         {{6, 3, {2}}, {6, 3, {1}}, {6, 4, {3}}},
         {},
         {{"(1 2)", 1}, {"(1)(3)", 1}, {"(2)(3)", 1}}},
        {"the same item in two transactions", {{1, 1, {1}}, {1, 2, {1}}}, {}, {{"(1)(1)", 1}}},
        {"no first itemset at a negative time",
         {{1, -2, {1, 2}}, {1, -1, {1}}, {1, 1, {3}}},
         {1, 0, 1},
         {}},
        {"a later occurrence at time 0 or after still counts",
         {{1, -1, {1}}, {1, 0, {1}}, {1, 2, {2}}},
         {},
         {{"(1)(1)", 0}, {"(1)(2)", 1}}},
        {"customers numbered -1 and the lowest number count",
         {{-1, 1, {1}}, {-1, 2, {2}}, {kLowest, 1, {1}}, {kLowest, 2, {2}}},
         {},
         {{"(1)(2)", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Binary d(c.data);
        Found expected;
        for (const auto& [k, v] : c.expected) {
            // A zero in the table only states that a pattern must be absent: at minimum support 1
            // the pass returns no pattern without a customer, so the entry is dropped before
            // comparing.
            if (v > 0) {
                expected[k] = v;
            }
        }
        EXPECT_EQ(secondPass(*d.db, *d.stat, c.gaps).found, expected);
    }
}

TEST(SeqSecondPass, RowBlocksFollowTheFreeMemory) {
    // Three large items (m = 4): rows of 7, 6 and 5 cells. Only rows 2 and 3
    // hold large patterns, so that the first block adds nothing to the
    // memory in use and every block sees the same free memory.
    CountingCursor cursor({{"a", "t1", "c1"},
                           {"b", "t2", "c1"},
                           {"c", "t3", "c1"},
                           {"b", "t4", "c2"},
                           {"c", "t5", "c2"},
                           {"b", "t6", "c3"},
                           {"c", "t6", "c3"},
                           {"b", "t7", "c4"},
                           {"c", "t7", "c4"},
                           {"a", "t8", "c4"}});
    Db db(&cursor, DateNone, nullptr, 0, nullptr);
    DbStat stats(db, true, 0);
    // A cell takes 8 bytes. 56 bytes allow 7 cells: row 1 uses them up, then rows 2 and 3 form a
    // second block. 143 bytes allow 17: rows 1 and 2 total 13, and the last row is taken without a
    // check, so one scan is enough although all 18 cells need 144 bytes.
    struct Case {
        int64_t freeBytes;
        int scans;
    } cases[] = {{56, 2}, {143, 1}, {1 << 24, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeBytes);
        // The cursor is shared and was already opened for the statistics and earlier cases, so
        // only the difference counts this pass's scans.
        int before = cursor.opens;
        PassResult r = secondPass(db, stats, {}, 2, c.freeBytes);
        EXPECT_EQ(cursor.opens - before, c.scans);
        EXPECT_EQ(r.found, (Found{{"(2 3)", 2}, {"(2)(3)", 2}}));
        // All blocks write into one statistics row.
        EXPECT_EQ(r.ncand, 3 + 9);
        // Customer c1 adds 3 sequences, c2 adds 1, c3 adds the pair (2 3), and c4 adds that pair
        // and two sequences ending in item 1: 3 + 1 + 1 + 3 = 8.
        EXPECT_EQ(r.cand_sup, 8);
        EXPECT_EQ(r.nfreq, 2);
        EXPECT_EQ(r.freq_sup, 4);
        // Ten records in eight transactions. Each block's scan assigns this value rather than
        // adding to it, so two scans leave the same average as one.
        EXPECT_DOUBLE_EQ(r.trans_len, 10.0 / 8.0);
    }
    EXPECT_EQ(AprioriStat::pinfoMessageId, 8107);
    EXPECT_EQ(AprioriStat::progressFactor, 1.0f);
    EXPECT_EQ(AprioriStat::lastProgress, 0.0f);
}

TEST(SeqSecondPassDeath, NoRowFits) {
    Binary d({{1, 1, {1, 2}}, {1, 2, {3}}});
    // Seven bytes divided by 8 give a budget of 0 cells, so blockEnd returns a row before the
    // first and the pass ends with message 8010. The status -1 is seen as 255.
    EXPECT_EXIT(secondPass(*d.db, *d.stat, {}, 1, 7), testing::ExitedWithCode(255), "8010");
}

namespace {

// What the customer's own containment test says of every 2-sequence over
// the items 1..n: the number of customers holding it.
Found byContainment(const std::vector<Rec>& recs, int32_t nslots, int32_t n, Gaps g) {
    std::vector<std::unique_ptr<Sequence>> patterns;
    for (ItemNo a = 1; a <= n; ++a) {
        for (ItemNo b = 1; b <= n; ++b) {
            ItemNo items[2] = {a, b};
            unsigned char one[2] = {1, 0};
            unsigned char two[2] = {1, 1};
            // The pass lists an itemset pair once, smaller item first, but sequences in both
            // orders and with itself. For n = 5 that makes 10 pairs and 25 sequences.
            if (a < b) {
                patterns.push_back(std::make_unique<Sequence>(2, items, one, 0));
            }
            patterns.push_back(std::make_unique<Sequence>(2, items, two, 0));
        }
    }
    Found out;
    Customer cust(64);
    cust.build_index(nslots);
    cust.set_constraints(static_cast<int32_t>(g.minGap), static_cast<int32_t>(g.maxGap),
                         static_cast<int32_t>(g.slide));
    Transaction t(64);
    std::size_t i = 0;
    while (i < recs.size()) {
        cust.reset();
        cust.group = recs[i].cust;
        // Records of one customer must be adjacent, since a change of number closes the history.
        for (; i < recs.size() && recs[i].cust == cust.group; ++i) {
            t.count = static_cast<int32_t>(recs[i].items.size());
            std::copy(recs[i].items.begin(), recs[i].items.end(), t.items.get());
            t.time = recs[i].time;
            t.group = recs[i].cust;
            cust.add_trans(&t);
        }
        // The index is set only after all transactions are added, and reset below while the
        // customer still holds the same items, before the next history replaces them.
        cust.index->set_index(&cust);
        for (const auto& p : patterns) {
            if (cust.contains(p.get())) {
                // An entry arises only on the first match, so patterns held by no customer are
                // missing here just as they are from the pass at minimum support 1.
                out[key(*p)] += 1;
            }
        }
        cust.index->reset_index(&cust);
    }
    return out;
}

// Histories with equal times, repeated items and negative times.
std::vector<Rec> randomHistories(unsigned seed, int32_t customers, int32_t n) {
    std::mt19937 rng(seed);
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
    std::vector<Rec> recs;
    for (int32_t c = 1; c <= customers; ++c) {
        int32_t time = uniform(-2, 1);
        for (int k = uniform(1, 5); k > 0; --k) {
            std::vector<ItemNo> items;
            for (ItemNo x = 1; x <= n; ++x) {
                if (uniform(0, 2) == 0) {
                    items.push_back(x);
                }
            }
            // Keeps every transaction at one item or more.
            if (items.empty()) {
                items.push_back(uniform(1, n));
            }
            recs.push_back({c, time, items});
            // A step of 0 gives two transactions one time. Steps are never negative, because the
            // pass finds its ranges by binary search over the times.
            time += uniform(0, 2);
        }
    }
    return recs;
}

} // namespace

TEST(SeqSecondPass, CountsEqualTheCustomersContainmentTest) {
    // The first two settings have neither maximum gap nor window and run sp_count; the other six
    // run sp_count_fuzzy.
    const Gaps combos[] = {{1, 0, 0}, {2, 0, 0}, {1, 2, 0}, {2, 3, 0},
                           {1, 0, 1}, {2, 0, 2}, {1, 3, 1}, {2, 4, 2}};
    const int32_t n = 5;
    for (unsigned seed : {1u, 2u, 3u}) {
        std::vector<Rec> recs = randomHistories(seed, 60, n);
        Binary d(recs);
        for (const Gaps& g : combos) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " minGap " << g.minGap
                                            << " maxGap " << g.maxGap << " slide " << g.slide);
            // Both sides use the default minimum support of 1, so a single customer counted
            // wrongly for any pattern shows as a difference in the maps.
            EXPECT_EQ(secondPass(*d.db, *d.stat, g).found,
                      byContainment(recs, d.stat->nitem_slots, n, g));
        }
    }
}
