// The pieces of the growth on MPI tasks that need no other task: the
// tasks' value ranges and their points, the node histograms, the order of
// the best split and the flat layout of the node counts.
#include "mining/tree/growth/DistMatrix.h"
#include "mining/tree/growth/SplitPt.h"
#include "mining/tree/growth/SplitTable.h"
#include "mining/tree/model/TreeNode.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <vector>

using namespace zyr::tree;

// Three points make four ranges, so the owner runs from 0 to 3. For 4.99 the search looks at 5
// first and drops the upper half, then at 1 and steps past it, giving 1. For 5.0 the comparison is
// <=, so the same point is stepped over and the result is 2.
TEST(SplitTable, OwnerPutsAPointIntoTheRangeAbove) {
    SplitTable<float> t;
    EXPECT_EQ(t.owner(3.0f), 0) << "no points: one range";
    const float pts[] = {1.0f, 5.0f, 9.0f};
    ASSERT_EQ(t.load(pts, 3), 1);
    const struct {
        float v;
        int owner;
    } cases[] = {{0.0f, 0}, {1.0f, 1}, {4.99f, 1}, {5.0f, 2}, {8.0f, 2}, {9.0f, 3}, {1e30f, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(t.owner(c.v), c.owner) << c.v;
    }
    // The integer table follows the same rule. Each point is the first id of its range: 9 stays in
    // range 0 and 10 opens range 1.
    SplitTable<int> ids;
    const int first[] = {10, 20};
    ASSERT_EQ(ids.load(first, 2), 1);
    EXPECT_EQ(ids.owner(9), 0);
    EXPECT_EQ(ids.owner(10), 1);
    EXPECT_EQ(ids.owner(20), 2);
}

TEST(SplitTable, LoadRefusesPointsThatDoNotIncrease) {
    SplitTable<float> t;
    const float good[] = {2.0f, 3.0f};
    ASSERT_EQ(t.load(good, 2), 1);
    const float down[] = {4.0f, 1.0f};
    const float same[] = {1.0f, 2.0f, 2.0f};
    // load() checks the whole input before it assigns, so a refused call leaves 2 and 3 in place
    // for the dump below. In the second array it is the pair 2, 2 at the end that fails, as equal
    // neighbours would leave an empty range.
    EXPECT_EQ(t.load(down, 2), 0);
    EXPECT_EQ(t.load(same, 3), 0);
    // dump() writes count() values without knowing the size of the buffer, so the caller must
    // provide the room.
    float out[3] = {};
    ASSERT_EQ(t.dump(out), 2);
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[1], 3.0f);
    const float one[] = {5.0f};
    ASSERT_EQ(t.load(one, 1), 1);
    std::ostringstream s;
    s << t;
    EXPECT_EQ(s.str(), "SplitTable[nsplits:1, splitpts: 5]");
}

TEST(PartitionTable, PointsFromASortedSample) {
    // The interpolated rows agree with reading the sample at position k * n / parts. With n = 6
    // and 4 parts the positions are 1.5, 3 and 4.5, hence 15, 30 and 45. In the third row
    // positions 2 and 4 both give 1, so the range 1 to 10 is cut into widths of 2.25 instead.
    const struct {
        const char* what;
        int parts;
        std::vector<float> sorted;
        int n;
        std::vector<float> points;
    } cases[] = {
        {"interpolated at equal shares", 2, {1, 2, 3, 4, 5, 6, 7, 8}, 8, {5}},
        {"between two values", 4, {0, 10, 20, 30, 40, 50}, 6, {15, 30, 45}},
        {"repeats fall back to equal widths",
         4,
         {1, 1, 1, 1, 1, 1, 2, 10},
         8,
         {3.25f, 5.5f, 7.75f}},
        {"one repeated value", 4, {3, 3, 3, 3}, 4, {4, 5, 6}},
        {"one point on the smallest value moves up", 2, {2, 2, 2, 2, 7, 8}, 6, {7}},
        // The sentinel behind the two values must not be read.
        {"the last position stays inside", 3, {1, 4, 1000}, 2, {3, 4}},
        {"one value, two tasks", 2, {6, 1000}, 1, {6}},
    };
    for (const auto& c : cases) {
        PartitionTable t;
        // n is passed apart from the vector's size, so the 1000 behind the sample is readable
        // memory but not part of it. Reading it would show as a wrong point: position 4/3 in {1,
        // 4} would give 336 instead of 4.
        t.partition(c.parts, c.sorted.data(), c.n);
        // A wrong count has to end the test here, because the loop indexes the expected points by
        // the table's own count.
        ASSERT_EQ(t.count(), static_cast<int>(c.points.size())) << c.what;
        for (int i = 0; i < t.count(); ++i) {
            EXPECT_FLOAT_EQ(t.point(i), c.points[static_cast<std::size_t>(i)])
                << c.what << " " << i;
        }
    }
    PartitionTable one;
    const float v[] = {1.0f};
    one.partition(1, v, 1);
    EXPECT_EQ(one.count(), 0) << "one task: no points";
}

TEST(PartitionTable, FloatCmpSortsASample) {
    // The sample has negatives and a duplicate. qsort need not keep equal elements in order, which
    // does not matter here because the two 2.0 values cannot be told apart.
    std::vector<float> v = {3.5f, -1.0f, 2.0f, 2.0f, -7.25f};
    std::qsort(v.data(), v.size(), sizeof(float), floatCmp);
    EXPECT_EQ(v, (std::vector<float>{-7.25f, -1.0f, 2.0f, 2.0f, 3.5f}));
}

