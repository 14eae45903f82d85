// Passes by customer over binary transaction files: grouping of consecutive
// transactions, the transaction read ahead, the customer index between
// customers, the time constraints and the average transaction length.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/input/Customer.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbCustIter.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/itemsets/BitMap.h"

#include <gtest/gtest.h>

using namespace assoctest;

namespace {

struct History {
    int32_t cust;
    std::vector<ItemNo> items;
    std::vector<int32_t> times;
    std::vector<int> flags;
    bool operator==(const History&) const = default;
};

History historyOf(const Customer& c) {
    History h{c.group, {}, {}, {}};
    for (int32_t i = 0; i < c.count; ++i) {
        auto u = static_cast<std::size_t>(i);
        h.items.push_back(c.items[u]);
        h.times.push_back(c.times[u]);
        h.flags.push_back(c.itemsetStart[u]);
    }
    return h;
}

Sequence seq(std::vector<ItemNo> items, std::vector<unsigned char> flags) {
    return Sequence(static_cast<int32_t>(items.size()), items.data(), flags.data(), 0);
}

} // namespace

TEST(DbCustIter, ConsecutiveTransactionsOfACustomerFormOneHistory) {
    TempDir dir;
    // Customer 1 comes back after customer 2: consecutive runs are grouped.
    // Records without items add no itemset; customer 4 holds nothing else.
    writeTransactions(dir.file("d"), {{1, 1, {1, 2}},
                                      {1, 2, {}},
                                      {1, 4, {3}},
                                      {2, 3, {2}},
                                      {2, 3, {1}},
                                      {1, 7, {5}},
                                      {4, 1, {}},
                                      {0, 2, {6}}});
    Db db(dir.file("d").c_str(), nullptr, nullptr, 0);
    DbCustIter it(db, nullptr, nullptr);
    ASSERT_NE(it.next, nullptr);
    EXPECT_EQ(it.next->group, 1);
    EXPECT_EQ(it.customers(), 0);
    std::vector<History> seen;
    std::vector<int32_t> aheadOf;
    while (Customer* c = it()) {
        EXPECT_EQ(c, it.cust.get());
        seen.push_back(historyOf(*c));
        aheadOf.push_back(it.next == nullptr ? -1 : it.next->group);
    }
    const std::vector<History> want = {
        {1, {1, 2, 3}, {1, 1, 4}, {1, 0, 1}},
        // Equal times of two transactions stay two itemsets here; the timed
        // tests read them as one.
        {2, {2, 1}, {3, 3}, {1, 1}},
        {1, {5}, {7}, {1}},
        {4, {}, {}, {}},
        {0, {6}, {2}, {1}},
    };
    EXPECT_EQ(seen, want);
    // The first transaction of the next customer is read ahead.
    EXPECT_EQ(aheadOf, (std::vector<int32_t>{2, 1, 4, 0, -1}));
    EXPECT_EQ(it.customers(), 5);
    EXPECT_EQ(it(), nullptr);
    EXPECT_EQ(it.customers(), 5);
}

TEST(DbCustIter, EmptyDataGivesNoCustomer) {
    TempDir dir;
    writeTransactions(dir.file("d"), {});
    Db db(dir.file("d").c_str(), nullptr, nullptr, 0);
    DbCustIter it(db, nullptr, nullptr);
    EXPECT_EQ(it.next, nullptr);
    EXPECT_EQ(it(), nullptr);
    EXPECT_EQ(it.customers(), 0);
    EXPECT_EQ(it.trans_len(), 0.0);
}

