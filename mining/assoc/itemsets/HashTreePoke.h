// HashTreePoke: a walk over a hash tree that hands out its itemsets in tree
// order in batches, resuming where the previous batch stopped. Valid while
// the tree is not modified.
#ifndef ZYR_MINING_ASSOC_HASHTREEPOKE_H
#define ZYR_MINING_ASSOC_HASHTREEPOKE_H

#include <vector>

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
    // How often the walk made a node its current one (entering it, coming
    // back to it from a child, or going on in it at the start of a call),
    // summed over the calls. At most twice the nodes plus the calls.
    long visits = 0;

private:
    // One node on the way from the root to resumeAt and the next child slot
    // to go down into once its own itemsets are handed out.
    struct Step {
        HtNode* node;
        long nextSlot;
    };
    // The walk's way from the root down to resumeAt; empty before the first
    // call and after the last.
    std::vector<Step> path_;
};

#endif