TEST(DistMatrix, RowsWholeDataAndShapes) {
    DistMatrix m(2, 3);
    const int row[] = {4, 5};
    EXPECT_EQ(m.loadHist(1, row), 1);
    // Rows 0 to 2 exist, so 3 and -1 lie just outside either end. Row 1 keeps its 4 and 5, which
    // count(1) sums to 9.
    EXPECT_EQ(m.loadHist(3, row), 0);
    EXPECT_EQ(m.loadHist(-1, row), 0);
    EXPECT_EQ(m.count(1), 9);
    int out[2] = {1, 1};
    EXPECT_EQ(m.addHist(1, out), 1);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 6);
    // This matrix also has six cells, so a check of the total size alone would let it through. The
    // count of row 0 staying 0 shows that a refused add() changes nothing.
    DistMatrix other(3, 2);
    other.data()[0] = 7;
    EXPECT_EQ(m.add(other), 0) << "another shape";
    EXPECT_EQ(m.count(0), 0);
    DistMatrix same(2, 3);
    same.data()[0] = 7;
    EXPECT_EQ(m.add(same), 1);
    EXPECT_EQ(m.count(0), 7);
    std::ostringstream s;
    m.display(s);
    EXPECT_EQ(s.str(), "DistMatrix[ 7 0\n            4 5\n            0 0]\n");
    DistMatrix empty(0, 3);
    // Row 7 is beyond the three rows, yet the call succeeds because rows without classes hold no
    // cells.
    EXPECT_EQ(empty.addHist(7, out), 1) << "no classes: nothing to add";
}

TEST(BestSplit, OrderOfTheReduction) {
    auto sp = [](double g, float rank, int att) {
        SplitPt s;
        s.goodness = g;
        s.rank = rank;
        s.attribute = att;
        return s;
    };
    // Goodness decides first, then the lower attribute, then the lower rank. An attribute of -1
    // marks no split and loses whatever its goodness, even 9.0 against -9.0.
    const struct {
        const char* what;
        SplitPt a, b;
        bool aWins;
    } cases[] = {
        {"higher goodness", sp(0.5, 3, 4), sp(0.4, 0, 0), true},
        {"lower attribute", sp(0.5, 3, 1), sp(0.5, 0, 2), true},
        {"lower rank", sp(0.5, 1, 2), sp(0.5, 2, 2), true},
        {"boundary k - 0.5 beats k", sp(0.5, 1.5f, 2), sp(0.5, 2, 2), true},
        {"boundary k - 0.5 loses to k - 1", sp(0.5, 1.5f, 2), sp(0.5, 1, 2), false},
        {"no split loses to any split", sp(9.0, 0, -1), sp(-9.0, 5, 3), false},
        {"any split beats no split", sp(-9.0, 5, 3), sp(9.0, 0, -1), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(betterSplit(c.a, c.b), c.aWins) << c.what;
        // Exactly one of the two orders may win. Otherwise the result of a reduction could depend
        // on which task's split comes first.
        EXPECT_EQ(betterSplit(c.b, c.a), !c.aWins) << c.what << " (swapped)";
        SplitPt in = c.a;
        SplitPt inout = c.b;
        int len = 1;
        ZYRLBestSplitPt(&in, &inout, &len, nullptr);
        // The reduction leaves the winner in its second argument. Comparing the rank is enough to
        // identify it, since the two splits of each case have different ranks.
        EXPECT_EQ(inout.rank, (c.aWins ? c.a : c.b).rank) << c.what;
    }
    SplitPt one = sp(0.25, 0, 1);
    ASSERT_EQ(reduceBestSplits(&one, 1), 0);
    EXPECT_EQ(one.attribute, 1) << "one task keeps its split";
}

TEST(NodeCounts, FlatLayoutInPreorder) {
    TreeNode root(2, 1);
    root.recordCount = 9;
    root.appliedCount = 8;
    root.classCounts = {5, 4};
    for (int i = 0; i < 2; ++i) {
        root.children.push_back(std::make_unique<TreeNode>(2, 1));
        root.children.back()->recordCount = 10 + i;
        root.children.back()->classCounts = {20 + i, 30 + i};
    }
    // Each of the three nodes takes four ints: the record count, the applied count and two class
    // counts. A node comes before its children.
    ASSERT_EQ(root.popnSize(), 12);
    // The -1 filling makes a slot that savePopn() skips visible in the comparison.
    std::vector<int> flat(12, -1);
    int pos = 0;
    root.savePopn(flat.data(), pos);
    EXPECT_EQ(pos, 12);
    EXPECT_EQ(flat, (std::vector<int>{9, 8, 5, 4, 10, 0, 20, 30, 11, 0, 21, 31}));
    // Doubled values cannot be mistaken for those still in the tree: the second child's 31 must
    // come back as 62.
    for (int& v : flat) {
        v *= 2;
    }
    // savePopn() advanced the position to 12, so loading has to start again from 0.
    pos = 0;
    root.loadPopn(flat.data(), pos);
    EXPECT_EQ(root.children[1]->classCounts[1], 62);
    EXPECT_EQ(root.appliedCount, 16);
    long ints = 0;
    long doubles = 0;
    root.distrSize(ints, doubles);
    EXPECT_EQ(ints + doubles, 0) << "no tables: nothing to merge";
}
