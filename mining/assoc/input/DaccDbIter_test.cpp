// Transactions from kernel records (through a cursor that serves rows from
// memory), the cache file of later passes and the conversion output.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/input/AssocDataCursor.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbIter.h"
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/program/AssocDriver.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

using namespace assoctest;

namespace {

// An empty optional stands for a missing value, which the cursor hands out as a null text.
struct Row {
    std::optional<std::string> item;
    std::optional<std::string> tid;
    std::optional<std::string> cust;
};

// Uses the states the iterator tests for: 0 on a record, 1 at the end, 3 when closed, which is
// also the state before the first open.
class MemoryCursor : public AssocDataCursor {
public:
    MemoryCursor(std::vector<Row> rows, bool withCustomer)
        : rows_(std::move(rows)), withCustomer_(withCustomer) {}

    short open() override {
        // Opening rewinds to before the first row, so one cursor can serve several passes. The
        // count tells the cache tests whether a pass went back to the source.
        ++opens;
        pos_ = -1;
        state_ = 0;
        return 0;
    }
    int getNextRecord() override {
        // Once at the end or closed, further calls change nothing, so the position does not run
        // on.
        if (state_ != 0) {
            return 0;
        }
        ++pos_;
        if (pos_ >= static_cast<long>(rows_.size())) {
            state_ = 1;
            return 0;
        }
        return 1;
    }
    long getState() override { return state_; }
    void close() override { state_ = 3; }
    void allValuesAreValid(int flag) override { allValid_ = flag; }
    bool hasCustomerField() const override { return withCustomer_; }
    int getStringValue(Field field, const char*& text) override {
        const Row& r = rows_[static_cast<std::size_t>(pos_)];
        const std::optional<std::string>& v = field == Item            ? r.item
                                              : field == TransactionId ? r.tid
                                                                       : r.cust;
        text = v ? v->c_str() : nullptr;
        // With the flag set, each value counts as valid, even a null one. The iterator clears it,
        // and then missing, empty and all-space values return 0, which is what recordValid relies
        // on.
        if (allValid_) {
            return 1;
        }
        return v && v->find_first_not_of(' ') != std::string::npos ? 1 : 0;
    }

    int opens = 0;

private:
    std::vector<Row> rows_;
    bool withCustomer_;
    long pos_ = -1;
    long state_ = 3;
    int allValid_ = 1;
};

struct Seen {
    int32_t cust;
    int32_t time;
    std::vector<ItemNo> items;
    bool operator==(const Seen&) const = default;
};

// Runs one pass and copies each transaction out, so the result does not depend on what the
// iterator does with t afterwards. The default of -1 never equals a size and so reads to the end;
// a positive stopAfter abandons the pass early, and the iterator is destroyed on return.
std::vector<Seen> pass(Db& db, long stopAfter = -1) {
    std::vector<Seen> out;
    DbIter it(db, nullptr, 0, nullptr, false);
    while (Transaction* t = it()) {
        out.push_back(
            {t->group, t->time, std::vector<ItemNo>(t->items.get(), t->items.get() + t->count)});
        if (static_cast<long>(out.size()) == stopAfter) {
            break;
        }
    }
    return out;
}

const std::vector<Row> kFour = {
    {"a", "mon", "ann"}, {"b", "mon", "ann"}, {"a", "tue", "ann"}, {"c", "tue", "bob"}};

} // namespace

TEST(DaccDbIter, RecordsFormTransactions) {
    MemoryCursor withCust(kFour, true);
    Db db(&withCust, DateNone, nullptr, 0, nullptr);
    // The third and fourth rows share the id tue but differ in customer, so they form two
    // transactions. Without the customer field, as below, they merge into one with items 1 and 3.
    EXPECT_EQ(pass(db), (std::vector<Seen>{{1, 1, {1, 2}}, {1, 2, {1}}, {2, 3, {3}}}));
    EXPECT_EQ(db.item_ht->lookup("-1@b"), 2);

    MemoryCursor noCust(kFour, false);
    Db anonymous(&noCust, DateNone, nullptr, 0, nullptr);
    EXPECT_EQ(pass(anonymous), (std::vector<Seen>{{1, 1, {1, 2}}, {2, 2, {1, 3}}}));
}

TEST(DaccDbIter, BlankValuesRepeatsAndEmptyData) {
    // The record of b is skipped whole, so b never gets a number: a is 1, c is 2 and d is 3.
    MemoryCursor blanks({{"a", "mon", "c"},
                         {"b", "  ", "c"},
                         {"c", "mon", "c"},
                         {" ", "mon", "c"},
                         {"a", "mon", "c"},
                         {"a", "mon", "c"},
                         {std::nullopt, "tue", "c"},
                         {"d", "tue", "c"}},
                        true);
    Db db(&blanks, DateNone, nullptr, 0, nullptr);
    // The blank id ends the first transaction; the next valid record starts
    // a new one with the same id. A blank item adds nothing; a, a gives a.
    EXPECT_EQ(pass(db), (std::vector<Seen>{{1, 1, {1}}, {1, 2, {1, 2}}, {1, 3, {3}}}));

    // With no rows the first read already hits the end, so the iterator finds no valid record to
    // start from.
    MemoryCursor empty({}, true);
    Db none(&empty, DateNone, nullptr, 0, nullptr);
    EXPECT_TRUE(pass(none).empty());
}

