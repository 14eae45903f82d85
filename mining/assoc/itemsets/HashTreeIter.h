// HashTreeIter: a forward walk over a snapshot of a hash tree. The
// snapshot's itemsets stay the tree's: the iterator frees only its array.
#ifndef ZYR_MINING_ASSOC_HASHTREEITER_H
#define ZYR_MINING_ASSOC_HASHTREEITER_H

#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/StringArr.h"

class HashTreeIter {
public:
    explicit HashTreeIter(const HashTree& tree) : snapshot(tree.get_all()) {}
    ~HashTreeIter() {
        snapshot->last = 0;
        snapshot->holes = 0;
        delete snapshot;
    }
    HashTreeIter(const HashTreeIter&) = delete;
    HashTreeIter& operator=(const HashTreeIter&) = delete;

    // The next itemset, or null at the end.
    String* operator()() {
        return pos < snapshot->last - snapshot->holes ? (*snapshot)[pos++] : nullptr;
    }

    StringArr* snapshot;
    int32_t pos = 0;
};

// Deletes a snapshot without destroying the itemsets it borrows.
inline void releaseSnapshot(StringArr* snapshot) {
    snapshot->last = 0;
    snapshot->holes = 0;
    delete snapshot;
}

#endif
