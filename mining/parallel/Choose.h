// Choose: k distinct positions of 0 .. n - 1 drawn at random, in ascending
// order, from a generator seeded by the program's generator (RandSeed).
#ifndef ZYR_MINING_PARALLEL_CHOOSE_H
#define ZYR_MINING_PARALLEL_CHOOSE_H

#include <cstdint>
#include <vector>

namespace zyr {

class Choose {
public:
    // k above n is taken as n, negative values as 0.
    Choose(long n, long k);

    // The first k entries are the chosen positions, ascending; the rest are
    // the other positions in the order of their random keys.
    const std::vector<std::int32_t>& positions() const { return positions_; }
    long chosen() const { return k_; }

private:
    std::vector<std::int32_t> positions_;
    std::vector<float> keys_;
    long k_;
};

} // namespace zyr

#endif
