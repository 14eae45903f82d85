// The candidate hash tree: fan-out, leaf splits, the lists of itemsets that
// end in a node, look-ups, removal with pruning and compaction, snapshots,
// batch walks, counting transactions into the stored itemsets, and counting
// customer histories into the stored sequences.
#include "mining/assoc/input/Customer.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"
#include "mining/assoc/itemsets/HashTreePoke.h"
#include "mining/assoc/itemsets/LightArray.h"
#include "mining/assoc/itemsets/StringArr.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace {

// The string is heap-allocated because a tree that stores it takes it over. A probe that is never
// stored needs an owner of its own, hence the unique_ptr around most probes.
String* make(std::vector<ItemNo> v, Count support = 0) {
    return new String(static_cast<int32_t>(v.size()), v.data(), support);
}

std::vector<ItemNo> itemsOf(const BaseString& s) {
    return std::vector<ItemNo>(s.items.get(), s.items.get() + s.count);
}

// Lists the stored itemsets in tree order. The pointers are borrowed and outlive the iterator,
// which frees only its array, but not the removal and deletion of the itemset.
std::vector<const String*> all(const HashTree& t) {
    std::vector<const String*> out;
    HashTreeIter it(t);
    while (String* s = it()) {
        out.push_back(s);
    }
    return out;
}

void countInto(HashTree& tree, std::vector<ItemNo> items, int32_t cust, unsigned char perCustomer) {
    Transaction t(static_cast<int32_t>(items.size()));
    for (ItemNo x : items) {
        t.append(x);
    }
    // The group is the customer number that perCustomer counting compares; with perCustomer 0 the
    // tests expect every containing transaction to count.
    t.group = cust;
    tree.incr_substr(t, perCustomer);
}

} // namespace

TEST(HashTree, FanOutFromTheHint) {
    // Both hints give a hashSize of 1, yet the split root has 64 slots because a split never goes
    // below that. With one itemset a leaf, the second insertion forces the split.
    for (long hint : {0L, 1L}) {
        HashTree t(1, hint);
        EXPECT_EQ(t.hashSize, 1);
        t.add(make({1, 2}));
        t.add(make({3, 4}));
        EXPECT_FALSE(t.root->isLeaf);
        EXPECT_EQ(t.root->width, 64);
    }
    EXPECT_EQ(HashTree(3, 2).hashSize, 2);
    EXPECT_EQ(HashTree(3, 3).hashSize, 4);
    EXPECT_EQ(HashTree(3, 1000).hashSize, 1024);

    // One itemset a leaf: every insertion of a long itemset splits down the
    // path, 2048, 512, 128, then 64 slots at every depth below.
    HashTree t(1, 2048);
    // The two itemsets share their first four items, so the second one splits a full leaf at
    // depths 0 to 4. The shifted sizes are 2048, 512, 128, 32 and 8, and the last two are raised
    // to 64.
    t.add(make({1, 2, 3, 4, 5}));
    t.add(make({1, 2, 3, 4, 6}));
    std::vector<long> widths;
    // After k widths have been pushed, the item to follow is k, because the shared prefix is 1, 2,
    // 3, 4. The walk stops at the leaf below depth 4, where the itemset with item 5 ends.
    for (const HtNode* n = t.root.get(); n != nullptr && !n->isLeaf;
         n = n->child(n->slotOf(static_cast<ItemNo>(widths.size())))) {
        widths.push_back(n->width);
    }
    EXPECT_EQ(widths, (std::vector<long>{2048, 512, 128, 64, 64}));
}

TEST(HashTree, LeafSplitsOnTheInsertionPastItsCapacity) {
    HashTree t(3, 1);
    t.add(make({1, 2}));
    t.add(make({1, 3}));
    t.add(make({2, 3}));
    EXPECT_TRUE(t.root->isLeaf);
    EXPECT_EQ(t.root->nstrings, 3);
    // The fourth itemset finds the leaf full at 3. The root then counts all 4 itemsets below it,
    // two under the slot of item 1 and two under the slot of item 2.
    t.add(make({2, 4}));
    ASSERT_FALSE(t.root->isLeaf);
    EXPECT_EQ(t.root->nstrings, 4);
    EXPECT_EQ(t.root->child(1)->nstrings, 2);
    EXPECT_EQ(t.root->child(2)->nstrings, 2);
    EXPECT_EQ(all(t).size(), 4u);
}

