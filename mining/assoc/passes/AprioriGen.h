// AprioriGen: a resumable candidate generator. Each call yields one
// candidate, a k-itemset of the source plus one further item, so that a
// pass can fill a candidate tree until the memory runs short, count it and
// go on with the same generator. Without an item selection it is the
// classic join of itemsets that agree on their first k - 1 items, followed
// by the check that every k-subset is large. With a selection a suffix join
// and (for k = 2) a chain join run first, so that candidates whose subsets
// without a selected item were never counted are not missed.
#ifndef ZYR_MINING_ASSOC_APRIORIGEN_H
#define ZYR_MINING_ASSOC_APRIORIGEN_H

#include "mining/assoc/AssocUtil.h"

#include <memory>

class AprioriStat;
class BitMap;
class HashTree;
class String;
class StringArr;

class AprioriGen {
public:
    AprioriGen(HashTree& src, AprioriStat& stats, unsigned char mode);
    AprioriGen(HashTree& src, HashTree& large, AprioriStat& stats, unsigned char mode);
    AprioriGen(HashTree& src, AprioriStat& stats, const BitMap* selection, HashTree* cand,
               unsigned char mode);
    AprioriGen(HashTree& src, HashTree& large, AprioriStat& stats, const BitMap* selection,
               HashTree* cand, unsigned char mode);
    virtual ~AprioriGen();
    AprioriGen(const AprioriGen&) = delete;
    AprioriGen& operator=(const AprioriGen&) = delete;

    // 1 and the next candidate prefix + {item}; 0 once exhausted.
    virtual int get_next(String*& prefix, ItemNo& item);

    HashTree* large;
    AprioriStat* stats;
    unsigned char mode;
    const BitMap* selection;
    StringArr* byPrefix;
    StringArr* bySuffix = nullptr;
    long k = 0;
    // The tree being filled; the pass loop points it at each new batch.
    HashTree* candidates;
    std::unique_ptr<String> work;
    long phase = 0;

private:
    void init(HashTree& src, const BitMap* sel, HashTree* cand);
    void endPhase();
    // A subset that holds no selected item was never counted and passes.
    bool found(const String& subset) const;
    bool classic(String*& prefix, ItemNo& item);
    bool suffix(String*& prefix, ItemNo& item);
    bool chain(String*& prefix, ItemNo& item);
    void rejected();

    // Cursors of the running join: group bounds and the two positions; the
    // chain join also walks a run of bySuffix.
    long g0 = 0;
    long g1 = -1;
    long i = 0;
    long j = 1;
    long s0 = 0;
    long s1 = -1;
};

#endif
