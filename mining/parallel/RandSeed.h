// RandSeed: the program's own generator and the seeds it hands out for
// further generators, so that every generator of a run follows from the one
// seed the run starts with.
#ifndef ZYR_MINING_PARALLEL_RANDSEED_H
#define ZYR_MINING_PARALLEL_RANDSEED_H

#include "mining/parallel/UniformDist.h"

#include <cstdint>

namespace zyr {

class RandSeed {
public:
    RandSeed() = delete;

    // The program's generator; at start one with state -1 and no output.
    static UniformDist* ran1;

    // Replaces the program's generator by a new one with state s and no
    // output.
    static void set_seed(long s);
    // A seed for another generator, drawn from the program's generator: in
    // (-2^31, 0].
    static std::int32_t new_seed();
};

} // namespace zyr

#endif
