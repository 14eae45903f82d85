// Unit tests of the similar-sequences program's pieces: window scaling and
// the stored record, derived tree parameters and the tree, the distance
// tests and query boxes, the match bag and the stitching.
#include "mining/simseq/Data.h"
#include "mining/simseq/Index.h"
#include "mining/simseq/SubSeqMatchSet.h"
#include "mining/simseq/Vector.h"
#include "mining/simseq/WinMatchBag.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace zyr::simseq;

namespace {

Vector vec(std::initializer_list<double> v) {
    Vector r(static_cast<long>(v.size()));
    long i = 0;
    for (double x : v) {
        r[i++] = x;
    }
    return r;
}

// Entries of a directory other than . and ..
long entriesIn(const std::string& dir) {
    long n = 0;
    // A directory that cannot be opened counts as 0 entries, just like an empty one.
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            n += name != "." && name != "..";
        }
        closedir(d);
    }
    return n;
}

// A path without a slash comes back whole, because rfind then yields npos.
std::string directoryOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

// Collects the groups in iteration order, so the result also shows whether the bag as a whole is
// sorted. The spill test relies on the bag's files being gone after this walk.
std::vector<WinMatch> allMatches(WinMatchBag& bag) {
    std::vector<WinMatch> all;
    WinMatchBagSeqPairIter it(bag);
    std::vector<WinMatch> g;
    for (bool have = it.current(g); have; have = it.next(g)) {
        all.insert(all.end(), g.begin(), g.end());
    }
    return all;
}

} // namespace

