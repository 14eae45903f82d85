// Attribute lists and their sort: the pool's carving and merging, file
// lists and their truncation, deleting passes, the in-memory sort and the
// external merge sort's runs.
#include "mining/tree/data/AttArray.h"
#include "mining/tree/growth/Sorter.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"

#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace zyr::tree;

namespace {

// A private work space for the list files of one test.
class ListFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so the template has to be a
        // writable array and not a string literal.
        char dir[] = "/tmp/attarrayXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        space_ = dir;
        WorkSpace = space_;
        // The pool is static and outlives a test. The totals expected below, such as 50 slots
        // allocated, hold only when the test starts with an empty pool.
        AttArray::deleteList();
    }
    void TearDown() override {
        // rmdir removes only an empty directory, so whatever a test left behind has to go first.
        for (const std::string& f : files()) {
            std::remove((space_ + "/" + f).c_str());
        }
        rmdir(space_.c_str());
        WorkSpace.clear();
        AttArray::deleteList();
    }
    // Names that begin with a dot are left out, which also drops the directory's own two entries.
    // A directory that cannot be opened gives an empty list.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        DIR* d = opendir(space_.c_str());
        while (dirent* e = d != nullptr ? readdir(d) : nullptr) {
            if (e->d_name[0] != '.') {
                out.emplace_back(e->d_name);
            }
        }
        if (d != nullptr) {
            closedir(d);
        }
        return out;
    }
    std::string space_;
};

// Reads the list through a fresh iterator and copies the entries, so the result stays usable after
// the list is sorted, cleared or destroyed.
std::vector<SprintAtt> entries(AttArray& a) {
    std::vector<SprintAtt> out;
    ArrayIter<SprintAtt> it(a);
    while (SprintAtt* r = it.getNext()) {
        out.push_back(*r);
    }
    return out;
}

// Values in a fixed scrambled order, ids by position.
void fillScrambled(AttArray& a, int n) {
    // 37 shares no factor with the sizes used here, so the values are a permutation of 0 to n - 1.
    // For n = 10 they run 0, 7, 4, 1, 8, 5, 2, 9, 6, 3.
    for (int i = 0; i < n; ++i) {
        a.insert(SprintAtt(static_cast<float>((i * 37) % n), i, static_cast<float>(i % 2)));
    }
}

// Checks three things: the values ascend, every id from 0 to n - 1 occurs once, and each id still
// has its own value. A failed ASSERT leaves this helper alone, and the calling test goes on.
void expectSortedPermutation(const std::vector<SprintAtt>& v, int n) {
    ASSERT_EQ(static_cast<int>(v.size()), n);
    std::vector<int> seen(static_cast<std::size_t>(n), 0);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(v[i - 1].value, v[i].value) << i;
        }
        // The range is asserted before the id is used as an index into seen.
        ASSERT_GE(v[i].rid, 0);
        ASSERT_LT(v[i].rid, n);
        ++seen[static_cast<std::size_t>(v[i].rid)];
        // The value is computed again from the id by the formula of fillScrambled. With n = 10, id
        // 3 must carry 111 % 10 = 1.
        EXPECT_EQ(v[i].value, static_cast<float>((v[i].rid * 37) % n)) << "entry moved whole";
    }
    for (int s : seen) {
        EXPECT_EQ(s, 1);
    }
}

} // namespace

TEST_F(ListFiles, MemoryListCarriesSlotIds) {
    AttArray a(5, 0, 0, 1);
    EXPECT_EQ(a.capacity(), 5);
    EXPECT_EQ(a.count(), 0);
    // The ids are there before any insert: the count is still 0 while all five slots can be read.
    for (long i = 0; i < 5; ++i) {
        EXPECT_EQ(a[i].rid, i);
    }
}

TEST_F(ListFiles, PoolCarvesAndMerges) {
    long n = 50;
    SprintAtt* p = AttArray::findAttArray(n);
    AttArray::addAttArray(50, p);
    EXPECT_EQ(AttArray::poolFree(), 50);
    // The request is smaller than the one free block, so it is carved from the front and 20 slots
    // stay free behind it.
    long m = 30;
    SprintAtt* q = AttArray::findAttArray(m);
    EXPECT_EQ(q, p) << "the first 30 slots of the free block";
    EXPECT_EQ(AttArray::poolFree(), 20);
    EXPECT_EQ(AttArray::poolAllocated(), 50) << "no new block";
    // The returned 30 slots end where the free 20 begin, so the two join into one block of 50, and
    // the exact request below can get p back.
    AttArray::addAttArray(30, q);
    EXPECT_EQ(AttArray::poolFreeBlocks(), 1);
    EXPECT_EQ(AttArray::poolFree(), 50);
    long exact = 50;
    EXPECT_EQ(AttArray::findAttArray(exact), p) << "an exact block is taken whole";
    EXPECT_EQ(AttArray::poolFreeBlocks(), 0);
}