TEST(HashTree, ItemsetsThatEndInANodeAndTheEmptyItemset) {
    HashTree t(1, 1);
    t.add(make({5, 6}));
    // This insertion splits twice: the root first, then the child for item 5, which already holds
    // {5, 6}. The node at depth 1 is therefore interior when {5} arrives and ends there.
    t.add(make({5, 7}));
    String* one = make({5});
    t.add(one);
    const HtNode* depth1 = t.root->child(t.root->slotOf(5));
    ASSERT_NE(depth1, nullptr);
    EXPECT_EQ(depth1->endHere.nelems, 1);
    std::unique_ptr<String> probe(make({5}));
    EXPECT_EQ(t.get_str(probe.get()), one);

    String* empty = make({});
    t.add(empty);
    EXPECT_EQ(t.root->endHere.nelems, 1);
    // The empty itemset ends in the root before any count is raised, so size() stays at 3 although
    // four itemsets are stored.
    EXPECT_EQ(t.size(), 3);
    // A range of zero items equals the empty itemset, whatever the probe holds; a tree that stores
    // none answers null.
    EXPECT_EQ(t.get_str(probe.get(), 0, 0), empty);
    HashTree none(3, 1);
    EXPECT_EQ(none.get_str(probe.get(), 0, 0), nullptr);
}

TEST(HashTree, LookUpsByPartsHeadAndTail) {
    HashTree t(2, 1);
    String* abc = make({1, 2, 3});
    t.add(abc);
    t.add(make({1, 2, 4}));
    t.add(make({2, 3}));
    // The 9s at both ends show that only the range is compared: three items from position 1 are
    // {1, 2, 3}, while three from position 0 are {9, 1, 2}, which is not stored.
    std::unique_ptr<String> s(make({9, 1, 2, 3, 9}));
    EXPECT_EQ(t.get_str(s.get(), 1, 3), abc);
    EXPECT_EQ(t.get_str(s.get(), 0, 3), nullptr);
    std::unique_ptr<String> ab(make({1, 2}));
    EXPECT_EQ(t.get_str(ab.get(), 3), abc);
    EXPECT_EQ(t.get_str(ab.get(), 5), nullptr);
    std::unique_ptr<String> bc(make({2, 3}));
    EXPECT_EQ(t.get_str(1, bc.get()), abc);
    EXPECT_EQ(t.get_str(4, bc.get()), nullptr);
}

TEST(HashTree, DuplicatesAreStoredTwiceAndRemovedOneAtATime) {
    HashTree t(3, 1);
    String* first = make({1, 2});
    String* second = make({1, 2});
    t.add(first);
    t.add(second);
    EXPECT_EQ(t.size(), 2);
    std::unique_ptr<String> probe(make({1, 2}));
    EXPECT_EQ(t.get_str(probe.get()), first);
    // The probe is a separate object, so the first equal itemset in the list is detached. The
    // caller owns what rm_str returns and has to delete it.
    delete t.rm_str(probe.get());
    EXPECT_EQ(t.size(), 1);
    EXPECT_EQ(t.get_str(probe.get()), second);
    // An object that is stored is the one detached.
    String* third = make({1, 2});
    t.add(third);
    // The equal itemset second still stands earlier in the leaf, but identity wins over equality,
    // so third itself comes back and second stays with the tree.
    EXPECT_EQ(t.rm_str(third), third);
    delete third;
}

