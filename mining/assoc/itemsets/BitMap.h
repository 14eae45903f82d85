// BitMap: a fixed-size set of item numbers. Bit i lies in byte i / 8 at
// position i % 8 counted from the least significant bit.
#ifndef ZYR_MINING_ASSOC_BITMAP_H
#define ZYR_MINING_ASSOC_BITMAP_H

#include <cstdint>
#include <vector>

class BitMap {
public:
    // n bits, all clear, in n / 8 + 1 bytes.
    explicit BitMap(int32_t n);

    void set(int32_t i) { bits[static_cast<std::size_t>(i) / 8] |= uint8_t(1u << (i % 8)); }
    void clear(int32_t i) { bits[static_cast<std::size_t>(i) / 8] &= uint8_t(~(1u << (i % 8))); }
    // A bit outside 0..nbits-1 is not set.
    bool isSet(int32_t i) const {
        return i >= 0 && i < nbits && (bits[static_cast<std::size_t>(i) / 8] >> (i % 8)) & 1u;
    }
    // Number of set bits among the first nbits.
    int32_t members() const;

    std::vector<uint8_t> bits;
    int32_t nbits;
};

#endif