// The free list walked block by block from its head, as the pool's order
// is: the model the pool's indexes must answer like.
struct PoolModel {
    struct Block {
        long n;
        SprintAtt* first;
    };
    std::vector<Block> blocks;
    // An exact fit anywhere in the list wins over a larger block nearer the head. With blocks of
    // 20, 8 and 12, a request for 12 takes the third, while a request for 10 cuts the front off
    // the first and leaves its last 10 in place. A null result means that a new block is needed.
    SprintAtt* take(long n) {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].n == n) {
                SprintAtt* p = blocks[i].first;
                blocks.erase(blocks.begin() + static_cast<long>(i));
                return p;
            }
        }
        for (Block& b : blocks) {
            if (b.n > n) {
                SprintAtt* p = b.first;
                b.first += n;
                b.n -= n;
                return p;
            }
        }
        return nullptr;
    }
    // One pass joins the returned range with its neighbours and puts the result at the head. A
    // block already passed is not looked at again when the range grows. With free slots 0-9 and
    // 10-19 in that order, returning 20-29 gives 10-29 at the head and leaves 0-9 separate.
    void give(long n, SprintAtt* p) {
        Block range{n, p};
        for (std::size_t i = 0; i < blocks.size();) {
            Block b = blocks[i];
            if (b.first + b.n == range.first) {
                range = {range.n + b.n, b.first};
            } else if (range.first + range.n == b.first) {
                range.n += b.n;
            } else {
                ++i;
                continue;
            }
            // The index stays, because the erase moves the next block into this place.
            blocks.erase(blocks.begin() + static_cast<long>(i));
        }
        blocks.insert(blocks.begin(), range);
    }
};

