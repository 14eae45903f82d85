// ItemHash: turns item texts into dense item numbers 1, 2, 3, ... in order of
// first appearance, and back. Open addressing with linear probing over a
// power-of-two slot count; the table doubles when its load passes the limit.
// Numbers are never given twice and never taken back.
#ifndef ZYR_MINING_ASSOC_ITEMHASH_H
#define ZYR_MINING_ASSOC_ITEMHASH_H

#include "mining/assoc/AssocUtil.h"

#include <string>
#include <vector>

class ItemHash {
public:
    // An empty table of size slots (a power of two) and the load limit.
    ItemHash(int32_t size, double max_load);
    ~ItemHash();
    ItemHash(const ItemHash&) = delete;
    ItemHash& operator=(const ItemHash&) = delete;

    // The number of text; a new text gets nitems + 1. The only operation
    // that inserts or grows.
    int32_t convert(const std::string& text);
    // The number of text, or -1.
    int32_t lookup(const std::string& text) const;
    // Texts indexed by number: nitems + 1 entries, entry 0 empty.
    std::vector<std::string> gen_map() const;

    // Hash of a text: sum of its bytes, taken as signed 8-bit values, times
    // 13^i, in 32-bit arithmetic with wrap-around.
    static uint32_t hash(const std::string& text);

    int32_t nitems = 0;
    int32_t size;
    double max_load;

    // The text of a slot, or null for an empty slot; its number (0 when empty).
    const char* slotKey(int32_t slot) const;
    int32_t slotValue(int32_t slot) const { return values[static_cast<std::size_t>(slot)]; }

    // Bytes held by all tables.
    static int64_t mem_used;

private:
    // Slot that holds text, or the empty slot that ends its probe.
    int32_t probe(const std::string& text) const;
    void grow();

    std::vector<std::string> keys;
    // 0 marks an empty slot; numbers start at 1.
    std::vector<int32_t> values;
};

#endif
