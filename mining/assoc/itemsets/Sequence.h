// Sequence: a sequential pattern, an ordered list of itemsets kept as one
// flat item array with a flag per position that marks where each itemset
// begins. The base of the statistics-carrying XSequence and of Customer.
#ifndef ZYR_MINING_ASSOC_SEQUENCE_H
#define ZYR_MINING_ASSOC_SEQUENCE_H

#include "mining/assoc/itemsets/String.h"

class HashTree;

class Sequence : public String {
public:
    Sequence(int32_t cap, Count support);
    Sequence(int32_t n, const ItemNo* items, int32_t nsets, const int32_t* setSizes, Count support);
    Sequence(int32_t n, const ItemNo* items, const unsigned char* flags, Count support);
    Sequence(const Sequence& other);
    // item followed by s; flag 0 puts s's first item into item's itemset.
    Sequence(ItemNo item, const Sequence& s, unsigned char flag);
    // s followed by item; flag 0 puts item into s's last itemset.
    Sequence(const Sequence& s, ItemNo item, unsigned char flag);
    ~Sequence() override;

    void expand(int32_t newcap) override;
    // Sorts each itemset ascending; keeps the flags and any repeats.
    void cleanup() override;
    // s is a subsequence of this one, times ignored (itemsets sorted).
    bool contains(const BaseString* s) const override;
    bool operator==(const BaseString& s) const override;

    int32_t num_itemsets() const;
    // Support fraction if the itemsets occurred independently; every itemset
    // must be in singles as a one-itemset sequence.
    double expectedSeqSupport(HashTree* singles) const;

    std::unique_ptr<unsigned char[]> itemsetStart;
    int32_t flagCapacity = 0;

protected:
    // Grows the flag array to newcap (new flags 0).
    void expandFlags(int32_t newcap);
};

int seq_cmp(const Sequence* a, const Sequence* b);
int seq_2_cmp(const Sequence* a, const Sequence* b);
int seq_dispcmp_pval(const Sequence* a, const Sequence* b);

#endif
