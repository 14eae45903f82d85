// BaseString: an array of item numbers, the root of every itemset,
// candidate, transaction, rule and sequential pattern of the program. The
// items are ascending wherever an operation relies on it.
#ifndef ZYR_MINING_ASSOC_BASESTRING_H
#define ZYR_MINING_ASSOC_BASESTRING_H

#include "mining/assoc/AssocUtil.h"

#include <memory>

class BitMap;
class Names;

class BaseString {
public:
    // Room for cap items; a capacity below 1 allocates no array.
    explicit BaseString(int32_t cap);
    BaseString(const BaseString& other);
    BaseString& operator=(const BaseString&) = delete;
    virtual ~BaseString();

    // Reallocates to newcap slots, keeping the first min(newcap, capacity)
    // and filling new slots with -1; count is not changed.
    virtual void expand(int32_t newcap);
    // Writes the items as item references and a line end (listings hold
    // richer entry classes with layouts of their own).
    virtual void display(Names* names, unsigned char flag);
    // Sorts ascending and removes repeats.
    virtual void cleanup();
    // True when every item of s occurs here (both ascending).
    virtual bool contains(const BaseString* s) const;
    // Same count and the same items in the same positions.
    virtual bool operator==(const BaseString& s) const;

    // Sorts positions l..r ascending (median-of-three quicksort, insertion
    // sort below 11 positions; not stable).
    void qsort(int32_t l, int32_t r);
    // Keeps the first of every run of equal adjacent items.
    void rm_dupl();
    // This array is exactly s followed by item.
    bool equalsToWithTail(const BaseString* s, ItemNo item) const;
    // This array is exactly item followed by s.
    bool equalsToWithHead(ItemNo item, const BaseString* s) const;
    // At least one item's bit is set in b.
    bool selected(const BitMap& b) const;

    // Appends an item, doubling the capacity when full.
    void append(ItemNo item) {
        if (count >= capacity) {
            expand(capacity < 1 ? 1 : 2 * capacity);
        }
        items[static_cast<std::size_t>(count++)] = item;
    }
    ItemNo last() const { return items[static_cast<std::size_t>(count - 1)]; }

    int32_t count = 0;
    std::unique_ptr<ItemNo[]> items;
    int32_t capacity = 0;

    // Bytes held by all itemsets (their arrays and objects).
    static int64_t mem_used;
};

#endif
