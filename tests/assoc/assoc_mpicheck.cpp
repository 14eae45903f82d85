// The count distribution's exchanges under 1 to 4 tasks: the common item
// numbering, the summed candidate counts and their batches, and the summed
// count arrays. Every task checks what the whole run must give.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/String.h"
#include "mining/assoc/parallel/HashExchange.h"
#include "mining/assoc/parallel/ParApriori.h"
#include "mining/assoc/parallel/ParCount.h"
#include "mining/assoc/passes/WorkingMem.h"
#include "mining/parallel/ParAlg.h"
#include "tests/support/par_test_main.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int rank() {
    return ParAlg::_myrank;
}
int tasks() {
    return ParAlg::_gsize;
}

// The numbers of the texts in the table, as every task must see them.
std::vector<int32_t> numbersOf(const ItemHash& h, const std::vector<std::string>& texts) {
    std::vector<int32_t> n;
    for (const std::string& t : texts) {
        n.push_back(h.lookup(t));
    }
    return n;
}

// True when every task holds the same values.
bool sameOnAll(const std::vector<int32_t>& v) {
    int n = static_cast<int>(v.size());
    std::vector<int32_t> all(static_cast<std::size_t>(n * tasks()));
    ZYRDMPI::allgather(v.data(), n * static_cast<int>(sizeof(int32_t)), all.data(), ParAlg::_group);
    for (int r = 0; r < tasks(); ++r) {
        for (int i = 0; i < n; ++i) {
            if (all[static_cast<std::size_t>(r * n + i)] != v[static_cast<std::size_t>(i)]) {
                return false;
            }
        }
    }
    return true;
}

TEST(HashExchange, TasksEndWithOneTable) {
    // Task 0 saw b and a, task 1 a and c, the last task (when there are
    // three or more) a text no other task saw.
    std::vector<std::string> seen;
    if (rank() == 0) {
        seen = {"b", "a"};
    } else if (rank() == 1) {
        seen = {"a", "c"};
    }
    if (tasks() > 2 && rank() == tasks() - 1) {
        seen = {"lonely"};
    }
    if (tasks() == 1) {
        seen = {"b", "a", "a", "c"};
    }
    HashExchange ex(4);
    for (const std::string& t : seen) {
        ex.write(t.c_str());
    }
    ItemHash* common = nullptr;
    int32_t slots = ex.close(common);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(ex.hash, nullptr);
    EXPECT_EQ(slots, common->size);
    EXPECT_GE(slots, 1024);
    std::vector<std::string> texts{"a", "b", "c"};
    if (tasks() > 2) {
        texts.push_back("lonely");
    }
    EXPECT_EQ(common->nitems, static_cast<int32_t>(texts.size()));
    std::vector<int32_t> n = numbersOf(*common, texts);
    for (int32_t x : n) {
        EXPECT_GE(x, 1);
        EXPECT_LE(x, static_cast<int32_t>(texts.size()));
    }
    EXPECT_TRUE(sameOnAll(n));
    delete common;
}

TEST(HashExchange, ReadsAReceivedBufferWithinItsSize) {
    // A last text without its zero byte ends at the buffer's end.
    HashExchange ex(0);
    Buf b(16, 4);
    b.append("xy\0zw", 5);
    ex._processSimpleBuf(&b);
    EXPECT_EQ(ex.hash->nitems, 2);
    EXPECT_EQ(ex.hash->lookup("zw"), 2);
    ItemHash* common = nullptr;
    ex.close(common);
    delete common;
}

String* make(ItemNo a, ItemNo b, Count support) {
    ItemNo items[2] = {a, b};
    return new String(2, items, support);
}

// A tree of 1000 pairs whose supports on task r are i + r.
std::unique_ptr<HashTree> thousand() {
    auto tree = std::make_unique<HashTree>(8, 64);
    for (int i = 0; i < 1000; ++i) {
        tree->add(make(i / 40 + 1, 100 + i % 40, i + rank()));
    }
    return tree;
}

void checkSums(const HashTree& tree) {
    Count extra = static_cast<Count>(tasks()) * (tasks() - 1) / 2;
    HashTreeIter it(tree);
    int seen = 0;
    while (String* s = it()) {
        Count i = (s->items[0] - 1) * 40 + (s->items[1] - 100);
        EXPECT_EQ(s->support, i * tasks() + extra);
        ++seen;
    }
    EXPECT_EQ(seen, 1000);
}

