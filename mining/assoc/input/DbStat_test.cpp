// Data statistics: counts by transaction and by customer, array growth and
// trimming, empty data, pair hashing and the statistics section.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/String.h"
#include "mining/parallel/ParAlg.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace assoctest;

namespace {

// Each test writes a small transaction file, builds a DbStat over it, which runs the whole pass in
// its constructor, and checks the public fields. Some tests also set globals the code reads:
// ParAlg::_gsize decides whether the constructor trims, and output_stream receives the section.
// Both are set again before their test ends, so that later tests are not affected.
const std::vector<Rec> kThree = {{1, 1, {1, 2}}, {1, 2, {2}}, {2, 3, {2, 3}}};

} // namespace

TEST(DbStat, CountsByTransactionAndByCustomer) {
    TempDir dir;
    writeTransactions(dir.file("d"), kThree);
    Db db(dir.file("d").c_str(), nullptr, nullptr, 0);
    DbStat byTrans(db, false, 0);
    EXPECT_EQ(byTrans.ntrans, 3);
    EXPECT_EQ(byTrans.ncust, 2);
    EXPECT_EQ(byTrans.max_cust_size, 2);
    EXPECT_DOUBLE_EQ(byTrans.avg_cust_size, 1.5);
    EXPECT_EQ(byTrans.item_count[2], 3);
    // Items 1 to 3 need slots 0 to 3; the initial 1024 slots have been trimmed to these.
    EXPECT_EQ(byTrans.nitem_slots, 4);
    EXPECT_EQ(byTrans.nitems, 3);
    EXPECT_EQ(byTrans.min_time, 1);
    EXPECT_EQ(byTrans.max_time, 3);
    DbStat byCust(db, true, 0);
    // Item 2 is in all three transactions but belongs to two customers, hence 2 here and 3 in the
    // transaction count.
    EXPECT_EQ(byCust.item_count[2], 2);
    EXPECT_EQ(byCust.item_trans_count[2], 3);

    byTrans.calc_nlarge(0);
    // At support 0 the unused slot 0 is counted as well, giving 4 for three real items. At 2 only
    // item 2 remains, as items 1 and 3 occur once.
    EXPECT_EQ(byTrans.nlarge, 4);
    byTrans.calc_nlarge(2);
    EXPECT_EQ(byTrans.nlarge, 1);

    String::dbsize = 3;
    ItemNo pair[2] = {2, 3};
    // Item 2 occurs in 3 of 3 transactions and item 3 in 1 of 3, so the product is 1/3.
    EXPECT_DOUBLE_EQ(String(2, pair, 0).exp_support(byTrans), 1.0 * 1.0 / 3.0);
}

TEST(DbStat, CustomersNumberedFromZeroAreCounted) {
    TempDir dir;
    writeTransactions(dir.file("d"), {{0, 1, {1}}, {0, 2, {1}}, {5, 3, {1}}});
    Db db(dir.file("d").c_str(), nullptr, nullptr, 0);
    DbStat s(db, true, 0);
    // Customer 0 must not look like the mark of an uncounted item. If the marks started at 0,
    // customer 0 would be passed over and the count would be 1.
    EXPECT_EQ(s.item_count[1], 2);
}

TEST(DbStat, GrowthByTheLargestItemAndTrimming) {
    TempDir dir;
    writeTransactions(dir.file("d"), {{1, 7, {5, 5000}}});
    Db db(dir.file("d").c_str(), nullptr, nullptr, 0);
    // More than one task suppresses the trim, which leaves the grown length visible: 1024 + 5000 =
    // 6024. With one task the arrays end right after item 5000, at 5001 slots.
    ParAlg::_gsize = 2;
    DbStat untrimmed(db, false, 0);
    ParAlg::_gsize = 1;
    EXPECT_EQ(untrimmed.nitem_slots, 6024);
    DbStat trimmed(db, false, 0);
    EXPECT_EQ(trimmed.nitem_slots, 5001);
    EXPECT_EQ(trimmed.nitems, 2);
    EXPECT_EQ(trimmed.min_time, 7);
    EXPECT_EQ(trimmed.max_time, 7);
}

TEST(DbStat, EmptyDataAndPairHash) {
    TempDir dir;
    writeTransactions(dir.file("empty"), {});
    Db empty(dir.file("empty").c_str(), nullptr, nullptr, 0);
    DbStat s(empty, false, 0);
    EXPECT_EQ(s.ntrans, 0);
    EXPECT_EQ(s.ncust, 0);
    // The averages fall back to 1.0 instead of dividing by zero, and trimming removes every slot.
    EXPECT_DOUBLE_EQ(s.avg_trans_size, 1.0);
    EXPECT_DOUBLE_EQ(s.avg_cust_size, 1.0);
    EXPECT_EQ(s.nitem_slots, 0);
    EXPECT_EQ(s.nitems, 0);

    writeTransactions(dir.file("d"), {{1, 1, {1, 2, 3}}, {2, 2, {1, 2}}});
    Db db(dir.file("d").c_str(), nullptr, nullptr, 0);
    DbStat one(db, false, 1);
    EXPECT_EQ(one.hash_size, 1);
    // With a single bucket all pairs collide: three from the first transaction and one from the
    // second.
    EXPECT_EQ(one.hash_count(1, 2), 4);
    DbStat many(db, false, 1000);
    EXPECT_EQ(many.hash_size, 1024);
    // The pair (1, 2) occurs in both transactions and has its bucket to itself.
    EXPECT_EQ(many.hash_count(1, 2), 2);
    // (1, 3) and (2, 3) share a bucket of 1024: (1 << 10) ^ 3 and (2 << 10) ^ 3.
    EXPECT_EQ(many.hash_count(2, 3), 2);
}

TEST(DbStat, StatisticsSection) {
    TempDir dir;
    std::ostringstream out;
    output_stream = &out;
    writeTransactions(dir.file("d"), {{1, 20, {1, 2}}, {1, 21, {2}}, {2, 35, {2, 3}}});
    Db db(dir.file("d").c_str(), nullptr, nullptr, 0);
    DbStat s(db, false, 0);
    // The large-item figure is printed by display, so it has to be computed first; at support 2
    // only item 2 qualifies.
    s.calc_nlarge(2);
    s.display();
    // Each customer has one transaction here and the smallest time is 1, so both customer lines
    // and the time line are left out.
    writeTransactions(dir.file("e"), {{1, 1, {1}}, {2, 2, {1, 2}}});
    Db single(dir.file("e").c_str(), nullptr, nullptr, 0);
    DbStat t(single, false, 0);
    t.calc_nlarge(1);
    t.display();
    // The stream is redirected before out is destroyed at the end of the test, or the global would
    // point to a dead object.
    output_stream = &std::cout;
    EXPECT_EQ(out.str(), "Number of Customers = 2\n"
                         "Number of Transactions = 3\n"
                         "Number of Items = 3 (1 large)\n"
                         "Items per Transaction : Maximum = 2, Average = 1.66667\n"
                         "Transactions per Customer : Maximum = 2, Average = 1.5\n"
                         "/* Min. Time = 20; Max. Time = 35 */\n"
                         "\n"
                         "Number of Transactions = 2\n"
                         "Number of Items = 2 (2 large)\n"
                         "Items per Transaction : Maximum = 2, Average = 1.5\n"
                         "\n");
}
