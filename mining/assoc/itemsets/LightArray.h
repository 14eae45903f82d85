// LightArray: the small list of itemsets embedded in every hash-tree node
// (the itemsets that end at the node). One itemset costs no array; from two
// on the array grows and shrinks two slots at a time.
#ifndef ZYR_MINING_ASSOC_LIGHTARRAY_H
#define ZYR_MINING_ASSOC_LIGHTARRAY_H

#include <cstdint>

class String;

class LightArray {
public:
    LightArray() = default;
    // Destroys the itemsets it holds.
    ~LightArray();
    LightArray(const LightArray&) = delete;
    LightArray& operator=(const LightArray&) = delete;

    void add(String* s);
    // Removes the itemset at position i without destroying it.
    void rm_pos(long i);
    // Empties the list without destroying the itemsets.
    void reset();
    // Bytes charged for the current number of itemsets.
    int64_t mem_str() const;

    String* get(long i) const { return nelems == 1 ? one : many[i]; }

    long nelems = 0;

    // Bytes held by the arrays of all lists.
    static int64_t mem_used;

private:
    static int64_t bytesFor(long cap);
    static long capacityFor(long n) { return n + (n & 1); }

    String* one = nullptr;
    String** many = nullptr;
};

#endif
