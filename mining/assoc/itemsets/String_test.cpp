// Itemsets and transactions: sorting, repeats, containment, the orders of
// the listings and candidate generation, and support estimates.
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/StringCmp.h"
#include "mining/assoc/itemsets/XString.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// These tests check itemsets and transactions on small hand-made data. make builds an itemset from
// a vector and itemsOf turns one back into a vector, so results compare as plain lists. Support
// estimates run against FakeTree, which offers only the lookup they need. dbsize is static, so
// each estimate case sets it before calling est_support.
String make(std::vector<ItemNo> v, Count support = 0) {
    return String(static_cast<int32_t>(v.size()), v.data(), support);
}

std::vector<ItemNo> itemsOf(const BaseString& s) {
    // Copies count items, not capacity, so spare slots stay out of the comparison.
    return std::vector<ItemNo>(s.items.get(), s.items.get() + s.count);
}

// A tree stand-in that holds itemsets by their items.
struct FakeTree {
    std::map<std::vector<ItemNo>, String*> held;
    // Finds by items alone, so a temporary itemset with another support still finds the held one;
    // null when there is none.
    String* get_str(String* s) {
        auto it = held.find(itemsOf(*s));
        return it == held.end() ? nullptr : it->second;
    }
};

} // namespace

TEST(BaseString, SortAtTheInsertionSortBoundaryAndWithRepeats) {
    for (int n : {10, 11, 200}) {
        std::vector<ItemNo> v;
        for (int i = 0; i < n; ++i) {
            // 7919 % 13 is 2, so the values run 0, 2, 4 and so on modulo 13: distinct for 10 and
            // 11 items, heavily repeated for 200.
            v.push_back((i * 7919) % 13);
        }
        String s = make(v);
        s.qsort(0, s.count - 1);
        std::sort(v.begin(), v.end());
        EXPECT_EQ(itemsOf(s), v) << n;
    }
    // With all items equal, no comparison ever tells two items apart, which a partitioning loop
    // must survive without running past the ends.
    String equal = make(std::vector<ItemNo>(50, 4));
    equal.qsort(0, 49);
    EXPECT_EQ(itemsOf(equal), std::vector<ItemNo>(50, 4));
}

TEST(BaseString, CleanupExpandAndContainment) {
    String s = make({5, 3, 5, 1, 3});
    s.cleanup();
    EXPECT_EQ(itemsOf(s), (std::vector<ItemNo>{1, 3, 5}));
    // rm_dupl gets input that is already in order, while cleanup above has to sort as well.
    String d = make({2, 2});
    d.rm_dupl();
    EXPECT_EQ(itemsOf(d), (std::vector<ItemNo>{2}));

    String e = make({1, 2});
    // Growing keeps the old items and fills the new slots with -1.
    e.expand(4);
    EXPECT_EQ(e.capacity, 4);
    EXPECT_EQ(e.items[1], 2);
    EXPECT_EQ(e.items[2], -1);
    EXPECT_EQ(e.items[3], -1);

    String empty(0, 0);
    String small = make({1, 2, 3});
    // The empty itemset is contained in any other, but below it is never selected, since it has no
    // item to find in the bitmap.
    EXPECT_TRUE(small.contains(&empty));
    String twoFour = make({2, 4});
    EXPECT_FALSE(small.contains(&twoFour));
    String big = make({1, 2, 4, 7});
    EXPECT_TRUE(big.contains(&twoFour));

    String head = make({2, 3});
    String tail = make({1, 2});
    // The tail variant compares with {1,2} followed by 3, the head variant with 1 followed by
    // {2,3}; neither needs the joined itemset to be built.
    EXPECT_TRUE(small.equalsToWithTail(&tail, 3));
    EXPECT_FALSE(small.equalsToWithTail(&tail, 4));
    EXPECT_TRUE(small.equalsToWithHead(1, &head));

    BitMap b(16);
    EXPECT_FALSE(small.selected(b));
    // One item in the bitmap is enough: 3 is set, 1 and 2 are not.
    b.set(3);
    EXPECT_TRUE(small.selected(b));
    EXPECT_FALSE(empty.selected(b));
}

TEST(BaseString, Orders) {
    String nine = make({9});
    String oneTwo = make({1, 2});
    String oneThree = make({1, 3});
    // Length decides before the items do, so {9} goes before {1,2}.
    EXPECT_LT(str_cmp(&nine, &oneTwo), 0);
    EXPECT_LT(str_cmp(&oneTwo, &oneThree), 0);
    EXPECT_EQ(str_cmp(&oneTwo, &oneTwo), 0);
    String a = make({5, 1, 2});
    String b = make({4, 1, 3});
    String c = make({4, 1, 2});
    // The last items 2 and 3 decide here, although the first items 5 and 4 point the other way;
    // only with equal tails, as in the next line, does the first item count.
    EXPECT_LT(str_2_cmp(&a, &b), 0);
    EXPECT_LT(str_2_cmp(&c, &a), 0);
    EXPECT_LT(str_2_cmp(&nine, &oneTwo), 0);

    XString p1 = XString(make({1}), 0.5, 1.0, 0, 0);
    XString p2 = XString(make({2}), 1.0, 9.0, 0, 0);
    XString l3 = XString(make({3}), 1.0, 3.0, 0, 0);
    XString l2 = XString(make({4}), 1.0, 2.0, 0, 0);
    // The lift of 9.0 does not help p2, because lifts are compared only between equal p-values.
    EXPECT_LT(str_dispcmp_pval(&p1, &p2), 0);
    EXPECT_LT(str_dispcmp_pval(&l3, &l2), 0);
    EXPECT_EQ(str_dispcmp_pval(&l3, &l3), 0);
}

