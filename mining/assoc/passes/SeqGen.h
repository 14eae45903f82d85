// SeqGen: the candidate generators of the sequence passes. From the large
// (k-1)-sequences of one pass they make the candidate k-sequences of the
// next, leaving out every candidate with a probed (k-1)-subsequence that is
// known to be small. Candidates come in small batches so that the pass can
// count and empty its candidate tree when memory runs low and then resume
// the same generator.
//   SeqGenNormal, prefix join: sequences that agree in all but their last
//     item; every subsequence is probed.
//   SeqGenNormal, extension: each large sequence grows by one large item in
//     front or at the back; used under item constraints, where the large
//     trees hold only sequences with a selected item.
//   SeqGenMaxGap, head-tail join: s1 without its first item equals s2
//     without its last; only contiguous subsequences are probed, since with
//     a maximum gap or a window another subsequence of a frequent sequence
//     need not be frequent.
// The generators borrow the large tree, which must not change while they
// live, and its sequences.
#ifndef ZYR_MINING_ASSOC_SEQGEN_H
#define ZYR_MINING_ASSOC_SEQGEN_H

#include "mining/assoc/AssocUtil.h"

#include <memory>

class AprioriStat;
class BitMap;
class HashTree;
class Sequence;
class StringArr;

class SeqGen {
public:
    SeqGen() = default;
    virtual ~SeqGen();
    SeqGen(const SeqGen&) = delete;
    SeqGen& operator=(const SeqGen&) = delete;

    // Up to kSeqGenBatch new candidates (support 0, owned by the caller)
    // into out; 0 when exhausted, and it stays 0.
    virtual int get_next(Sequence** out) = 0;
    static constexpr int kSeqGenBatch = 4;

protected:
    // A candidate that is not built yet: item before s (front) or after s,
    // flag 0 joining it to the adjacent itemset of s, 1 making it an
    // itemset of its own.
    struct Cand {
        const Sequence* s;
        ItemNo item;
        unsigned char flag;
        bool front;
        int32_t length() const;
        ItemNo itemAt(int32_t p) const;
        unsigned char flagAt(int32_t p) const;
    };

    // Takes the sorted snapshot of large; an empty tree leaves the
    // generator exhausted.
    void init(HashTree& large, AprioriStat& astat);
    // The candidate without its item at position d is not in the large
    // tree. With a selection, a probe without a selected item counts as
    // large: the large trees hold only sequences with a selected item.
    bool smallProbe(const Cand& c, int32_t d);
    // One more candidate pruned in the pass's current row.
    void countPruned();
    // Builds c into out[n++] unless it is malformed or small (probe says
    // so); returns whether it did.
    template <class Probe> bool emit(const Cand& c, Probe small, Sequence** out, int& n);

    HashTree* largeTree = nullptr;
    AprioriStat* stat = nullptr;
    std::unique_ptr<BitMap> selection;
    // The large sequences in seq_cmp order, borrowed from the tree.
    StringArr* sorted = nullptr;
    // Length of the large sequences.
    int32_t n = 0;
    std::unique_ptr<Sequence> scratch;
    bool exhausted = true;

private:
    // Items ascending within every itemset, so no item twice in one.
    static bool wellFormed(const Cand& c);
};

class SeqGenNormal : public SeqGen {
public:
    // Prefix join.
    SeqGenNormal(HashTree& large, AprioriStat& astat);
    // Extension by the large 1-sequences of singles, with a copy of the
    // selection (null: no selection).
    SeqGenNormal(HashTree& large, AprioriStat& astat, const BitMap* selection, HashTree* singles);
    ~SeqGenNormal() override;

    int get_next(Sequence** out) override;
    // item before s: probes every item of s away.
    bool small_subseq(ItemNo item, Sequence* s, unsigned char flag);
    // s, then item: probes every item of s but the last away; the last too
    // when extending, where no join vouches for it.
    bool small_subseq(Sequence* s, ItemNo item, unsigned char flag);

private:
    int join(Sequence** out);
    int extend(Sequence** out);
    // Positions 0..n-2 have the same items and flags.
    bool samePrefix(const Sequence* a, const Sequence* b) const;

    // The large 1-sequences in tree order (extension only).
    StringArr* singlesArr = nullptr;
    bool extending = false;
    long i = 0;
    long j = 0;
    long blockBegin = 0;
    long blockEnd = 0;
};

class SeqGenMaxGap : public SeqGen {
public:
    SeqGenMaxGap(HashTree& large, AprioriStat& astat);
    ~SeqGenMaxGap() override;

    int get_next(Sequence** out) override;
    // Both forms probe s's items 1..n-2 away, unless one is an itemset by
    // itself: dropping it would join its neighbours' itemsets across a gap.
    bool small_subseq(ItemNo item, Sequence* s, unsigned char flag);
    bool small_subseq(Sequence* s, ItemNo item, unsigned char flag);

private:
    bool move_to_next_blocks();
    bool middleSmall(const Cand& c);
    // Head key: items 0..n-2 and flags 1..n-2; tail key: items 1..n-1 and
    // flags 2..n-1. keyCmp orders a head key against a tail key as seq_cmp
    // orders the heads.
    bool sameHead(const Sequence* a, const Sequence* b) const;
    bool sameTail(const Sequence* a, const Sequence* b) const;
    int keyCmp(const Sequence* head, const Sequence* tail) const;

    // The same sequences in seq_2_cmp order.
    StringArr* byTail = nullptr;
    long headBegin = 0;
    long headEnd = 0;
    long tailBegin = 0;
    long tailEnd = 0;
    long i = 0;
    long j = -1;
};

#endif
