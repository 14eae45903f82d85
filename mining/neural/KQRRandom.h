// KQRRandom: the random generator of the networks' initial weights, the
// portable linear congruential sample of the C standard. Being our own, the
// same seed gives the same numbers in every build and on every platform,
// and the C library's global generator is left alone.
#ifndef ZYR_MINING_NEURAL_KQRRANDOM_H
#define ZYR_MINING_NEURAL_KQRRANDOM_H

#include <cstdint>

class KQRRandom {
public:
    explicit KQRRandom(unsigned int seed = 1) : ivNext(seed) {}
    void seed(unsigned int seed) { ivNext = seed; }
    // 0 to 32767.
    int next() {
        ivNext = ivNext * 1103515245u + 12345u;
        return static_cast<int>((ivNext / 65536u) % 32768u);
    }

private:
    std::uint32_t ivNext;
};

#endif