TEST(Transaction, IndexedAndScannedContainment) {
    Transaction t(4);
    for (ItemNo x : {1, 4, 7}) {
        t.append(x);
    }
    String in = make({4, 7});
    String out = make({4, 9});
    EXPECT_TRUE(t.contains(&in));
    EXPECT_FALSE(t.contains(&out));
    // The item 9 in out is larger than the 8 given here, so the indexed test is also asked about
    // an item past that size.
    t.build_index(8);
    t.set_index();
    EXPECT_TRUE(t.contains(&in));
    EXPECT_FALSE(t.contains(&out));
    t.reset_index();
    EXPECT_FALSE(t.indexed);
    // The flags themselves must be cleared, not just the indexed mark.
    for (uint8_t flag : t.index) {
        EXPECT_EQ(flag, 0);
    }
}

TEST(String, ExpectedAndEstimatedSupport) {
    String::dbsize = 1000;
    String s1 = make({1}, 400);
    String s2 = make({2}, 300);
    String s3 = make({3}, 200);
    String s12 = make({1, 2}, 150);
    String s13 = make({1, 3}, 100);
    String s23 = make({2, 3}, 90);
    FakeTree ones;
    FakeTree twos;
    for (String* s : {&s1, &s2, &s3}) {
        ones.held[itemsOf(*s)] = s;
    }
    for (String* s : {&s12, &s13}) {
        twos.held[itemsOf(*s)] = s;
    }
    // {2,3} is missing from the tree of pairs and can be found only through this additional tree.
    FakeTree extra;
    extra.held[itemsOf(s23)] = &s23;
    // The trees are indexed by itemset length, so slot 0 stays null.
    FakeTree* trees[3] = {nullptr, &ones, &twos};
    Count lo = 0;
    Count hi = 0;
    make({1, 2, 3}).est_support(trees, lo, hi, &extra);
    // Splits {1|2,3}: 400*90/1000, {2|1,3}: 300*100/1000, {1,2|3}: 150*200/1000.
    EXPECT_EQ(lo, 30);
    // lo takes the smallest and hi the largest of the split estimates 36, 30 and 30.
    EXPECT_EQ(hi, 36);

    // Products beyond 32 bits.
    String::dbsize = 3000000000LL;
    // 2500000000 * 2400000000 is 6e18, which still fits a signed 64-bit number; divided by dbsize
    // it gives 2000000000.
    String big1 = make({1}, 2500000000LL);
    String big2 = make({2}, 2400000000LL);
    FakeTree bigs;
    bigs.held[{1}] = &big1;
    bigs.held[{2}] = &big2;
    FakeTree* bigTrees[2] = {nullptr, &bigs};
    make({1, 2}).est_support(bigTrees, lo, hi, static_cast<FakeTree*>(nullptr));
    EXPECT_EQ(lo, 2000000000LL);
    EXPECT_EQ(hi, 2000000000LL);

    // A part that no tree holds is left out; too long itemsets keep the
    // starting values.
    String::dbsize = 1000;
    FakeTree none;
    FakeTree* noTrees[3] = {nullptr, &none, &none};
    make({1, 2}).est_support(noTrees, lo, hi, static_cast<FakeTree*>(nullptr));
    // With no usable split lo stays at dbsize and hi at 0, so lo above hi means that nothing was
    // estimated.
    EXPECT_EQ(lo, 1000);
    EXPECT_EQ(hi, 0);
    std::vector<ItemNo> long64(64);
    for (int i = 0; i < 64; ++i) {
        long64[static_cast<std::size_t>(i)] = i;
    }
    make(long64).est_support(noTrees, lo, hi, static_cast<FakeTree*>(nullptr));
    EXPECT_EQ(lo, 1000);
    EXPECT_EQ(hi, 0);
}

TEST(String, TruncateDropsOnePosition) {
    String s = make({1, 2, 3}, 7);
    // Position 1 counts from 0, so item 2 goes. The result is a new itemset that the caller
    // deletes, and the support of 7 is not carried over.
    String* t = String::truncate(s, 1);
    EXPECT_EQ(itemsOf(*t), (std::vector<ItemNo>{1, 3}));
    EXPECT_EQ(t->support, 0);
    delete t;
}

TEST(String, DelimitersFromTheNetworkCodePage) {
    // A value set in the environment of the test run would otherwise decide the delimiters.
    unsetenv("ZYR_NET_CODEPAGE");
    EXPECT_EQ(String::setStartDelimiter(), "[");
    EXPECT_EQ(String::setEndDelimiter(), "]");
}
