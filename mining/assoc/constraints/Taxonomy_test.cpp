// Item taxonomy: levels and statistics, repeated and self links, table
// growth, ancestors, flattened lists, cycles and the binary file.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/constraints/FlatTax.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/itemsets/BitMap.h"

#include <gtest/gtest.h>

using namespace assoctest;

namespace {

// Each case writes a small file of child and parent numbers, builds a Taxonomy from it and
// compares the result with values worked out by hand. Flattened lists are built from the finished
// taxonomy, so they also show which ancestors are kept and in what order. Where the run must end,
// EXPECT_EXIT runs the statement in a child process and sees only the low byte of the status: -1
// shows as 255, -2 as 254.
std::vector<ItemNo> listOf(const FlatTax& f, ItemNo x) {
    return f.lists[static_cast<std::size_t>(x)];
}

} // namespace

TEST(Taxonomy, LevelsStatisticsAndTheirTrace) {
    TempDir dir;
    traceInto(dir);
    // Items 1 and 2 lie under 10, and 10 under 20. Levels count from 1 at the root, so slot 0 of
    // depth_count stays 0. The traced average is three links over two interior nodes, 1.5.
    writeInts(dir.file("t.tax"), {1, 10, 2, 10, 10, 20});
    Taxonomy t(dir.file("t.tax").c_str());
    EXPECT_EQ(t.node(20)->level, 1);
    EXPECT_EQ(t.node(10)->level, 2);
    EXPECT_EQ(t.node(1)->level, 3);
    EXPECT_EQ(t.node(2)->level, 3);
    EXPECT_EQ(t.nleaves, 2);
    EXPECT_EQ(t.ninterior, 2);
    EXPECT_EQ(t.nroots, 1);
    EXPECT_EQ(t.max_depth, 3);
    EXPECT_EQ(t.max_item, 20);
    EXPECT_EQ(t.depth_count, (std::vector<int32_t>{0, 1, 1, 2}));
    t.display_stat();
    EXPECT_EQ(traceTexts(dir), (std::vector<std::string>{
                                   "Taxonomy Information:",
                                   "Number of leaves = 2",
                                   "Number of interior nodes = 2",
                                   "Avg. #children per interior node = 1.500000",
                                   "Max. number of parents = 1",
                                   "Max. number of children = 2",
                                   "Maximum depth = 3",
                                   "Number at depth : ",
                                   "Depth: 1 -> elements: 1 )",
                                   "Depth: 2 -> elements: 1 )",
                                   "Depth: 3 -> elements: 2 )",
                               }));
}

TEST(Taxonomy, RepeatedAndSelfLinksAndGrowth) {
    TempDir dir;
    // The second 1, 2 pair adds nothing, and 5 under itself leaves no node. 20000 lies beyond the
    // initial 16384 slots, and the table grows to twice that number.
    writeInts(dir.file("t.tax"), {1, 2, 1, 2, 5, 5, 20000, 3});
    Taxonomy t(dir.file("t.tax").c_str());
    EXPECT_EQ(t.node(1)->nparents, 1);
    EXPECT_EQ(t.node(2)->nchildren, 1);
    EXPECT_EQ(t.node(5), nullptr);
    EXPECT_EQ(t.table_size, 40000);
    EXPECT_EQ(t.max_item, 20000);
}