// Scaling maps the window's minimum to -1 and its maximum to 1: in 1, 2, 3 the middle value lands
// on 0. A constant window has no spread to divide by and must give zeros.
TEST(Window, ScalingTable) {
    struct Case {
        std::vector<double> raw;
        std::vector<double> scaled;
    };
    const Case cases[] = {
        {{1, 2, 3}, {-1, 0, 1}},
        {{5, 5, 5}, {0, 0, 0}},
        {{10, 0, 5}, {1, -1, 0}},
    };
    for (const Case& c : cases) {
        Data d(7, 3);
        d.setData(4, c.raw.data(), 3, *std::min_element(c.raw.begin(), c.raw.end()),
                  *std::max_element(c.raw.begin(), c.raw.end()));
        for (long i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(d[i], c.scaled[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(d.seqId, 7);
        EXPECT_EQ(d.position, 4);
    }
}

// The record for w = 8 has eight components of 8 bytes in bytes 0 to 63, seqId in 64 to 67,
// position in 68 to 71, then the minimum at 72 and the maximum at 80, which makes 88 bytes.
TEST(Window, StoredRecordIsBigEndianAndReadsBack) {
    Data d(3, 8);
    for (long i = 0; i < 8; ++i) {
        d[i] = i == 0 ? 1.0 : (i == 1 ? -0.5 : 0.0);
    }
    d.seqId = 3;
    // 258 is 0x0102, so two different bytes are set and a wrong byte order would show.
    d.position = 258;
    d.minValue = 2.0;
    // The maximum is below the minimum on purpose of the layout check: the two fields must be
    // stored as given, each in its own place.
    d.maxValue = -2.0;
    std::vector<unsigned char> buf(static_cast<std::size_t>(Data::storedSize(8)));
    ASSERT_EQ(buf.size(), 88u);
    d.copyToBuffer(buf.data());
    std::vector<unsigned char> golden(88, 0);
    golden[0] = 0x3f;
    golden[1] = 0xf0; // 1.0
    golden[8] = 0xbf;
    golden[9] = 0xe0;  // -0.5
    golden[67] = 0x03; // seqId 3
    golden[70] = 0x01;
    golden[71] = 0x02; // position 258
    golden[72] = 0x40; // 2.0
    golden[80] = 0xc0; // -2.0
    EXPECT_EQ(buf, golden);
    Data back;
    back.copyFromBuffer(buf.data(), 8);
    EXPECT_EQ(back.dimension(), 8);
    EXPECT_EQ(back[1], -0.5);
    EXPECT_EQ(back.seqId, 3);
    EXPECT_EQ(back.position, 258);
    EXPECT_EQ(back.minValue, 2.0);
    EXPECT_EQ(back.maxValue, -2.0);
}

TEST(Tree, DerivedParameters) {
    PatternPar par;
    deriveParameters(par);
    EXPECT_EQ(par.leafCapacity, 44);
    EXPECT_EQ(par.numStripes, 20);
    EXPECT_DOUBLE_EQ(par.buildEpsilon, 0.1);
    // Leaves of this order are sorted on entry 8 - 3 = 5, dimension 3. The joins read this same
    // global, so a changed permutation changes both the tree's cuts and the band joins.
    EXPECT_EQ(dimensionOrder, (std::vector<long>{2, 0, 1, 4, 7, 3, 5, 6}));

    PatternPar wide;
    wide.buildEpsilon = 0.3;
    deriveParameters(wide);
    // Scaled values span a length of 2, and 2 / 0.3 = 6.67 is rounded up to 7 stripes so that the
    // upper end is covered.
    EXPECT_EQ(wide.numStripes, 7);

    PatternPar small;
    small.epsilon = 0.01;
    deriveParameters(small);
    // An epsilon of 0.01 does not give stripes that narrow; the width stays at 0.05.
    EXPECT_DOUBLE_EQ(small.buildEpsilon, 0.05);

    // A width of 2 or more is one stripe.
    EXPECT_EQ(stripeOf(1.0, 2.5, 1), 0);
    EXPECT_EQ(stripeOf(-1.0, 0.1, 20), 0);
    // 1.0 lies 2 / 0.1 = 20 widths above -1, one past the last stripe, and has to be pulled back
    // to 19.
    EXPECT_EQ(stripeOf(1.0, 0.1, 20), 19);
    // Outside [-1, 1]: the nearest stripe.
    EXPECT_EQ(stripeOf(1.5, 0.1, 20), 19);
    EXPECT_EQ(stripeOf(-3.0, 0.1, 20), 0);
}

// Checks both ends of splitting: a leaf splits when it gets one record more than its capacity of
// 44, and a leaf for which no dimension is left to cut grows beyond it.
TEST(Tree, SplitsOnTheFirstOrderDimensionAndPilesIdenticalWindows) {
    PatternPar par;
    par.useSyntheticData = true;
    // A synthetic count of 0 gives an index without records, whose root is still null until the
    // first insert.
    par.syntheticCount = 0;
    AlgStat stat;
    Index index(par, stat, 1);
    ASSERT_EQ(index.root(), nullptr);
    Data rec(0, 8);
    for (long k = 0; k < 44; ++k) {
        for (long i = 0; i < 8; ++i) {
            // The values rise from -1.0 to 0.935 at k = 43, so none of them equals the 1.0
            // inserted afterwards.
            rec[i] = -1.0 + 0.045 * static_cast<double>(k);
        }
        rec.position = k;
        index.InsertData(rec);
    }
    ASSERT_TRUE(index.root()->isLeaf);
    EXPECT_EQ(index.root()->records.size(), 44u);
    for (long i = 0; i < 8; ++i) {
        rec[i] = 1.0;
    }
    index.InsertData(rec);
    Node* root = index.root();
    ASSERT_FALSE(root->isLeaf);
    EXPECT_EQ(root->dimension, dimensionOrder[0]);
    ASSERT_EQ(root->children.size(), 20u);
    // 1.0 falls into the last stripe.
    bool found = false;
    // The last stripe also receives 0.935, so the record is searched for by value instead of by
    // place.
    for (Data* d : root->children[19]->records) {
        found = found || (*d)[0] == 1.0;
    }
    EXPECT_TRUE(found);

    // 100 identical windows: one leaf at depth w, never split.
    PatternPar p2;
    p2.useSyntheticData = true;
    p2.syntheticCount = 0;
    Index same(p2, stat, 1);
    for (long i = 0; i < 8; ++i) {
        rec[i] = 0.33;
    }
    for (long k = 0; k < 100; ++k) {
        same.InsertData(rec);
    }
    Node* n = same.root();
    long depth = 0;
    while (!n->isLeaf) {
        long nonEmpty = 0;
        Node* next = nullptr;
        for (Node* c : n->children) {
            // An inner child counts as filled although its own records are empty, since its
            // windows lie further down.
            if (!c->isLeaf || !c->records.empty()) {
                ++nonEmpty;
                next = c;
            }
        }
        // Stops the test before next could be followed as null, and shows that the identical
        // windows stay in one stripe at this depth.
        ASSERT_EQ(nonEmpty, 1);
        n = next;
        ++depth;
    }
    // Eight cuts use up the eight dimensions, so the 100 windows stay together in one leaf.
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(n->records.size(), 100u);
}

// The three tests use the largest difference, the sum of differences and the Euclidean distance,
// and a distance equal to epsilon passes. For differences 0.375 and 0.5 the sum is 0.875, above
// 0.625, while the Euclidean distance is exactly 0.625. Such binary fractions keep the bound free
// of rounding.
TEST(Vectors, NormTestsAcceptTheirBound) {
    struct Case {
        Vector a, b;
        double eps;
        bool inf, one, two;
    };
    const Case cases[] = {
        {Vector(), Vector(), 0.0, true, true, true},
        {vec({0.0}), vec({0.5}), 0.5, true, true, true},
        {vec({0.0}), vec({0.5000001}), 0.5, false, false, false},
        {vec({0, 0, 0}), vec({0.25, 0.125, 0.125}), 0.5, true, true, true},
        {vec({0, 0, 0, 0}), vec({0.25, 0.125, 0.125, 0.0625}), 0.5, true, false, true},
        {vec({0, 0}), vec({0.375, 0.5}), 0.625, true, false, true},
        {vec({0.3, 0.3}), vec({0.3, 0.3}), 0.0, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.jointest(c.b, c.eps), c.inf);
        EXPECT_EQ(c.a.jointest1(c.b, c.eps), c.one);
        EXPECT_EQ(c.a.jointest2(c.b, c.eps), c.two);
    }
    std::ostringstream s;
    s << Vector() << " " << vec({0.5, -1});
    EXPECT_EQ(s.str(), "() (0.5, -1)");
}

// EXPECT_EXIT runs the statement in a child process, so the exit with code 254 does not end the
// test program. Here the second dimension is at fault, with low 1 above high 0.
TEST(VectorsDeathTest, InvalidRectangleEndsTheRun) {
    EXPECT_EXIT(ZYRRectangle(vec({0, 1}), vec({1, 0})), ::testing::ExitedWithCode(254),
                "Invalid ZYRRectangle : \\(0, 1\\), \\(1, 0\\)");
    // Equal corners are a valid rectangle; only a low value above the high one ends the run.
    ZYRRectangle flat(vec({0.5, 0.5}), vec({0.5, 0.5}));
    EXPECT_EXIT(flat.newcord(vec({2}), vec({1})), ::testing::ExitedWithCode(254),
                "Invalid ZYRRectangle");
    // Only the shared dimensions are checked.
    ZYRRectangle mixed(vec({0}), vec({1, -5}));
    EXPECT_EQ(mixed.high().dimension(), 2);
}

// A pair is stored with the smaller sequence id first, and with the smaller start first when the
// ids are equal: 5, 10, 3, 40 becomes 3, 40, 5, 10, and 4, 20, 4, 7 becomes 4, 7, 4, 20. A group
// holds the matches of one pair of sequences.
TEST(MatchBag, CanonicalOrderAndGroups) {
    WinMatchBag bag(true, 100);
    bag.insert(5, 10, 3, 40);
    bag.insert(4, 20, 4, 7);
    bag.insert(3, 1, 5, 9);
    bag.insert(3, 1, 5, 2);
    bag.insert(0, 8, 3, 0);
    bag.finishSaveToDisk();
    EXPECT_EQ(bag.total(), 5);
    WinMatchBagSeqPairIter it(bag);
    std::vector<WinMatch> g;
    std::vector<std::vector<std::int32_t>> seen;
    for (bool have = it.current(g); have; have = it.next(g)) {
        for (const WinMatch& m : g) {
            seen.push_back({m.seqId1, m.start1, m.seqId2, m.start2});
        }
        // An empty entry marks the end of a group, so the comparison covers the grouping as well
        // as the order.
        seen.push_back({});
    }
    std::vector<std::vector<std::int32_t>> expected = {
        {0, 8, 3, 0}, {}, {3, 1, 5, 2}, {3, 1, 5, 9}, {3, 40, 5, 10}, {}, {4, 7, 4, 20}, {}};
    EXPECT_EQ(seen, expected);
}

TEST(MatchBag, SpillsRunsAndMergesThemInKeyOrder) {
    // A full buffer stays in memory; one more pair writes two runs.
    for (long extra : {0L, 1L}) {
        WinMatchBag bag(true, 1000000);
        std::uint32_t x = 12345;
        for (long k = 0; k < 1000000 + extra; ++k) {
            // The unsigned arithmetic wraps at 32 bits by definition, which gives the same
            // unsorted pairs in every run of the test.
            x = x * 1103515245u + 12345u;
            bag.insert(static_cast<long>((x >> 8) % 7), static_cast<long>((x >> 12) % 1000),
                       static_cast<long>((x >> 4) % 5), k % 1000);
        }
        bag.finishSaveToDisk();
        EXPECT_EQ(bag.total(), 1000000 + extra);
        // With 1000001 pairs, the first run holds the full buffer and the second the single pair
        // left over.
        EXPECT_EQ(bag.runs(), extra == 0 ? 0 : 2);
        std::string dir = directoryOf(bag.prefix());
        EXPECT_EQ(entriesIn(dir), extra == 0 ? 0 : 2);
        std::vector<WinMatch> all = allMatches(bag);
        ASSERT_EQ(static_cast<long>(all.size()), 1000000 + extra);
        EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), keyLess));
        EXPECT_EQ(entriesIn(dir), 0) << "runs and the sorted file are gone";
    }
}

