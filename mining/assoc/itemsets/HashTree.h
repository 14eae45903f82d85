// HashTree: the container of candidate and large itemsets. Interior nodes
// route an itemset by hashing its item at the node's depth, leaves hold
// short lists, and an itemset whose items are used up before a leaf is
// reached is kept in the node where it ends. The tree owns the itemsets
// stored in it; snapshots borrow them. A counting scan adds 1 to the
// support of every stored itemset that a transaction contains, examining
// each node at most once per transaction.
#ifndef ZYR_MINING_ASSOC_HASHTREE_H
#define ZYR_MINING_ASSOC_HASHTREE_H

#include "mining/assoc/itemsets/HtNode.h"

#include <memory>

class Customer;
class String;
class StringArr;
class Transaction;

class HashTree {
public:
    // leafCap itemsets a leaf; the fan-out of interior nodes is the
    // smallest power of two of at least hint (1 for a hint of 1 or less),
    // at least 64 slots.
    HashTree(long leafCap, long hint);
    ~HashTree();
    HashTree(const HashTree&) = delete;
    HashTree& operator=(const HashTree&) = delete;

    // Stores s (the tree takes it over); an equal itemset stored before is
    // kept, so an itemset added twice is stored twice.
    void add(String* s) { root->add(s, 0, hashSize, leafCap); }
    // Stores an XString copy of s (items and support).
    void addFrequent(const String& s);

    // The stored itemset equal to s.
    String* get_str(const String* s) const;
    // The stored itemset equal to the n items of s from position start.
    String* get_str(const String* s, long start, long n) const;
    // The stored itemset equal to s followed by item.
    String* get_str(const String* s, ItemNo item) const;
    // The stored itemset equal to item followed by s.
    String* get_str(ItemNo item, const String* s) const;

    // Detaches the first stored itemset equal to s (s itself when it is
    // stored) and returns it; the caller owns it. An itemset that is not
    // stored ends the run (8093).
    String* rm_str(const String* s);

    // A new snapshot of every stored itemset in tree order (borrowed).
    StringArr* get_all() const;
    // Detaches every itemset and empties the tree.
    void reset();

    // Counts t into every stored itemset that it contains; with
    // perCustomer an itemset counts once per run of transactions of one
    // customer.
    void incr_substr(Transaction& t, unsigned char perCustomer);
    // Counts c into every stored sequence that its history holds under its
    // own time constraints. maxGap has no effect here (the customer applies
    // it); window, the run's sliding window, lets a node hash positions
    // before the item hashed last, back to the earliest whose time lies
    // within window of it.
    void incr_substr(Customer& c, long maxGap, long window);

    // Number of stored itemsets (those of length 0 excepted).
    long size() const { return root->nstrings; }

    std::unique_ptr<HtNode> root;
    long leafCap;
    long hashSize;
    long stamp = -1;
    std::unique_ptr<String*[]> resultSlots;
    long resultCap = 64;
    long ntests = 0;

    // Bytes held by all trees and their nodes.
    static int64_t mem_used;

private:
    void nextStamp();
    // Tests the strings kept at node n with count; true when n is a leaf.
    template <class Test> bool testNode(HtNode* n, Test count) {
        if (n->endHere.nelems > 0) {
            ntests += n->endHere.nelems;
            for (long i = 0; i < n->endHere.nelems; ++i) {
                count(n->endHere.get(i));
            }
        }
        if (n->isLeaf) {
            ntests += n->nstrings;
            for (long i = 0; i < n->nstrings; ++i) {
                count(n->strings[i]);
            }
            return true;
        }
        return false;
    }
    void incr_sub(Transaction& t, HtNode* n, long depth, unsigned char perCustomer);
    void incr_sub(Customer& c, HtNode* n, long depth, long maxGap, long window);
    template <class ItemAt, class InList, class InEnd>
    String* lookup(long n, ItemAt itemAt, InList inList, InEnd inEnd) const;
};

#endif