TEST_F(ListFiles, PoolTakesTheBlocksOfTheFreeListInItsOrder) {
    PoolModel model;
    std::vector<std::pair<long, SprintAtt*>> held;
    unsigned seed = 20261229;
    // A fixed seed makes each run repeat the same steps. The low bits of such a generator have
    // short periods, so they are shifted out before the modulo.
    auto next = [&seed](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    // Many small blocks returned out of order leave neighbours that one
    // pass does not merge; thousands of returns renumber the list.
    for (int step = 0; step < 40000; ++step) {
        // With fewer than 300 ranges held, two steps in three take a range on average. At 300 the
        // step has to give one back, which keeps the free list busy.
        if (held.empty() || (held.size() < 300 && next(3) != 0)) {
            // About three requests in four ask for 1 to 12 slots, the rest for 1 to 400, so that
            // both exact fits and carving occur.
            long n = 1 + static_cast<long>(next(next(4) == 0 ? 400 : 12));
            SprintAtt* want = model.take(n);
            long before = AttArray::poolAllocated();
            long asked = n;
            SprintAtt* got = AttArray::findAttArray(asked);
            if (want != nullptr) {
                ASSERT_EQ(got, want) << "step " << step;
                ASSERT_EQ(AttArray::poolAllocated(), before);
            } else {
                // When the model finds no block, the pool must grow by exactly the n slots asked
                // for. The model first learns of them when they are given back.
                ASSERT_EQ(AttArray::poolAllocated(), before + n) << "step " << step;
            }
            held.emplace_back(n, got);
        } else {
            std::size_t i = next(static_cast<unsigned>(held.size()));
            auto [n, p] = held[i];
            held.erase(held.begin() + static_cast<long>(i));
            // Sometimes only the tail goes back, as a shrinking pass does.
            long back = next(4) == 0 && n > 1 ? n / 2 : 0;
            // Of a range of 9 the first 5 slots stay held and the last 4, starting at p + 5, are
            // returned.
            if (back > 0) {
                held.emplace_back(n - back, p);
                p += n - back;
                n = back;
            }
            model.give(n, p);
            AttArray::addAttArray(n, p);
        }
        // Comparing the block counts after every step shows a difference in merging at once, not
        // at some later request.
        ASSERT_EQ(AttArray::poolFreeBlocks(), static_cast<long>(model.blocks.size()));
    }
}

TEST_F(ListFiles, FileListRecordsAndTruncation) {
    // Kept outside the block so that the name can still be checked after the list is destroyed.
    std::string name;
    {
        AttArray a(3, 2, 1, 1);
        name = a.fileName;
        // Held through its stream alone: a killed run leaves nothing.
        EXPECT_NE(access(name.c_str(), F_OK), 0) << "the list file has no name";
        struct stat st {};
        // The file has no name to look up, so its mode and size are read through the open stream's
        // descriptor.
        ASSERT_EQ(fstat(fileno(a.file), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        a.insert(SprintAtt(1.5f, 7, 0.0f));
        a.insert(SprintAtt(2.5f, 8, 1.0f));
        a.insert(SprintAtt(3.5f, 9, 0.0f));
        a.close();
        ASSERT_EQ(fstat(fileno(a.file), &st), 0);
        EXPECT_EQ(st.st_size, 3 * kSprintAttBytes);
        // Drops the last record and returns how many were dropped. The next insert takes the third
        // place again, so the file size stays at three records.
        EXPECT_EQ(a.clear(1), 1);
        // A regression target beyond the float range keeps its double.
        a.insert(SprintAtt(4.5f, 10, -1.2345678901234567e100));
        a.close();
        ASSERT_EQ(fstat(fileno(a.file), &st), 0);
        EXPECT_EQ(st.st_size, 3 * kSprintAttBytes);
        std::vector<SprintAtt> v = entries(a);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_EQ(v[2], SprintAtt(4.5f, 10, -1.2345678901234567e100))
            << "the third record was overwritten";
        EXPECT_EQ(v[0], SprintAtt(1.5f, 7, 0.0f));
        // A negative argument empties the list and returns the three entries it held.
        EXPECT_EQ(a.clear(-1), 3);
        EXPECT_TRUE(entries(a).empty());
    }
    EXPECT_NE(access(name.c_str(), F_OK), 0) << "the file goes with its list";
}

// Segments of a file list read in any order, with appends in between: each
// read gives the entries at its place, whether the file was there already,
// inside the stream's buffer, beyond it or behind it.
TEST_F(ListFiles, FileListSegmentsInAnyOrder) {
    AttArray a(0, 1, 1, 1);
    // Value, id and class all follow from the position, so an entry read from a wrong place cannot
    // pass for the right one. The halves are exact in single precision.
    auto entry = [](long i) {
        return SprintAtt(static_cast<float>(i) * 0.5f, static_cast<std::int32_t>(i + 3),
                         static_cast<float>(i % 3));
    };
    // Counts on across all appends, so entry(i) is what belongs at position i whenever it was
    // written.
    long written = 0;
    auto append = [&](long n) {
        for (long i = 0; i < n; ++i, ++written) {
            a.insert(entry(written));
        }
    };
    append(3000);
    struct Step {
        long from;
        long n;
        long appendAfter;
    };
    // The 3000 entries grow by 7 and then by 2000, to 5007. The step at 3000 reads the first 7
    // just appended, and the last step reads 4999 to 5006, the end of the list.
    const Step steps[] = {{0, 10, 0},   {10, 10, 0},  {20, 500, 0},  {520, 3, 0},    {2000, 5, 0},
                          {2005, 5, 0}, {100, 50, 0}, {150, 1, 0},   {151, 2000, 0}, {2999, 1, 7},
                          {3000, 7, 0}, {5, 5, 2000}, {10, 4990, 0}, {0, 1, 0},      {4999, 8, 0}};
    for (const Step& st : steps) {
        ArrayIter<SprintAtt> it(a);
        ASSERT_EQ(it.seek(st.from), 1) << st.from;
        for (long i = 0; i < st.n; ++i) {
            SprintAtt* r = it.getNext();
            ASSERT_NE(r, nullptr) << st.from << "+" << i;
            ASSERT_EQ(*r, entry(st.from + i)) << st.from << "+" << i;
        }
        // The append comes while the iterator is still alive, so reading and writing take turns on
        // the same list.
        append(st.appendAfter);
    }
    std::vector<SprintAtt> all = entries(a);
    ASSERT_EQ(static_cast<long>(all.size()), written);
    for (long i = 0; i < written; ++i) {
        ASSERT_EQ(all[static_cast<std::size_t>(i)], entry(i)) << i;
    }
}

TEST_F(ListFiles, DeletingPassShrinksCountAndCapacity) {
    AttArray a(10, 0, 0, 1);
    fillScrambled(a, 10);
    ArrayIter<SprintAtt> it(a);
    int k = 0;
    while (SprintAtt* r = it.getNext()) {
        // Marks the entries at positions 1, 4 and 7 and leaves seven of the ten. The loop runs
        // until getNext returns null, and the counts are checked after that.
        if (k++ % 3 == 1) {
            it.deleteLast();
        }
        (void)r;
    }
    EXPECT_EQ(a.count(), 7);
    EXPECT_EQ(a.capacity(), 7);
    EXPECT_EQ(AttArray::poolFree(), 3) << "the freed slots went back to the pool";
    std::vector<SprintAtt> v = entries(a);
    std::vector<int> ids;
    for (auto& e : v) {
        ids.push_back(e.rid);
    }
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 3, 5, 6, 8, 9}));
}