TEST(DbCustIter, IndexFollowsEachCustomerAndClearsOnlyItsItems) {
    TempDir dir;
    writeTransactions(
        dir.file("d"),
        {{1, 1, {1, 2}}, {1, 3, {3}}, {2, 5, {4}}, {2, 6, {1}}, {3, 3, {2}}, {3, 3, {1}}});
    Db db(dir.file("d").c_str(), nullptr, nullptr, 0);
    DbCustIter it(db, nullptr, nullptr);
    EXPECT_EQ(it.indexed, 0);
    it.build_index(10);
    EXPECT_EQ(it.indexed, 1);
    Customer* c = it();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->index, nullptr);
    const std::vector<int32_t>& first = c->index->first;
    EXPECT_EQ(c->index->indexed, 1);
    for (ItemNo x : {1, 2, 3}) {
        EXPECT_NE(first[static_cast<std::size_t>(x)], 0) << x;
    }
    EXPECT_EQ(first[4], 0);
    Sequence s12_3 = seq({1, 2, 3}, {1, 0, 1});
    Sequence s3_1 = seq({3, 1}, {1, 1});
    EXPECT_TRUE(c->contains(&s12_3));
    EXPECT_FALSE(c->contains(&s3_1));
    // An entry that no item of the customer owns is left alone by the reset.
    c->index->first[7] = 99;
    c = it();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(first[2], 0);
    EXPECT_EQ(first[3], 0);
    EXPECT_NE(first[1], 0);
    EXPECT_NE(first[4], 0);
    EXPECT_EQ(first[7], 99);
    c->index->first[7] = 0;
    Sequence s4_1 = seq({4, 1}, {1, 1});
    EXPECT_TRUE(c->contains(&s4_1));
    EXPECT_FALSE(c->contains(&s12_3));
    // Two transactions at one time hold the itemset (1 2).
    c = it();
    ASSERT_NE(c, nullptr);
    Sequence s12 = seq({1, 2}, {1, 0});
    EXPECT_TRUE(c->contains(&s12));
    EXPECT_EQ(it(), nullptr);
}

TEST(DbCustIter, ConstraintsReachTheCustomer) {
    TempDir dir;
    // a:1, b:2, c:6 (items 1, 2, 3).
    writeTransactions(dir.file("d"), {{1, 1, {1}}, {1, 2, {2}}, {1, 6, {3}}});
    struct Case {
        int32_t minGap, maxGap, slide;
        bool ab_together, a_then_b, a_then_c;
    };
    const Case cases[] = {
        {1, 0, 0, false, true, true}, {2, 0, 0, false, false, true}, {1, 3, 0, false, true, false},
        {1, 0, 1, true, true, true},  {6, 0, 1, true, false, false},
    };
    Sequence ab = seq({1, 2}, {1, 0});
    Sequence a_b = seq({1, 2}, {1, 1});
    Sequence a_c = seq({1, 3}, {1, 1});
    for (const Case& k : cases) {
        Db db(dir.file("d").c_str(), nullptr, nullptr, 0);
        DbCustIter it(db, nullptr, nullptr);
        it.build_index(8);
        it.set_constraints(k.minGap, k.maxGap, k.slide);
        Customer* c = it();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->minGap, k.minGap);
        EXPECT_EQ(c->maxGap, k.maxGap);
        EXPECT_EQ(c->slide, k.slide);
        std::string at = std::to_string(k.minGap) + "/" + std::to_string(k.maxGap) + "/" +
                         std::to_string(k.slide);
        EXPECT_EQ(c->contains(&ab), k.ab_together) << at;
        EXPECT_EQ(c->contains(&a_b), k.a_then_b) << at;
        EXPECT_EQ(c->contains(&a_c), k.a_then_c) << at;
    }
}

TEST(DbCustIter, TransactionLengthWithAndWithoutFilter) {
    TempDir dir;
    writeTransactions(dir.file("d"),
                      {{1, 1, {1, 2, 3}}, {1, 2, {}}, {2, 1, {4}}, {3, 1, {4, 5}}, {3, 2, {2}}});
    {
        Db db(dir.file("d").c_str(), nullptr, nullptr, 0);
        DbCustIter it(db, nullptr, nullptr);
        // The read-ahead transaction counts as read.
        EXPECT_DOUBLE_EQ(it.trans_len(), 3.0);
        while (it()) {
        }
        // An empty record is a transaction read: 7 items over 5.
        EXPECT_DOUBLE_EQ(it.trans_len(), 7.0 / 5.0);
        EXPECT_EQ(it.customers(), 3);
    }
    {
        // Items 1, 2 and 5 kept: {1, 2}, {}, {} dropped, {5}, {2}; the
        // dropped transactions were read.
        BitMap keep(8);
        for (ItemNo x : {1, 2, 5}) {
            keep.set(x);
        }
        Db db(dir.file("d").c_str(), nullptr, nullptr, 0);
        DbCustIter it(db, nullptr, &keep);
        std::vector<int32_t> custs;
        while (Customer* c = it()) {
            custs.push_back(c->group);
        }
        // Customer 2 keeps no item and is never seen.
        EXPECT_EQ(custs, (std::vector<int32_t>{1, 3}));
        EXPECT_DOUBLE_EQ(it.trans_len(), 4.0 / 5.0);
    }
}
