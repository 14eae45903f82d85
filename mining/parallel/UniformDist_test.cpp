// The uniform generator, the program's seeds and the random choice. The
// expected values come from uniformdist_reference.py beside this test, an
// implementation of the published scheme in plain integer arithmetic.
#include "mining/parallel/Choose.h"
#include "mining/parallel/RandSeed.h"
#include "mining/parallel/UniformDist.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using zyr::Choose;
using zyr::RandSeed;
using zyr::UniformDist;

TEST(UniformDist, PublishedValues) {
    UniformDist g;
    EXPECT_NEAR(g.ran1(), 0.415999353, 5e-10);
    EXPECT_NEAR(g.ran1(), 0.091964893, 5e-10);
    EXPECT_NEAR(g.ran1(), 0.756410480, 5e-10);

    // The minimal standard generator's check value: 1043618065 after
    // 10,000 steps from seed 1, which are the 40 steps of the warm-up and
    // 9,960 draws.
    UniformDist h;
    for (int i = 0; i < 9960; ++i) {
        h.ran1();
    }
    EXPECT_EQ(h.state(), 1043618065);

    UniformDist k;
    std::vector<double> draws;
    for (int i = 0; i < 10000; ++i) {
        draws.push_back(k.ran1());
    }
    EXPECT_EQ(draws[0], 0.4159993529319763);
    EXPECT_EQ(draws[1], 0.09196489304304123);
    EXPECT_EQ(draws[9999], 0.6943317651748657);
}

TEST(UniformDist, SeedsThatShareASequence) {
    std::vector<double> reference;
    UniformDist one(1, 0);
    for (int i = 0; i < 50; ++i) {
        reference.push_back(one.ran1());
    }
    for (long seed : {-1L, 1L, 5L, 0L, 123456L}) {
        UniformDist g(static_cast<std::int32_t>(seed), 0);
        for (int i = 0; i < 50; ++i) {
            ASSERT_EQ(g.ran1(), reference[static_cast<std::size_t>(i)]) << "seed " << seed;
        }
    }
    UniformDist other(-2, 0);
    EXPECT_NE(other.ran1(), reference[0]) << "negative seeds select other sequences";
    // The most negative seed and the modulus itself are usable seeds.
    for (std::int32_t seed : {INT32_MIN, -2147483647}) {
        UniformDist g(seed, 0);
        double v = g.ran1();
        EXPECT_GT(v, 0.0);
        EXPECT_LT(v, 1.0);
        EXPECT_GT(g.state(), 0);
    }
}

TEST(UniformDist, NeverZeroNorOne) {
    UniformDist g(-3, 0);
    double lowest = 1.0;
    double highest = 0.0;
    for (int i = 0; i < 1000000; ++i) {
        double v = g.ran1();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_GT(lowest, 0.0);
    EXPECT_LE(highest, 0.9999998807907104);
}

TEST(RandSeed, ProgramGeneratorAndSeeds) {
    RandSeed::set_seed(-1);
    EXPECT_EQ(RandSeed::new_seed(), -82157000);
    RandSeed::set_seed(-1);
    double first = RandSeed::ran1->ran1();
    EXPECT_EQ(first, 0.4159993529319763);
    RandSeed::set_seed(7);
    EXPECT_EQ(RandSeed::ran1->ran1(), first) << "a positive seed gives the sequence of seed 1";
    RandSeed::set_seed(-1);
    for (int i = 0; i < 1000; ++i) {
        std::int32_t s = RandSeed::new_seed();
        EXPECT_LE(s, 0);
        EXPECT_GT(s, INT32_MIN);
    }
}

TEST(RandSeed, StartsWithTheDefaultGenerator) {
    // Each test runs in a process of its own: this is the program's start.
    EXPECT_EQ(RandSeed::ran1->state(), -1);
    EXPECT_EQ(RandSeed::ran1->ran1(), 0.4159993529319763);
}

TEST(Choose, DistinctAscendingPositions) {
    RandSeed::set_seed(-1);
    Choose c(10, 4);
    ASSERT_EQ(c.positions().size(), 10u);
    EXPECT_EQ(c.chosen(), 4);
    std::set<std::int32_t> all(c.positions().begin(), c.positions().end());
    EXPECT_EQ(all.size(), 10u) << "a permutation of the positions";
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(c.positions()[static_cast<std::size_t>(i)], 0);
        EXPECT_LT(c.positions()[static_cast<std::size_t>(i)], 10);
        if (i > 0) {
            EXPECT_LT(c.positions()[static_cast<std::size_t>(i - 1)],
                      c.positions()[static_cast<std::size_t>(i)]);
        }
    }
    RandSeed::set_seed(-1);
    Choose again(10, 4);
    EXPECT_EQ(again.positions(), c.positions());
    Choose all10(3, 7);
    EXPECT_EQ(all10.chosen(), 3);
    EXPECT_EQ(all10.positions(), (std::vector<std::int32_t>{0, 1, 2}));
    Choose none(0, 2);
    EXPECT_TRUE(none.positions().empty());
}