TEST(HashTree, RemovalPrunesLeavesAndCompacts) {
    HashTree t(3, 1);
    for (std::vector<ItemNo> v : {std::vector<ItemNo>{1, 2}, {2, 3}, {1, 5}, {1, 6}}) {
        t.add(make(v));
    }
    // The fourth pair has already split the root, so {2} ends in the child for item 2, in its
    // endHere list, beside the {2, 3} of that child's own list.
    String* two = make({2});
    t.add(two);
    ASSERT_FALSE(t.root->isLeaf);
    EXPECT_EQ(t.root->nstrings, 5);
    int64_t before = HashTree::mem_used;
    for (std::vector<ItemNo> v : {std::vector<ItemNo>{1, 2}, {1, 5}, {1, 6}}) {
        std::unique_ptr<String> probe(make(v));
        delete t.rm_str(probe.get());
    }
    // The emptied leaf goes, and the root, with two itemsets below it, turns
    // into a leaf that holds them, the one that ended in a child first.
    ASSERT_TRUE(t.root->isLeaf);
    EXPECT_EQ(t.root->width, 3);
    EXPECT_EQ(t.root->nstrings, 2);
    EXPECT_EQ(t.root->stringAt(0), two);
    EXPECT_EQ(itemsOf(*t.root->stringAt(1)), (std::vector<ItemNo>{2, 3}));
    // The charge falls because the child nodes are gone and the root's 64 child slots have given
    // way to a list of 3.
    EXPECT_LT(HashTree::mem_used, before);
    // The look-up must still find {2}, although compaction moved it from an endHere list into the
    // list of a leaf above the depth where it ends.
    std::unique_ptr<String> probe(make({2}));
    EXPECT_EQ(t.get_str(probe.get()), two);
}

TEST(HashTreeDeath, RemovingAnItemsetNeverStoredEndsTheRun) {
    HashTree t(3, 1);
    t.add(make({1, 2}));
    std::unique_ptr<String> other(make({1, 3}));
    // The exit happens in a child process, so this process goes on. The pattern has to span lines,
    // because the code 8093 may follow the message on a later one.
    EXPECT_EXIT(t.rm_str(other.get()), testing::ExitedWithCode(254),
                "HashTree::rm_str: Trying to remove non-existent string(.|\n)*8093");
}

TEST(HashTree, BatchesConcatenateToTheSnapshotOrder) {
    HashTree t(2, 64);
    for (ItemNo a = 1; a < 30; ++a) {
        for (ItemNo b = a + 1; b < a + 4; ++b) {
            t.add(make({a, b}));
        }
        t.add(make({a}));
    }
    t.add(make({}));
    std::vector<const String*> snapshot = all(t);
    // Each of the 29 values of a gives three pairs and one single item, and the empty itemset adds
    // one: 29 * 4 + 1 = 117.
    ASSERT_EQ(snapshot.size(), 29u * 4u + 1u);
    // The sizes cover single steps, a short last batch (117 = 16 * 7 + 5), a batch that ends
    // exactly with the walk, and one larger than the tree.
    for (long n : {1L, 7L, 117L, 500L}) {
        HashTreePoke poke(t);
        std::vector<String*> out(static_cast<std::size_t>(n));
        std::vector<const String*> walked;
        long got = 0;
        while ((got = poke(n, out.data())) > 0) {
            walked.insert(walked.end(), out.begin(), out.begin() + got);
            if (got < n) {
                break;
            }
        }
        EXPECT_EQ(walked, snapshot) << n;
        EXPECT_EQ(poke(n, out.data()), 0);
    }
    HashTree exact(3, 1);
    exact.add(make({1}));
    exact.add(make({2}));
    HashTreePoke poke(exact);
    String* out[2];
    // A full batch that takes the last itemset returns before the walk knows it is at the end; the
    // next call has to find that out and return 0.
    EXPECT_EQ(poke(2, out), 2);
    EXPECT_EQ(poke(2, out), 0);
}

TEST(HashTree, SnapshotSurvivesReset) {
    HashTree t(2, 1);
    for (ItemNo a = 1; a < 10; ++a) {
        t.add(make({a, a + 1}));
    }
    StringArr* snap = t.get_all();
    // Reset detaches the itemsets without destroying them, so the snapshot holds the remaining
    // pointers. From here on it owns them, and its plain delete below destroys them, unlike
    // releaseSnapshot.
    t.reset();
    EXPECT_TRUE(t.root->isLeaf);
    EXPECT_EQ(t.size(), 0);
    EXPECT_EQ(all(t).size(), 0u);
    EXPECT_EQ(itemsOf(*(*snap)[8]).size(), 2u);
    delete snap;
}

