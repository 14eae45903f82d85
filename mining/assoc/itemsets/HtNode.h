// HtNode: one node of a candidate hash tree. A leaf holds a short list of
// itemsets; an interior node routes an itemset by its item at the node's
// depth to one of its child slots. Itemsets whose length equals the node's
// depth end here, in endHere.
#ifndef ZYR_MINING_ASSOC_HTNODE_H
#define ZYR_MINING_ASSOC_HTNODE_H

#include "mining/assoc/AssocUtil.h"
#include "mining/assoc/itemsets/LightArray.h"

class String;
class StringArr;

class HtNode {
public:
    // A new empty leaf whose list will hold width itemsets.
    explicit HtNode(long width);
    // Destroys the subtree and every itemset stored in it.
    ~HtNode();
    HtNode(const HtNode&) = delete;
    HtNode& operator=(const HtNode&) = delete;

    // Inserts s into the subtree of this node at depth.
    void add(String* s, long depth, long hashSize, long leafCap);
    // Turns this interior node into a leaf that holds every itemset below it
    // in a list of cap slots (fewer than cap itemsets are below it).
    void compact(long cap);
    // Appends the subtree's itemsets in tree order.
    void get_all(StringArr& out) const;
    // Detaches every itemset of the subtree, keeping the nodes.
    void reset();
    void reset_visit();

    // The child slot of an item.
    long slotOf(ItemNo item) const {
        return static_cast<long>(static_cast<uint32_t>(item) & static_cast<uint32_t>(width - 1));
    }
    HtNode* child(long slot) const { return children[slot]; }
    String* stringAt(long i) const { return strings[i]; }

    unsigned char isLeaf = 1;
    long width;
    long nstrings = 0;
    // The leaf list (a leaf) or the child slots (an interior node).
    String** strings = nullptr;
    HtNode** children = nullptr;
    LightArray endHere;
    long visit = 0;

private:
    friend class HashTree;
    void allocList();
    void freeList();
    void freeChildren();
    HtNode* childFor(ItemNo item, long leafCap);
    void moveInto(String** list, long& n);
};

#endif