TEST(DaccDbIter, TimesFromTransactionIds) {
    MemoryCursor simple({{"a", "0042", "c"}, {"b", "7", "c"}}, true);
    Db db(&simple, DateSimpleInteger, nullptr, 0, nullptr);
    // The times follow the texts, leading zeros dropped, and stay in record order although 42
    // comes before 7.
    EXPECT_EQ(pass(db), (std::vector<Seen>{{1, 42, {1}}, {1, 7, {2}}}));

    MemoryCursor dates({{"a", "010101", "c"}, {"b", "001301", "c"}}, true);
    Db bad(&dates, DateYymmdd, nullptr, 0, nullptr);
    messagesToStderr();
    // 001301 has month 13. The exit status -1 shows up as 255, and the pattern is matched against
    // stderr, hence the redirection of messages above.
    EXPECT_EXIT(pass(bad), testing::ExitedWithCode(255), "8097 .*001301.*yymmdd");
}

TEST(DaccDbIter, CustomerThatComesBackIsRefused) {
    messagesToStderr();
    MemoryCursor back({{"a", "mon", "ann"}, {"b", "tue", "bob"}, {"c", "wed", "ann"}}, true);
    Db db(&back, DateNone, nullptr, 0, nullptr);
    db.set_order_check(true);
    // The exit check runs the pass in a child process, so this process goes on and can read the
    // same cursor again without the order check.
    EXPECT_EXIT(pass(db), testing::ExitedWithCode(255), "8047 .*customer ann");
    Db unchecked(&back, DateNone, nullptr, 0, nullptr);
    EXPECT_EQ(pass(unchecked).size(), 3u);
}

TEST(DaccDbIter, CacheServesLaterPasses) {
    TempDir dir;
    MemoryCursor cursor(kFour, true);
    Db db(&cursor, DateNone, dir.path().c_str(), 0, nullptr);
    ASSERT_TRUE(db.conv_db);
    std::string cache = *db.conv_db;
    auto first = pass(db);
    EXPECT_TRUE(db.conv_done);
    // The source is opened once for both passes: the second must get the same transactions from
    // the cache file.
    EXPECT_EQ(cursor.opens, 1);
    EXPECT_EQ(pass(db), first);
    EXPECT_EQ(cursor.opens, 1);
    EXPECT_TRUE(std::filesystem::exists(cache));
    db.set_space(dir.path().c_str());
    EXPECT_EQ(*db.conv_db, cache);
}

TEST(DaccDbIter, IncompleteCacheIsDroppedAndTheSourceReadAgain) {
    TempDir dir;
    MemoryCursor cursor(kFour, true);
    Db db(&cursor, DateNone, dir.path().c_str(), 0, nullptr);
    // The name is copied first because the abandoned pass below empties conv_db, and the test
    // still has to look for the file.
    std::string cache = *db.conv_db;
    // Stops after one of three transactions. A cache kept at this point would serve later passes a
    // shortened history.
    EXPECT_EQ(pass(db, 1).size(), 1u);
    EXPECT_FALSE(db.conv_db);
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_EQ(pass(db).size(), 3u);
    // The second open shows that the full pass came from the source and not from what was left of
    // the cache.
    EXPECT_EQ(cursor.opens, 2);
    // Setting the space again provides a new cache name, and the complete pass that follows marks
    // it as done.
    db.set_space(dir.path().c_str());
    ASSERT_TRUE(db.conv_db);
    EXPECT_EQ(pass(db).size(), 3u);
    EXPECT_TRUE(db.conv_done);
}

TEST(DaccDbIter, ConversionWritesBinaryFilesOnce) {
    TempDir dir;
    messagesToStderr();
    MemoryCursor cursor(kFour, true);
    ControlPar cp;
    cp.convertBase = dir.file("b");
    convert(cp, &cursor);
    TempDir expect;
    writeTransactions(expect.file("data"), {{1, 1, {1, 2}}, {1, 2, {1}}, {2, 3, {3}}});
    writeInts(expect.file("names"), {});
    {
        BinaryWriter w;
        w.rewrite(expect.file("names"));
        // Each entry is the item number, the length of the name with its closing zero byte, and
        // the name itself: item 1 is written as 1, 2, then "a" and the zero.
        for (int32_t k = 1; k <= 3; ++k) {
            w.writeInt32(k);
            w.writeInt32(2);
            char name[2] = {static_cast<char>('a' + k - 1), '\0'};
            w.writeBytes(name, 2);
        }
        w.close();
    }
    EXPECT_EQ(readFile(dir.file("b.data")), readFile(expect.file("data")));
    EXPECT_EQ(readFile(dir.file("b.names")), readFile(expect.file("names")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.tax")));

    // The refused conversion runs in a child process but on the same files, so comparing the
    // contents afterwards would show any overwrite. Its status of -2 appears as 254.
    std::string before = readFile(dir.file("b.data"));
    EXPECT_EXIT(convert(cp, &cursor), testing::ExitedWithCode(254), "8048 .*b\\.data.*2");
    EXPECT_EQ(readFile(dir.file("b.data")), before);
    EXPECT_TRUE(std::filesystem::exists(dir.file("b.names")));
}