TEST(LightArray, ChargesGrowAndShrinkTwoSlotsAtATime) {
    int64_t base = LightArray::mem_used;
    auto* a = new LightArray;
    std::vector<int64_t> charged;
    for (int i = 0; i < 5; ++i) {
        a->add(make({i}));
        charged.push_back(LightArray::mem_used - base);
    }
    const int64_t p = static_cast<int64_t>(sizeof(void*));
    // One element costs nothing extra. After that the charge is an even number of slots plus one
    // pointer: 2 elements give 3, 3 and 4 give 5, and 5 give 7.
    EXPECT_EQ(charged, (std::vector<int64_t>{0, 3 * p, 5 * p, 5 * p, 7 * p}));
    String* s = a->get(0);
    a->rm_pos(0);
    // The removed string is no longer the array's and is deleted here. Four elements are left, so
    // the charge falls back from 7 pointers to 5.
    delete s;
    EXPECT_EQ(LightArray::mem_used - base, 5 * p);
    EXPECT_EQ(a->mem_str(), 5 * p);
    delete a;
    EXPECT_EQ(LightArray::mem_used, base);
}

TEST(HashTreeCounting, ContainedItemsetsGainSupport) {
    HashTree t(1, 1);
    // With 64 slots, 65 and 66 hash like 1 and 2, so {65, 66} ends in the same node as {1, 2}. It
    // must be tested there and still gain nothing.
    for (std::vector<ItemNo> v : {std::vector<ItemNo>{1, 2}, {1, 3}, {2, 3}, {2, 4}, {65, 66}}) {
        t.add(make(v));
    }
    ASSERT_FALSE(t.root->isLeaf);
    countInto(t, {1, 2, 3}, 1, 0);
    std::vector<Count> supports;
    for (const String* s : all(t)) {
        supports.push_back(s->support);
    }
    // Tree order: slot 1 ({1, 2}, {1, 3}, {65, 66}), then slot 2.
    std::vector<std::vector<ItemNo>> order;
    // The second snapshot has the same order as the first because the tree has not changed in
    // between, so supports[i] belongs to order[i].
    for (const String* s : all(t)) {
        order.push_back(itemsOf(*s));
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        bool in = order[i] == std::vector<ItemNo>{1, 2} || order[i] == std::vector<ItemNo>{1, 3} ||
                  order[i] == std::vector<ItemNo>{2, 3};
        EXPECT_EQ(supports[i], in ? 1 : 0) << order[i][0] << "," << order[i][1];
    }
    // A new tree starts at stamp -1, and its first counting scan runs under stamp 1.
    EXPECT_EQ(t.stamp, 1);
}

TEST(HashTreeCounting, PerCustomerCountsARunOfOneCustomerOnce) {
    HashTree t(3, 1);
    String* ab = make({1, 2});
    // No customer used here has number -5, so the first transaction cannot pass for a repeat of
    // the one counted last.
    ab->group = -5;
    t.add(ab);
    countInto(t, {1, 2, 3}, 7, 1);
    countInto(t, {1, 2, 4}, 7, 1);
    EXPECT_EQ(ab->support, 1);
    countInto(t, {1, 2}, 8, 1);
    // Customer 7 counts again after customer 8, as only a run of adjacent transactions is merged.
    // The support goes 1, 1, 2, 3.
    countInto(t, {1, 2, 5}, 7, 1);
    EXPECT_EQ(ab->support, 3);
}

TEST(HashTreeCounting, StampWrapAndRootLeafTests) {
    HashTree t(3, 1);
    t.add(make({1, 2}));
    t.add(make({3, 4}));
    String* empty = make({});
    t.add(empty);
    countInto(t, {1, 2}, 1, 0);
    countInto(t, {5}, 2, 0);
    // A root leaf tests its whole list and its empty itemset each time.
    EXPECT_EQ(t.ntests, 6);
    EXPECT_EQ(empty->support, 2);
    // The root carries an old visit mark while the stamp is put back to its starting value. The
    // next scan must run under stamp 1 and replace the 12.
    t.root->visit = 12;
    t.stamp = -1;
    countInto(t, {3, 4}, 3, 0);
    EXPECT_EQ(t.stamp, 1);
    EXPECT_EQ(t.root->visit, 1);
}

