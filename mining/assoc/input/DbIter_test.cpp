// Passes over binary transaction files: damaged and cut records, filters,
// ancestors, samples and the input order of customer-based runs.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/constraints/FlatTax.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbIter.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/itemsets/BitMap.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace assoctest;

namespace {

// Each test writes small binary files into a temporary directory, opens them with Db and lets
// pass() drive a DbIter to its null result, copying each transaction into a Seen. The copies are
// compared with the exact customers, times and items expected. Bad input ends the process, so
// those passes run inside EXPECT_EXIT, whose child process leaves the test's own Db objects
// untouched.
struct Seen {
    int32_t cust;
    int32_t time;
    std::vector<ItemNo> items;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> pass(Db& db, const FlatTax* ftax = nullptr, const BitMap* filter = nullptr,
                       bool custSampling = false) {
    std::vector<Seen> out;
    DbIter it(db, ftax, 0, filter, custSampling);
    while (Transaction* t = it()) {
        // The items are copied out here because the next call overwrites the transaction that t
        // points to.
        out.push_back(
            {t->group, t->time, std::vector<ItemNo>(t->items.get(), t->items.get() + t->count)});
    }
    return out;
}

std::vector<Seen> passOver(const std::string& file) {
    Db db(file.c_str(), nullptr, nullptr, 0);
    return pass(db);
}

} // namespace

TEST(DbIter, DamagedRecordsAreRefusedBeforeUse) {
    TempDir dir;
    // EXPECT_EXIT matches its pattern against what the child writes to stderr, so the messages
    // have to go there before the first case runs.
    messagesToStderr();
    struct Case {
        const char* name;
        std::vector<Rec> recs;
        const char* offset;
    };
    // A record is customer, time and item count, then the items, each a four-byte integer. A first
    // record with one item therefore takes 16 bytes, and damage in the second is reported at
    // offset 16.
    const Case cases[] = {
        {"negative count", {{1, 1, {1}}, {1, 2, {}}}, nullptr},
        {"negative item", {{1, 1, {-1}}}, "0"},
        {"descending items", {{1, 1, {1}}, {2, 2, {3, 2}}}, "16"},
        {"repeated item", {{1, 1, {4, 4}}}, "0"},
    };
    for (const Case& c : cases) {
        std::string file = dir.file("d");
        // A null offset marks the case that is written as raw integers: a Rec takes its count from
        // a vector, which cannot have a negative length.
        if (c.offset == nullptr) {
            writeInts(file, {1, 1, 1, 1, 1, 2, -1});
            EXPECT_EXIT(passOver(file), testing::ExitedWithCode(254), "8043.*offset 16") << c.name;
            continue;
        }
        writeTransactions(file, c.recs);
        EXPECT_EXIT(passOver(file), testing::ExitedWithCode(254),
                    std::string("8043.*offset ") + c.offset)
            << c.name;
    }
    // A file that cannot be found has its own message number but the same exit code as a damaged
    // one.
    EXPECT_EXIT(passOver(dir.file("absent")), testing::ExitedWithCode(254), "8042");
}

TEST(DbIter, EmptyAndCutShortFiles) {
    TempDir dir;
    writeTransactions(dir.file("empty"), {});
    EXPECT_TRUE(passOver(dir.file("empty")).empty());
    // A last record whose items the file does not hold, a huge count and a
    // record cut inside its header are damage, not the end of the data.
    messagesToStderr();
    // The second head, at byte 16, announces three items, but only the 7 follows.
    writeInts(dir.file("cut"), {1, 1, 1, 5, 2, 2, 3, 7});
    EXPECT_EXIT(passOver(dir.file("cut")), testing::ExitedWithCode(254), "8043.*offset 16");
    // Two billion items would need 8,000,000,000 bytes, more than 32 bits can express, so the
    // count must be refused against what the file holds.
    writeInts(dir.file("huge"), {1, 1, 2000000000, 5});
    EXPECT_EXIT(passOver(dir.file("huge")), testing::ExitedWithCode(254), "8043.*offset 0");
    writeInts(dir.file("header"), {1, 1, 1, 5, 2, 2});
    EXPECT_EXIT(passOver(dir.file("header")), testing::ExitedWithCode(254), "8043.*offset 16");
    // A count of zero is valid: without a filter the empty transaction is still handed out.
    writeTransactions(dir.file("noitems"), {{1, 1, {}}, {2, 2, {3}}});
    EXPECT_EQ(passOver(dir.file("noitems")).size(), 2u);
    std::vector<ItemNo> many;
    for (ItemNo i = 0; i < 200; ++i) {
        many.push_back(i);
    }
    writeTransactions(dir.file("big"), {{1, 1, many}});
    EXPECT_EQ(passOver(dir.file("big"))[0].items, many);
}

TEST(DbIter, FilterSkipsTransactionsLeftEmpty) {
    TempDir dir;
    writeTransactions(dir.file("d"), {{1, 1, {1, 2}}, {2, 2, {3}}, {3, 3, {2, 3}}});
    Db db(dir.file("d").c_str(), nullptr, nullptr, 0);
    BitMap keep(8);
    keep.set(2);
    // The second transaction holds only item 3 and disappears once that is removed; the other two
    // keep their customer and time.
    EXPECT_EQ(pass(db, nullptr, &keep), (std::vector<Seen>{{1, 1, {2}}, {3, 3, {2}}}));
}

TEST(DbIter, AncestorsAreAdded) {
    TempDir dir;
    // The pairs read child, then parent: 3 has the parents 10 and 11, both lead to 20, and 4 lies
    // under 11.
    writeInts(dir.file("t.tax"), {3, 10, 3, 11, 10, 20, 11, 20, 4, 11});
    writeTransactions(dir.file("d"), {{1, 1, {3}}, {2, 2, {4, 7}}});
    Db db(dir.file("d").c_str(), dir.file("t.tax").c_str(), nullptr, 0);
    // Item 3 reaches 20 by two paths, yet 20 appears once. Item 7 has no ancestors and stays as it
    // is, and the added items are merged in ascending order.
    EXPECT_EQ(pass(db), (std::vector<Seen>{{1, 1, {3, 10, 11, 20}}, {2, 2, {4, 7, 11, 20}}}));
    FlatTax all(*db.taxonomy(), nullptr);
    EXPECT_EQ(pass(db, &all), (std::vector<Seen>{{1, 1, {3, 10, 11, 20}}, {2, 2, {4, 7, 11, 20}}}));
    // A FlatTax built with a bit map limits the result by itself: the items read are dropped too,
    // leaving just 20, although pass() gets no filter.
    BitMap only20(21);
    only20.set(20);
    FlatTax some(*db.taxonomy(), &only20);
    EXPECT_EQ(pass(db, &some), (std::vector<Seen>{{1, 1, {20}}, {2, 2, {20}}}));
    BitMap none(21);
    FlatTax nothing(*db.taxonomy(), &none);
    // With nothing allowed, both transactions become empty and are skipped.
    EXPECT_TRUE(pass(db, &nothing).empty());
}

TEST(DbIter, SamplesEveryNthTransactionOrCustomer) {
    TempDir dir;
    std::vector<Rec> recs;
    for (int32_t i = 0; i < 7; ++i) {
        // Customers 1, 2 and 3 get two transactions each and customer 4 gets one; time and item
        // both run from 1 to 7.
        recs.push_back({i / 2 + 1, i + 1, {i + 1}});
    }
    writeTransactions(dir.file("d"), recs);
    Db byTrans(dir.file("d").c_str(), nullptr, dir.path().c_str(), 3);
    EXPECT_EQ(pass(byTrans).size(), 7u);
    ASSERT_TRUE(byTrans.sample_done);
    auto sample = byTrans.sample_db();
    ASSERT_TRUE(sample);
    // A frequency of 3 takes the first transaction and then each third one after it: 1, 4 and 7.
    std::vector<Seen> want = {{1, 1, {1}}, {2, 4, {4}}, {4, 7, {7}}};
    EXPECT_EQ(pass(*sample), want);
    // A later pass leaves the complete sample alone.
    pass(byTrans);
    EXPECT_EQ(pass(*sample), want);

    Db byCust(dir.file("d").c_str(), nullptr, dir.path().c_str(), 2);
    pass(byCust, nullptr, nullptr, true);
    auto custSample = byCust.sample_db();
    ASSERT_TRUE(custSample);
    // Frequency 2 now counts customers, so 1 and 3 are taken with both of their transactions.
    EXPECT_EQ(pass(*custSample),
              (std::vector<Seen>{{1, 1, {1}}, {1, 2, {2}}, {3, 5, {5}}, {3, 6, {6}}}));

    // The path is copied first because it is needed after the frequency change has removed the
    // file. No sample is available then until a pass takes one.
    std::string oldFile = *byCust.sample_file;
    byCust.set_sample_freq(4, dir.path().c_str());
    EXPECT_FALSE(std::filesystem::exists(oldFile));
    EXPECT_EQ(byCust.sample_db(), nullptr);
}

TEST(DbIter, CustomerRunsRefuseInputOutOfOrder) {
    TempDir dir;
    messagesToStderr();
    // In "again" customer 1 returns after customer 2; in "back" the time falls from 5 to 3 within
    // one customer.
    writeTransactions(dir.file("again"), {{1, 1, {1}}, {2, 2, {1}}, {1, 3, {1}}});
    writeTransactions(dir.file("back"), {{1, 5, {1}}, {1, 3, {1}}});
    writeTransactions(dir.file("fine"), {{1, 5, {1}}, {1, 5, {2}}, {2, 1, {1}}});
    for (const char* name : {"again", "back"}) {
        Db db(dir.file(name).c_str(), nullptr, nullptr, 0);
        db.set_order_check(true);
        EXPECT_EXIT(pass(db), testing::ExitedWithCode(255), "8047") << name;
        // The order matters just when the check is on: the same files are otherwise read to the
        // end.
        Db unchecked(dir.file(name).c_str(), nullptr, nullptr, 0);
        EXPECT_EQ(pass(unchecked).size(), name[0] == 'a' ? 3u : 2u);
    }
    // Equal times within a customer are in order, and the time may start lower again, here at 1,
    // when the customer changes.
    Db fine(dir.file("fine").c_str(), nullptr, nullptr, 0);
    fine.set_order_check(true);
    EXPECT_EQ(pass(fine).size(), 3u);
}
