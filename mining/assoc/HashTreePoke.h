// HashTreePoke: a walk over a hash tree that hands out its itemsets in tree
// order in batches, resuming where the previous batch stopped. Valid while
// the tree is not modified.
#ifndef ZYR_MINING_ASSOC_HASHTREEPOKE_H
#define ZYR_MINING_ASSOC_HASHTREEPOKE_H

class HashTree;
class HtNode;
class String;

class HashTreePoke {
public:
    explicit HashTreePoke(HashTree& tree);

    // Fills out with the next at most n (at least 1) itemsets; returns how
    // many, 0 once the walk is exhausted.
    long operator()(long n, String** out);

    HtNode* top;
    HtNode* resumeAt;
    long endPos = 0;
    long listPos = 0;

private:
    bool get_some(HtNode* node, long n, String** out, long& filled, bool& skipping);
};

#endif