TEST(Taxonomy, DiamondAncestorsAndFlattenedLists) {
    TempDir dir;
    writeInts(dir.file("t.tax"), {3, 10, 3, 11, 10, 20, 11, 20});
    Taxonomy t(dir.file("t.tax").c_str());
    EXPECT_EQ(t.ancestor(3, 20), 1);
    EXPECT_EQ(t.ancestor(3, 11), 1);
    EXPECT_EQ(t.ancestor(20, 3), 0);
    EXPECT_EQ(t.ancestor(3, 99), 0);

    // With a null bitmap nothing is filtered: 20 is reached through both 10 and 11 but listed
    // once, ahead of its descendants. Item 7, in no link, still gets itself.
    FlatTax all(t, nullptr);
    EXPECT_EQ(listOf(all, 3), (std::vector<ItemNo>{20, 10, 11, 3}));
    EXPECT_EQ(all.counts[3], 4);
    EXPECT_EQ(listOf(all, 7), (std::vector<ItemNo>{7}));

    // The bitmap is indexed by item number, so holding 20 takes size 21. The filter covers the
    // item itself too: 3 is missing from its own list.
    BitMap only20(21);
    only20.set(20);
    FlatTax some(t, &only20);
    EXPECT_EQ(listOf(some, 3), (std::vector<ItemNo>{20}));
    EXPECT_EQ(some.counts[7], 0);

    // An empty bitmap differs from a null one: it filters out everything.
    BitMap none(21);
    FlatTax nothing(t, &none);
    EXPECT_EQ(nothing.counts[3], 0);
}

TEST(Taxonomy, StackedDiamondsKeepEachAncestorOnce) {
    TempDir dir;
    std::vector<int32_t> links;
    // Ten diamonds stacked: level k has nodes 100+2k and 101+2k, both
    // children of both nodes of level k+1.
    for (int k = 0; k < 10; ++k) {
        for (int a = 0; a < 2; ++a) {
            for (int b = 0; b < 2; ++b) {
                links.push_back(100 + 2 * k + a);
                links.push_back(102 + 2 * k + b);
            }
        }
    }
    links.push_back(1);
    links.push_back(100);
    links.push_back(1);
    links.push_back(101);
    BinaryWriter w;
    w.rewrite(dir.file("t.tax"));
    w.writeInt32s(links.data(), links.size());
    // The 336 bytes may still sit in the stdio buffer; closing flushes them before the taxonomy
    // opens the file.
    w.close();
    Taxonomy t(dir.file("t.tax").c_str());
    FlatTax all(t, nullptr);
    // Eleven levels of two nodes and item 1 itself make 23. Counted once per path it would be 2 +
    // 4 + ... + 2048 + 1 = 4095.
    EXPECT_EQ(all.counts[1], 23);
}

TEST(Taxonomy, CycleIsRefusedAtOnce) {
    TempDir dir;
    messagesToStderr();
    writeInts(dir.file("c.tax"), {1, 2, 2, 1});
    EXPECT_EXIT(Taxonomy t(dir.file("c.tax").c_str()), testing::ExitedWithCode(255),
                "8095 \\(E\\) Kernel: .*cycle");
}

TEST(Taxonomy, DamagedAndMissingFiles) {
    TempDir dir;
    messagesToStderr();
    // The message gives the offset of the pair, 8, not that of the negative parent at 12.
    writeInts(dir.file("bad.tax"), {1, 2, 3, -1});
    EXPECT_EXIT(Taxonomy t(dir.file("bad.tax").c_str()), testing::ExitedWithCode(254),
                "8043 \\(E\\) Kernel: .*offset 8");
    EXPECT_EXIT(Taxonomy t(dir.file("none.tax").c_str()), testing::ExitedWithCode(254),
                "Unable to open binary taxonomy file .*none.tax(.|\n)*8045");
}

TEST(Taxonomy, ConvertWritesPairsAndRefusesAnExistingFile) {
    TempDir dir;
    messagesToStderr();
    // The final 1 has no parent value and yields no link. Parents are written in the order
    // entered, 11 before 10.
    writeInts(dir.file("t.tax"), {3, 11, 3, 10, 10, 20, 1});
    Taxonomy t(dir.file("t.tax").c_str());
    ASSERT_EQ(t.convert(dir.file("out.tax").c_str()), 0);
    TempDir other;
    writeInts(other.file("expect"), {3, 11, 3, 10, 10, 20});
    EXPECT_EQ(readFile(dir.file("out.tax")), readFile(other.file("expect")));
    EXPECT_EXIT(t.convert(dir.file("out.tax").c_str()), testing::ExitedWithCode(254),
                "Unable to create file(.|\n)*8048");
}