namespace {

struct Trans {
    int32_t time;
    std::vector<ItemNo> items;
};

// An indexed history under the constraints, from transactions in time order.
std::unique_ptr<Customer> history(const std::vector<Trans>& ts, int32_t minGap, int32_t maxGap,
                                  int32_t slide) {
    auto c = std::make_unique<Customer>(2);
    for (const Trans& x : ts) {
        Transaction t(static_cast<int32_t>(x.items.size()));
        for (ItemNo i : x.items) {
            t.append(i);
        }
        t.time = x.time;
        c->add_trans(&t);
    }
    // The index is built and filled after the last add_trans, so that it covers the whole history.
    c->build_index(256);
    c->index->set_index(c.get());
    c->set_constraints(minGap, maxGap, slide);
    return c;
}

// itemsets as lists of ascending items.
Sequence* pattern(const std::vector<std::vector<ItemNo>>& sets) {
    // The flag 1 marks the first item of each itemset: {{1, 2}, {3}} becomes items 1, 2, 3 with
    // flags 1, 0, 1. An empty inner list would leave no trace.
    std::vector<ItemNo> items;
    std::vector<unsigned char> flags;
    for (const auto& e : sets) {
        for (std::size_t i = 0; i < e.size(); ++i) {
            items.push_back(e[i]);
            flags.push_back(i == 0 ? 1 : 0);
        }
    }
    return new Sequence(static_cast<int32_t>(items.size()), items.data(), flags.data(), 0);
}

// Draws with replacement, then sorts and drops repeats, so the result is ascending and holds
// between 1 and most items: draws 3, 1, 3 give {1, 3}. The pool must not be empty, since its size
// less one is the upper bound.
std::vector<ItemNo> randomSet(std::mt19937& rng, const std::vector<ItemNo>& pool, int most) {
    std::vector<ItemNo> out;
    int n = std::uniform_int_distribution<int>(1, most)(rng);
    for (int i = 0; i < n; ++i) {
        out.push_back(pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)]);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

TEST(HashTreeCustomerCounting, WalkGivesTheSupportsOfTheDirectTest) {
    // Items 64 apart share a child slot, so nodes are reached through items
    // that differ from those of the sequences stored below them.
    const std::vector<ItemNo> pool = {1, 2, 3, 4, 65, 66, 129};
    struct Constraints {
        int32_t minGap, maxGap, slide;
    };
    const Constraints combos[] = {{1, 0, 0}, {2, 0, 0}, {1, 3, 0}, {2, 4, 0},
                                  {1, 0, 1}, {2, 0, 2}, {1, 3, 1}, {1, 2, 2}};
    std::mt19937 rng(20231);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    long interior = 0;
    for (int trial = 0; trial < 400; ++trial) {
        // The 400 trials go through the eight constraint sets in turn, 50 trials each.
        const Constraints& k = combos[trial % 8];
        HashTree tree(pick(1, 3), 1);
        std::vector<Sequence*> cands;
        int ncand = pick(10, 40);
        for (int i = 0; i < ncand; ++i) {
            std::vector<std::vector<ItemNo>> sets;
            int len = 0;
            int want = pick(1, 4);
            while (len < want) {
                // Each set adds at least one item and at most what is still wanted, so the loop
                // ends with len equal to want, at most 4.
                sets.push_back(randomSet(rng, pool, std::min(3, want - len)));
                len += static_cast<int>(sets.back().size());
            }
            cands.push_back(pattern(sets));
            // The tree owns the candidate, and the pointer kept in cands stays usable while the
            // tree lives. Equal candidates may occur; each is stored and counted on its own.
            tree.add(cands.back());
        }
        interior += tree.root->isLeaf ? 0 : 1;
        std::vector<Count> direct(cands.size(), 0);
        for (int n = 0; n < 5; ++n) {
            std::vector<Trans> ts;
            int32_t time = pick(-1, 2);
            for (int t = pick(1, 5); t > 0; --t) {
                ts.push_back({time, randomSet(rng, pool, 3)});
                // Equal times of two transactions are frequent.
                time += std::max(0, pick(-2, 3));
            }
            auto c = history(ts, k.minGap, k.maxGap, k.slide);
            for (std::size_t i = 0; i < cands.size(); ++i) {
                // The direct test asks the customer about each candidate without the tree, which
                // gives the expected support that hashing must neither miss nor count twice.
                direct[i] += c->contains(cands[i]) ? 1 : 0;
            }
            tree.incr_substr(*c, k.maxGap, k.slide);
        }
        for (std::size_t i = 0; i < cands.size(); ++i) {
            ASSERT_EQ(cands[i]->support, direct[i])
                << "trial " << trial << " candidate " << i << " constraints " << k.minGap << "/"
                << k.maxGap << "/" << k.slide;
        }
    }
    // Guards against a run that would only test root leaves, where no item is hashed and the
    // comparison would say little about the walk.
    EXPECT_GT(interior, 350);
}

TEST(HashTreeCustomerCounting, SequencesReachedOnlyBeforeTheItemHashedLast) {
    struct Case {
        const char* name;
        std::vector<Trans> history;
        int32_t slide;
        std::vector<std::vector<std::vector<ItemNo>>> stored;
        std::vector<Count> support;
    };
    const Case cases[] = {
        // {2} and then {1} at one time hold the itemset (1 2).
        {"equal times", {{3, {2}}, {3, {1}}}, 0, {{{1, 2}}, {{2}, {1}}, {{5}}}, {1, 0, 0}},
        // The node of slot 2 is first reached through 130, and 67 lies before
        // it; 66 comes one time unit later, within the window.
        {"window behind the item hashed last",
         {{5, {67, 130, 200}}, {6, {66}}},
         1,
         {{{66, 67}}, {{66, 200}}, {{130, 200}}, {{130}, {66}}},
         {1, 1, 1, 1}},
        {"equal times behind the item hashed last",
         {{5, {67, 130, 200}}, {5, {66}}},
         0,
         {{{66, 67}}, {{66, 200}}, {{130, 200}}, {{130}, {66}}},
         {1, 1, 1, 0}},
    };
    for (const Case& k : cases) {
        HashTree tree(1, 1);
        std::vector<Sequence*> stored;
        for (const auto& sets : k.stored) {
            stored.push_back(pattern(sets));
            tree.add(stored.back());
        }
        ASSERT_FALSE(tree.root->isLeaf) << k.name;
        auto c = history(k.history, 1, 0, k.slide);
        tree.incr_substr(*c, 0, k.slide);
        for (std::size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i]->support, k.support[i]) << k.name << " sequence " << i;
            // The fixed number and the customer's own test must agree, so a wrong expectation in
            // the table shows up as well.
            EXPECT_EQ(stored[i]->support, c->contains(stored[i]) ? 1 : 0) << k.name << " " << i;
        }
    }
}

