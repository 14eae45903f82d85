// Transactions of kernel input kept in memory between passes: later passes
// give what the source gives, with the transaction object growing as it did
// while the source was read; a budget below what the transactions need, a
// source that reruns a command, an incomplete pass and a new item numbering
// each send the passes back to the source.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/input/AssocDataCursor.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbIter.h"
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/itemsets/BaseString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace assoctest;

namespace {

struct Row {
    std::string item;
    std::string tid;
    std::string cust;
};

// Rows from memory; counts how often it was opened.
class CountingCursor : public AssocDataCursor {
public:
    CountingCursor(std::vector<Row> rows, bool reruns) : rows_(std::move(rows)), reruns_(reruns) {}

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
        text = (field == Item ? r.item : field == TransactionId ? r.tid : r.cust).c_str();
        return *text != '\0' && *text != ' ' ? 1 : 0;
    }
    bool rerunsOnRewind() const override { return reruns_; }

    int opens = 0;

private:
    std::vector<Row> rows_;
    bool reruns_;
    long pos_ = -1;
    long state_ = 3;
};

// What a pass hands out, with the transaction object's capacity and the
// item-array bytes charged after each transaction.
struct Seen {
    int32_t cust;
    int32_t time;
    std::vector<ItemNo> items;
    int32_t capacity;
    int64_t charged;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> pass(Db& db, long stopAfter = -1) {
    std::vector<Seen> out;
    int64_t before = BaseString::mem_used;
    DbIter it(db, nullptr, 0, nullptr, false);
    while (Transaction* t = it()) {
        out.push_back({t->group, t->time,
                       std::vector<ItemNo>(t->items.get(), t->items.get() + t->count), t->capacity,
                       BaseString::mem_used - before});
        if (static_cast<long>(out.size()) == stopAfter) {
            break;
        }
    }
    return out;
}

// Three customers; the second transaction holds 150 records of 30
// repeating items, so that the object grows past its first 64 slots while
// the source is read, though only 30 items remain.
std::vector<Row> rows() {
    std::vector<Row> r = {{"a", "t1", "c1"}, {"b", "t1", "c1"}, {" ", "t2", "c1"}};
    for (int k = 0; k < 150; ++k) {
        r.push_back({"i" + std::to_string(k % 30), "t3", "c2"});
    }
    r.push_back({"a", "t4", "c3"});
    r.push_back({"z", "t4", "c3"});
    return r;
}

} // namespace

TEST(DbMemory, LaterPassesReadMemoryAndGiveWhatTheSourceGave) {
    CountingCursor cursor(rows(), false);
    Db db(&cursor, DateNone, nullptr, 0, nullptr, false, 1 << 20);
    std::vector<Seen> first = pass(db);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1].items.size(), 30u);
    EXPECT_EQ(first[1].capacity, 256);
    EXPECT_TRUE(db.memComplete());
    EXPECT_EQ(pass(db), first);
    EXPECT_EQ(pass(db), first);
    EXPECT_EQ(cursor.opens, 1);

    // The source without a budget: the same transactions, every pass.
    CountingCursor plain(rows(), false);
    Db none(&plain, DateNone, nullptr, 0, nullptr);
    EXPECT_EQ(pass(none), first);
    EXPECT_EQ(pass(none), first);
    EXPECT_EQ(plain.opens, 2);
}

TEST(DbMemory, WhatDoesNotFitOrReruns) {
    // Packed, a byte for each of the four heads and for each item.
    const int64_t need = (4 + 2) + (4 + 30) + (4 + 2);
    struct Case {
        int64_t budget;
        bool reruns;
        int opens;
    };
    const Case cases[] = {{need, false, 1}, {need - 1, false, 3}, {1 << 20, true, 3}};
    for (const Case& c : cases) {
        CountingCursor cursor(rows(), c.reruns);
        Db db(&cursor, DateNone, nullptr, 0, nullptr, false, c.budget);
        std::vector<Seen> first = pass(db);
        EXPECT_EQ(pass(db), first);
        EXPECT_EQ(pass(db), first);
        EXPECT_EQ(cursor.opens, c.opens) << "budget " << c.budget;
        EXPECT_EQ(db.memComplete(), c.opens == 1);
    }
}

TEST(DbMemory, IncompletePassNewNumberingAndSamples) {
    TempDir dir;
    CountingCursor cursor(rows(), false);
    Db db(&cursor, DateNone, nullptr, 0, nullptr, false, 1 << 20);
    EXPECT_EQ(pass(db, 1).size(), 1u);
    EXPECT_FALSE(db.memComplete());
    std::vector<Seen> first = pass(db);
    EXPECT_TRUE(db.memComplete());
    EXPECT_EQ(cursor.opens, 2);

    // A sample taken while reading memory is the sample of the source.
    db.set_sample_freq(2, dir.path().c_str());
    EXPECT_EQ(pass(db), first);
    std::unique_ptr<Db> sample = db.sample_db();
    ASSERT_TRUE(sample);
    std::vector<Seen> sampled = pass(*sample);
    ASSERT_EQ(sampled.size(), 2u);
    EXPECT_EQ(sampled[0].items, first[0].items);
    EXPECT_EQ(sampled[1].items, first[2].items);
    EXPECT_EQ(cursor.opens, 2);

    // Another numbering of the items makes the kept numbers void.
    auto* other = new ItemHash(16384, 0.6);
    for (const char* text : {"-1@z", "-1@b", "-1@a"}) {
        other->convert(text);
    }
    db.set_ht(other);
    EXPECT_FALSE(db.memComplete());
    std::vector<Seen> renumbered = pass(db);
    EXPECT_EQ(cursor.opens, 3);
    ASSERT_EQ(renumbered.size(), 3u);
    EXPECT_EQ(renumbered[0].items, (std::vector<ItemNo>{2, 3}));
    EXPECT_EQ(pass(db), renumbered);
    EXPECT_EQ(cursor.opens, 3);
}
