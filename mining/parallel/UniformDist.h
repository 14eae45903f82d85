// UniformDist: a uniform generator on (0, 1) for the tree and the
// similar-sequences programs. It is the minimal-standard multiplicative
// congruential generator (multiplier 16807, modulus 2^31 - 1) computed by
// Schrage's factorisation, with a 32-entry shuffle table in front of it.
// A run that starts from the same seed draws the same numbers on every
// platform, which the stored samples of a run rely on.
#ifndef ZYR_MINING_PARALLEL_UNIFORMDIST_H
#define ZYR_MINING_PARALLEL_UNIFORMDIST_H

#include <cstdint>

namespace zyr {

class UniformDist {
public:
    // A state of 0 or below, or a last output of 0, makes the next draw
    // start the generator afresh from the state's magnitude (at least 1).
    constexpr explicit UniformDist(std::int32_t state = -1, std::int32_t last = 0)
        : state_(state), last_(last), table_{} {}

    // The next number, in (0, 1); never above 0.9999998807907104.
    double ran1();

    std::int32_t state() const { return state_; }
    std::int32_t last() const { return last_; }

    static constexpr std::int32_t kModulus = 2147483647;

private:
    std::int32_t state_;
    std::int32_t last_;
    std::int32_t table_[32];
};

} // namespace zyr

#endif
