// Itemset arrays: growth, holes and compaction, the iterator, sorting and
// the listing sections.
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/itemsets/StringArrIter.h"
#include "mining/assoc/itemsets/StringCmp.h"
#include "mining/assoc/itemsets/XString.h"

#include "kernel/base/ZYRMsg.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

// These tests drive the itemset array through adding, removing, compacting, walking, sorting and
// listing. Entries are one-item XStrings that xs allocates; the array deletes those still in its
// slots when it goes. The listing cases send the global output_stream into a string through
// Capture, and they set the static dbsize and delimiters that the entry lines depend on.
XString* xs(ItemNo item, double lift, Count support = 10) {
    return new XString(String(1, &item, support), 0.0, lift, 0.0, 0.0);
}

struct Capture {
    Capture() { output_stream = &out; }
    // Goes back to std::cout, not to the stream that was set before, so captures cannot be nested.
    ~Capture() { output_stream = &std::cout; }
    std::ostringstream out;
};

} // namespace

TEST(StringArr, GrowthCompactionAndIterator) {
    StringArr a(4);
    EXPECT_EQ(a.capacity, 5);
    // Room for 4 means n + 1 = 5 slots: five adds fill them without growth, and the sixth doubles
    // the room to 10.
    for (ItemNo i = 1; i <= 5; ++i) {
        a.add(xs(i, 1.0));
    }
    EXPECT_EQ(a.capacity, 5);
    a.add(xs(6, 1.0));
    EXPECT_EQ(a.capacity, 10);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(a[i]->items[0], i + 1);
    }

    // rm_str gives the itemset up without deleting it, so the test keeps the pointer and deletes
    // it at the end.
    String* kept = a[1];
    a.rm_str(1);
    a.del_str(2);
    // The null takes a slot and counts as the third hole: 7 slots less 3 holes leaves the 4
    // entries after compaction.
    a.add(nullptr);
    EXPECT_EQ(a.holes, 3);
    a.compact();
    EXPECT_EQ(a.last, 4);
    EXPECT_EQ(a.holes, 0);
    std::vector<ItemNo> order;
    for (int32_t i = 0; i < a.last; ++i) {
        order.push_back(a[i]->items[0]);
    }
    EXPECT_EQ(order, (std::vector<ItemNo>{1, 4, 5, 6}));
    EXPECT_EQ(kept->items[0], 2);
    delete kept;

    StringArr b(3);
    String* x = xs(1, 1.0);
    String* y = xs(2, 1.0);
    b.add(nullptr);
    b.add(x);
    b.add(nullptr);
    b.add(y);
    StringArrIter it(&b);
    EXPECT_EQ(it(), x);
    EXPECT_EQ(it(), y);
    EXPECT_EQ(it(), nullptr);
}

TEST(StringArr, DeletingAnEmptySlotIsAWarning) {
    StringArr a(2);
    a.add(nullptr);
    testing::internal::CaptureStderr();
    a.del_str(0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("StringArr::del_str : Trying to delete non-existent string"),
              std::string::npos);
    EXPECT_NE(err.find("8093 (W)"), std::string::npos);
    EXPECT_EQ(ZYRMsg::cvSeverestReturnCode, 1);
    // The refused deletion must not count the same hole twice.
    EXPECT_EQ(a.holes, 1);
}

TEST(StringArr, SortsWithTheComparator) {
    // With 10 entries r - l is 9 and insertion sort does all the work; 11 is the smallest size
    // that gets partitioned.
    for (int n : {10, 11, 40}) {
        StringArr a(2);
        for (int i = 0; i < n; ++i) {
            // 37 shares no factor with 10, 11 or 40, so the items are a permutation of 0..n-1;
            // item % 5 then makes many equal p-values.
            ItemNo item = (i * 37) % n;
            a.add(new XString(String(1, &item, 0), static_cast<double>(item % 5), 1.0, 0, 0));
        }
        a.sort(str_dispcmp_pval);
        for (int32_t i = 1; i < a.last; ++i) {
            EXPECT_LE(a[i - 1]->get_pval(), a[i]->get_pval()) << n;
        }
    }
}

TEST(StringArr, ListingCountsSkippedEntries) {
    String::dbsize = 100;
    String::startDelimiter = "[";
    String::endDelimiter = "]";
    {
        Capture c;
        StringArr a(2);
        a.add(xs(1, 1.5));
        // Skipped for its negative lift, yet still part of the count line, which is written from
        // last.
        a.add(xs(2, -1.0));
        a.xdisplay("itemsets", nullptr, 0.0);
        EXPECT_EQ(c.out.str(), "2 itemsets:\n"
                               "Group  Support     P-value     Lift    Itemset\n"
                               "   0   10.0000        0.00     1.50  [1] \n");
    }
    {
        Capture c;
        StringArr a(2);
        // The heading comes from the entry in slot 0 even when that entry itself is skipped.
        a.add(xs(2, -1.0));
        a.xdisplay("itemsets", nullptr, 0.0);
        EXPECT_EQ(c.out.str(), "1 itemsets:\n"
                               "Group  Support     P-value     Lift    Itemset\n");
    }
    {
        Capture c;
        StringArr a(2);
        // Without a slot 0 entry there is nothing to write a heading, so only the count lines
        // appear.
        a.display("itemsets", nullptr, 0.0);
        a.seqdisplay("sequences", nullptr, 0.0);
        EXPECT_EQ(c.out.str(), "0 itemsets:\n0 sequences:\n");
    }
}