// 95 pairs in a buffer of 10 make nine full runs and one of 5. Ten runs are more than a fan-in of
// 3 can merge at once, so merged runs have to be merged again.
TEST(MatchBag, ManyRunsMergeInSeveralPasses) {
    WinMatchBag::mergeFanIn = 3;
    WinMatchBag bag(true, 10);
    std::vector<WinMatch> expected;
    for (long k = 0; k < 95; ++k) {
        long a = (k * 37) % 11;
        long b = (k * 17) % 13;
        bag.insert(a, k % 7, b, k);
        WinMatch m{};
        // Repeats the bag's ordering of a pair by hand. For k = 10, a is 370 % 11 = 7 and b is 170
        // % 13 = 1, so the sides swap and the match becomes 1, 10, 7, 3.
        bool swap = b < a || (b == a && k < k % 7);
        m = swap ? WinMatch{static_cast<std::int32_t>(b), static_cast<std::int32_t>(k),
                            static_cast<std::int32_t>(a), static_cast<std::int32_t>(k % 7)}
                 : WinMatch{static_cast<std::int32_t>(a), static_cast<std::int32_t>(k % 7),
                            static_cast<std::int32_t>(b), static_cast<std::int32_t>(k)};
        expected.push_back(m);
    }
    bag.finishSaveToDisk();
    EXPECT_EQ(bag.runs(), 10);
    std::vector<WinMatch> all = allMatches(bag);
    // The fan-in is static and would carry over into later tests; it is set back before the first
    // ASSERT, which may leave the test early.
    WinMatchBag::mergeFanIn = 0;
    std::sort(expected.begin(), expected.end(), keyLess);
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(sameKey(all[i], expected[i])) << i;
    }
}

