// Record-id probes: their sizes, the choice between them, and the edges of
// the hash set and the bit map.
#include "mining/tree/growth/Probe.h"
#include "mining/tree/growth/SPRINTClassifier.h"
#include "mining/tree/program/TreeRun.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using namespace zyr::tree;

TEST(Probe, RequiredMemory) {
    struct Case {
        int n;
        long hash;
        long bit;
    };
    for (Case c : {Case{0, 0, 0}, Case{1, 36, 25}, Case{5, 60, 25}, Case{-3, 0, 0},
                   Case{8, 4 * 16 + 28, 26}}) {
        EXPECT_EQ(HashProbe::requiredMemory(c.n), c.hash) << c.n;
        EXPECT_EQ(BitProbe::requiredMemory(c.n), c.bit) << c.n;
    }
}

TEST(Probe, TheBitMapWhenTheHashTableNeedsAtLeastAsMuch) {
    PruneTree = 1; // no parameter file for the classifier
    SPRINTClassifier k;
    // 1048 records: a bit map of 156 bytes. 10 ids: m = 16, a table of 32
    // slots, also 156 bytes, and the tie goes to the bit map; 9 ids: m = 15,
    // 16 slots, 92 bytes.
    NumPoints = 1048;
    struct Case {
        int n;
        const char* type;
    };
    for (Case c : {Case{10, "BitProbe"}, Case{9, "HashProbe"}, Case{0, "HashProbe"},
                   Case{600, "BitProbe"}}) {
        std::unique_ptr<Probe> p(k._getRidProbe(0, c.n));
        EXPECT_STREQ(p->type(), c.type) << c.n;
    }
    std::unique_ptr<Probe> none(k._getRidProbe(0, 0));
    EXPECT_EQ(none->capacity, 0);
    EXPECT_EQ(none->consider(4, 1), 0) << "a probe for no ids notes none";
    EXPECT_EQ(none->consider(4, 0), 1);
    EXPECT_EQ(none->probe(4), 0);
    PruneTree = 0;
}

TEST(Probe, HashSetKeysAndFullness) {
    HashProbe p(2);
    EXPECT_EQ(p.probe(0), 0);
    EXPECT_EQ(p.consider(0, 1), 1);
    EXPECT_EQ(p.probe(0), 1) << "id 0 is key 1, not an empty slot";
    EXPECT_EQ(p.probe(1), 0);
    EXPECT_EQ(p.consider(7, 0), 1) << "the other side is not noted";
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.consider(3, 1), 1);
    EXPECT_EQ(p.consider(5, 1), 0) << "a full probe refuses";
    EXPECT_EQ(p.consider(-1, 1), 0);
    EXPECT_EQ(p.probe(3), 1);
    EXPECT_EQ(p.probe(5), 0);
    EXPECT_EQ(p.probe(-1), 0);
    // Colliding keys (1 and 5 in a table of 4) wrap and are both found.
    HashProbe q(3);
    for (int id : {0, 4, 3}) {
        EXPECT_EQ(q.consider(id, 1), 1);
    }
    for (int id : {0, 4, 3}) {
        EXPECT_EQ(q.probe(id), 1) << id;
    }
    EXPECT_EQ(q.probe(8), 0);
    q.clear();
    EXPECT_EQ(q.probe(4), 0);
    EXPECT_EQ(q.count, 0);
    IndexProbe ip(1);
    EXPECT_STREQ(ip.type(), "IndexProbe");
}

TEST(Probe, BitMapRange) {
    BitProbe b(10);
    EXPECT_EQ(b.byteCount(), 2);
    EXPECT_EQ(b.count, 16);
    EXPECT_EQ(b.consider(9, 1), 1);
    EXPECT_EQ(b.consider(10, 1), 0);
    EXPECT_EQ(b.probe(9), 1);
    EXPECT_EQ(b.probe(8), 0);
    EXPECT_EQ(b.probe(-1), -1);
    EXPECT_EQ(b.probe(10), -1);
    EXPECT_EQ(b.consider(9, 0), 1) << "a record of the other side clears its bit";
    EXPECT_EQ(b.probe(9), 0);
    EXPECT_EQ(b.synchronize(), 1);
}
