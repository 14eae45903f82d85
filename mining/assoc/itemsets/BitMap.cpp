// Item sets as bit maps.
#include "mining/assoc/itemsets/BitMap.h"

BitMap::BitMap(int32_t n) : bits(static_cast<std::size_t>(n < 0 ? 0 : n) / 8 + 1, 0), nbits(n) {}

// Counting through isSet leaves out the spare bits of the last byte.
int32_t BitMap::members() const {
    int32_t n = 0;
    for (int32_t i = 0; i < nbits; ++i) {
        n += isSet(i) ? 1 : 0;
    }
    return n;
}