TEST(ParCount, CandidateCountsInBatchesOfTheFreeMemory) {
    struct Case {
        int64_t freeBytes;
        long batches;
    };
    // Room for 300 candidates; for none (a batch of one); negative (all).
    for (Case c : {Case{2400, 4}, Case{7, 1000}, Case{-5, 1}}) {
        auto tree = thousand();
        WorkingMem* mem = ParApriori::allocMemory(1 << 30);
        ASSERT_NE(mem, nullptr);
        mem->reserved = mem->limit - WorkingMem::memInUse() - c.freeBytes;
        long before = ParCount::batches;
        EXPECT_EQ(ParCount::exchangeCounts(*tree), 1);
        EXPECT_EQ(ParCount::batches - before, tasks() > 1 ? c.batches : 0) << c.freeBytes;
        checkSums(*tree);
        ParApriori::freeMemory();
    }
    EXPECT_EQ(ParCount::batchSize(2400, 1000), 300);
    EXPECT_EQ(ParCount::batchSize(0, 1000), 1);
    EXPECT_EQ(ParCount::batchSize(-1, 1000), 1000);
}

TEST(ParCount, WithoutWorkingMemoryAllCandidatesInOneBatch) {
    // A pass that allocated no working memory has no limit, not a batch of
    // one candidate per summation.
    ParApriori::freeMemory();
    ASSERT_EQ(ParApriori::_workmem, nullptr);
    auto tree = thousand();
    long before = ParCount::batches;
    EXPECT_EQ(ParCount::exchangeCounts(*tree), 1);
    EXPECT_EQ(ParCount::batches - before, tasks() > 1 ? 1 : 0);
    checkSums(*tree);
}

TEST(ParCount, CountArraysSummed) {
    std::vector<int32_t> counts{1, 2, 3 + rank()};
    EXPECT_EQ(ParCount::exchangeCounts(counts.data(), 3), 1);
    int32_t extra = tasks() * (tasks() - 1) / 2;
    EXPECT_EQ(counts, (std::vector<int32_t>{tasks(), 2 * tasks(), 3 * tasks() + extra}));
    EXPECT_EQ(ParCount::exchangeCounts(counts.data(), 0), tasks() > 1 ? 0 : 1);
}

TEST(ParApriori, StatisticsOfTheWholeData) {
    // Task 0: 10 transactions of 2 items at times 5 to 14; task 1: 30 of 4
    // items, one of them far out, at times 100 to 129; other tasks none.
    assoctest::TempDir dir;
    std::vector<assoctest::Rec> recs;
    if (rank() == 0 || tasks() == 1) {
        for (int i = 0; i < 10; ++i) {
            recs.push_back({i, 5 + i, {1, 2}});
        }
    } else if (rank() == 1) {
        for (int i = 0; i < 30; ++i) {
            recs.push_back({i, 100 + i, {1, 2, 3, 2000}});
        }
    }
    assoctest::writeTransactions(dir.file("d"), recs);
    Db db(dir.file("d").c_str(), nullptr, nullptr, 0);
    DbStat stat(db, false, 64);
    EXPECT_EQ(ParApriori::exchangeDbStats(db, stat), 1);
    if (tasks() == 1) {
        EXPECT_EQ(stat.ntrans, 10);
        EXPECT_EQ(stat.nitem_slots, 3);
        return;
    }
    EXPECT_EQ(stat.ntrans, 40);
    EXPECT_DOUBLE_EQ(stat.avg_trans_size, 3.5);
    EXPECT_EQ(stat.max_trans_size, 4);
    EXPECT_EQ(stat.min_time, 5);
    EXPECT_EQ(stat.max_time, 129);
    // Brought to the longest array, summed, then trimmed.
    EXPECT_EQ(stat.nitem_slots, 2001);
    EXPECT_EQ(stat.nitems, 4);
    EXPECT_EQ(stat.count_of(1), 40);
    EXPECT_EQ(stat.count_of(3), 30);
    EXPECT_EQ(stat.count_of(2000), 30);
    EXPECT_EQ(stat.hash_count(1, 2), 40);
}

} // namespace

int main(int argc, char** argv) {
    if (ParAlg::init(argc, argv) == nullptr) {
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return zyr::test::runOnAllTasks();
}
