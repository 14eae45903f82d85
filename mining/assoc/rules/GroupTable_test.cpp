// Item groups: union of the items of itemsets, numbering by size and the
// trace lines.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/input/Names.h"
#include "mining/assoc/itemsets/StringArr.h"
#include "mining/assoc/rules/GroupTable.h"

#include <gtest/gtest.h>

using namespace assoctest;

namespace {

// The caller owns the returned array; the tests put it straight into a unique_ptr.
StringArr* sets(std::vector<std::vector<ItemNo>> all) {
    auto* a = new StringArr(4);
    for (auto& v : all) {
        a->add(new String(static_cast<int32_t>(v.size()), v.data(), 0));
    }
    return a;
}

} // namespace

// The third set joins two groups of two. On that tie the group of 3 survives with size 4, and the
// emptied group of 1 and 2 sorts first and takes number 1, so all four items report 2.
TEST(GroupTable, MergedGroupsAndTheNumberOfTheEmptiedOne) {
    std::unique_ptr<StringArr> a(sets({{1, 2}, {3, 4}, {2, 3}}));
    GroupTable t(a.get(), "Itemsets");
    for (ItemNo x : {1, 2, 3, 4}) {
        EXPECT_EQ(t.group_id(x), 2) << x;
    }
    EXPECT_EQ(t.nrecs, 4);
    EXPECT_EQ(t.find(1)->group->size, 4);

    // Groups of equal size keep the order they were made in.
    std::unique_ptr<StringArr> b(sets({{5, 6}, {1, 2}, {9}}));
    // The single item 9 is smallest and gets 1 although its set comes last; {5, 6} was made before
    // {1, 2}, so they follow as 2 and 3.
    GroupTable u(b.get(), "Itemsets");
    EXPECT_EQ(u.group_id(9), 1);
    EXPECT_EQ(u.group_id(5), 2);
    EXPECT_EQ(u.group_id(1), 3);
}

TEST(GroupTable, TraceLines) {
    TempDir dir;
    traceInto(dir);
    String::startDelimiter = "[";
    String::endDelimiter = "]";
    {
        std::unique_ptr<StringArr> a(sets({{7}}));
        GroupTable t(a.get(), "Itemsets");
        // Without names, members would be traced as numbers, but the only group has one item, so
        // just the heading of the member list appears.
        t.display(1, nullptr);
    }
    {
        // Item 3 forms the smaller group and takes number 1, so the pair is traced as group 2.
        // Item 3 has no name set, which does not show because single-item groups are not listed.
        std::unique_ptr<StringArr> a(sets({{1, 2}, {3}}));
        GroupTable t(a.get(), "Rules");
        Names names(5);
        names.set(1, "milk");
        names.set(2, "bread");
        t.display(1, &names);
    }
    // Both displays land in one trace, in call order, and the text is compared exactly, spacing
    // included. Bread precedes milk because addItem puts each new record at the front.
    EXPECT_EQ(
        traceTexts(dir),
        (std::vector<std::string>{
            "/*------------------------- Grouping Info for Itemsets -------------------------",
            "Number of multi-item groups is 0 with average size of 0.000000",
            "Number ofsingle-item groups is 1",
            ">>> ACTUAL MULTI-ITEM PARTITIONS <<<",
            "-----------------------------------------------------------------------------*/",
            "/*------------------------- Grouping Info for Rules -------------------------",
            "Number of multi-item groups is 1 with average size of 2.000000",
            "Number ofsingle-item groups is 1",
            "Multi-item group sizes range from 2 to 2 items",
            ">>> ACTUAL MULTI-ITEM PARTITIONS <<<",
            "   Group 2  (size= 2): {",
            "\t[bread]",
            "\t[milk]",
            "}",
            "-----------------------------------------------------------------------------*/",
        }));
    messagesToStderr();
}