TEST(HashTreeCustomerCounting, DistinctTimesWithoutWindowWalkAsATransaction) {
    // Without shared times and without a window a history is hashed from the
    // next position on, exactly as a transaction of the same items.
    const std::vector<ItemNo> pool = {1, 2, 3, 65, 66, 129};
    std::mt19937 rng(77);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int trial = 0; trial < 50; ++trial) {
        HashTree bySeq(1, 1);
        HashTree byTrans(1, 1);
        for (int i = pick(5, 20); i > 0; --i) {
            std::vector<std::vector<ItemNo>> sets;
            for (int e = pick(1, 3); e > 0; --e) {
                sets.push_back(randomSet(rng, pool, 2));
            }
            // Each tree owns and later destroys its itemsets, so the same pattern is built twice.
            bySeq.add(pattern(sets));
            byTrans.add(pattern(sets));
        }
        std::vector<Trans> ts;
        // The time grows by at least 1 after each transaction, so no two share a time.
        for (int t = pick(1, 4), time = 1; t > 0; --t, time += pick(1, 2)) {
            ts.push_back({time, randomSet(rng, pool, 3)});
        }
        auto c = history(ts, 1, 0, 0);
        bySeq.incr_substr(*c, 0, 0);
        Transaction t(c->count);
        for (int32_t i = 0; i < c->count; ++i) {
            t.append(c->items[static_cast<std::size_t>(i)]);
        }
        byTrans.incr_substr(t, 0);
        // The numbers of tests are compared, not the supports: the flat transaction has lost its
        // time boundaries, so it contains {1, 2} even when the history holds 1 and 2 at different
        // times.
        EXPECT_EQ(bySeq.ntests, byTrans.ntests) << "trial " << trial;
    }
}