// With the first argument false the bag only counts, so 2.5 times its capacity passes through
// without a run being written.
TEST(MatchBag, CountingModeWritesNothing) {
    WinMatchBag bag(false, 1000000);
    for (long k = 0; k < 2500000; ++k) {
        bag.insert(0, k, 1, k);
    }
    bag.finishSaveToDisk();
    EXPECT_EQ(bag.total(), 2500000);
    EXPECT_FALSE(bag.spilled());
    EXPECT_EQ(entriesIn(directoryOf(bag.prefix())), 0);
}

namespace {

// Turns pairs of window starts into matches between sequences 0 and 1 and returns each stitched
// match as start and end in the first, then in the second. Ends are inclusive: with the default
// window of 8, a start of 5 ends at 12.
std::vector<std::vector<std::int32_t>> firstStitch(std::vector<std::pair<int, int>> pairs) {
    PatternPar par;
    std::vector<WinMatch> a;
    for (auto [f, s] : pairs) {
        a.push_back(WinMatch{0, f, 1, s});
    }
    SubSeqMatchSet r = FirstStitch(a, par);
    std::vector<std::vector<std::int32_t>> out;
    for (const SubSeqMatch& m : r.matches) {
        out.push_back({m.start1, m.end1, m.start2, m.end2});
    }
    return out;
}

} // namespace

