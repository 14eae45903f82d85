// The program's generator behind RandSeed and the seed derivation.
#include "mining/parallel/RandSeed.h"

#include <climits>
#include <memory>

namespace zyr {

namespace {

UniformDist startGenerator(-1, 0);
std::unique_ptr<UniformDist> installed;

} // namespace

UniformDist* RandSeed::ran1 = &startGenerator;

void RandSeed::set_seed(long s) {
    // A seed beyond 32 bits keeps its sign: it still selects a sequence of
    // its own (negative) or the sequence of seed 1 (positive).
    std::int32_t state = s > INT32_MAX   ? INT32_MAX
                         : s < INT32_MIN ? INT32_MIN
                                         : static_cast<std::int32_t>(s);
    installed = std::make_unique<UniformDist>(state, 0);
    ran1 = installed.get();
}

std::int32_t RandSeed::new_seed() {
    float u1 = static_cast<float>(ran1->ran1());
    float u2 = static_cast<float>(ran1->ran1());
    float product = (u2 * u1) * -2147483648.0f;
    return static_cast<std::int32_t>(product);
}

} // namespace zyr