TEST_F(ListFiles, InMemorySort) {
    // Up to 10 entries the insertion sort keeps equal values in order.
    AttArray small(10, 0, 0, 1);
    // Five entries of 2.0 come before five of 1.0, so a stable sort moves ids 5 to 9 to the front
    // and keeps the order within both groups.
    for (int i = 0; i < 10; ++i) {
        small.insert(SprintAtt(i < 5 ? 2.0f : 1.0f, i, 0.0f));
    }
    small.sort();
    std::vector<int> ids;
    for (auto& e : entries(small)) {
        ids.push_back(e.rid);
    }
    EXPECT_EQ(ids, (std::vector<int>{5, 6, 7, 8, 9, 0, 1, 2, 3, 4}));
    // 11 is the first size above the insertion sort's limit.
    for (int n : {11, 12, 1000}) {
        AttArray a(n, 0, 0, 1);
        fillScrambled(a, n);
        a.sort();
        expectSortedPermutation(entries(a), n);
    }
    // Many equal values do not run the partition past the range.
    AttArray same(5000, 0, 0, 1);
    for (int i = 0; i < 5000; ++i) {
        same.insert(SprintAtt(1.0f, i, 0.0f));
    }
    same.sort();
    EXPECT_EQ(entries(same).size(), 5000u);
}

TEST_F(ListFiles, ExternalSortRuns) {
    // The budget leaves room for runs of 4 entries.
    std::int64_t budget = BufSize;
    std::int64_t used = MemUsed;
    BufSize = 10000000;
    struct Case {
        int n;
        long runs;
    };
    // Ten entries in runs of four give 4 + 4 + 2, three runs. Four entries fill one run exactly,
    // and a single entry makes a run of one.
    for (Case c : {Case{10, 3}, Case{4, 1}, Case{1, 1}}) {
        AttArray list(c.n, 3, 1, 1);
        fillScrambled(list, c.n);
        std::string old = list.fileName;
        // Set after the list is filled, so that nothing the list adds to the figure changes the
        // room the sorter finds.
        MemUsed = BufSize - 4 * kSprintAttBytes;
        {
            Sorter s(&list, 1);
            // The run size is settled in the constructor and does not exceed the number of
            // entries.
            EXPECT_EQ(s.runCapacity, std::min(4, c.n));
            s.createRuns();
            EXPECT_EQ(s.runCount, c.runs) << c.n;
            EXPECT_EQ(static_cast<long>(s.runs.size()), c.runs == 1 ? 0 : c.runs)
                << "a single run stays in memory";
            std::FILE* f = list.file;
            // The caller's stream and the list's must be the same after the merge, so that neither
            // is left with the unsorted file.
            s.mergeRuns(f, 0);
            EXPECT_EQ(f, list.file);
        }
        // The sorter is destroyed by now, so whatever its destructor does to the figure is
        // overwritten here.
        MemUsed = used + 4000;
        AttArray::deleteList();
        EXPECT_NE(access(old.c_str(), F_OK), 0) << "the unsorted file is gone";
        EXPECT_EQ(list.count(), c.n);
        expectSortedPermutation(entries(list), c.n);
        EXPECT_EQ(files().size(), 0u) << "no run file is left, the sorted one has no name";
    }
    // A budget already used up still sorts, one entry a run.
    {
        AttArray list(7, 1, 1, 1);
        fillScrambled(list, 7);
        // The room left is negative here, and the run size must still come out as 1 and not as 0
        // or less.
        MemUsed = BufSize + 5;
        Sorter s(&list, 1);
        EXPECT_EQ(s.runCapacity, 1);
        // Lowering the figure now does not change the run size already chosen, so the seven
        // entries are sorted from runs of one.
        MemUsed = used + 4000;
        std::FILE* f = list.file;
        s.sort(f);
        expectSortedPermutation(entries(list), 7);
    }
    MemUsed = used;
    BufSize = budget;
}