TEST(Stitching, FirstStepTable) {
    using M = std::vector<std::vector<std::int32_t>>;
    EXPECT_EQ(firstStitch({{5, 9}}), (M{{5, 12, 9, 16}}));
    EXPECT_EQ(firstStitch({{0, 0}, {1, 1}}), (M{{0, 8, 0, 8}}));
    EXPECT_EQ(firstStitch({{0, 0}, {3, 5}}), (M{{0, 7, 0, 7}, {3, 10, 5, 12}}));
    // Windows on one diagonal are joined across a short gap. After a window ending at 7, a start
    // of 12 leaves four values uncovered and still joins; a start of 13 leaves five and does not.
    // Starts 0, 0 and 3, 5 lie on different diagonals and stay apart.
    EXPECT_EQ(firstStitch({{0, 0}, {12, 12}}), (M{{0, 19, 0, 19}}));
    EXPECT_EQ(firstStitch({{0, 0}, {13, 13}}), (M{{0, 7, 0, 7}, {13, 20, 13, 20}}));
    EXPECT_EQ(firstStitch({{0, 0}, {10, 30}}), (M{{0, 7, 0, 7}, {10, 17, 30, 37}}));
}

TEST(Stitching, SecondStepFractionAndTextForms) {
    SubSeqMatchSet s;
    s.seqId1 = 0;
    s.seqId2 = 1;
    // The two matches share positions 10 to 19 of the first sequence, so only one can stay, and
    // the longer one wins.
    s.matches = {SubSeqMatch{0, 19, 0, 19}, SubSeqMatch{10, 30, 40, 60}};
    SubSeqMatchSet r = s.SecondStitch(0.1);
    ASSERT_EQ(r.matches.size(), 1u);
    EXPECT_EQ(r.matches[0].start1, 10) << "(21, 21) beats (20, 20)";

    SubSeqMatchSet chain;
    chain.seqId1 = 0;
    chain.seqId2 = 1;
    // These two are disjoint and in the same order in both sequences, so both are kept.
    chain.matches = {SubSeqMatch{0, 9, 0, 9}, SubSeqMatch{20, 39, 20, 39}};
    r = chain.SecondStitch(0.1);
    ASSERT_EQ(r.matches.size(), 2u);

    SubSeqMatchSet f;
    f.seqId1 = 0;
    f.seqId2 = 1;
    f.matches = {SubSeqMatch{0, 29, 10, 39}};
    // The match covers 30 values in each sequence; 0.6 is 30 / 50, taken against the shorter
    // sequence.
    EXPECT_DOUBLE_EQ(f.match_fraction({100, 50}), 0.6);
    long total = 0;
    // r still holds the two matches of chain, here and in the text forms below; their lengths 10
    // and 20 add up to 30.
    SubSeqMatch b = r.sumall(total);
    EXPECT_EQ(total, 30);
    EXPECT_EQ(b.end1, 39);

    std::ostringstream plain, braces, empty;
    writePlain(plain, r);
    braces << r;
    empty << SubSeqMatchSet();
    // Both forms of an empty set go into one stream, so the expected braces come from the first
    // and the plain form adds nothing.
    writePlain(empty, SubSeqMatchSet());
    EXPECT_EQ(plain.str(), "0 9 0 9\n20 39 20 39");
    EXPECT_EQ(braces.str(),
              "{ @ {0, 9} @ {0, 9}  length : 10,\n @ {20, 39} @ {20, 39}  length : 20,\n}");
    EXPECT_EQ(empty.str(), "{}");
}
