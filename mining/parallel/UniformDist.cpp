// The draw of UniformDist: Schrage steps that never overflow 32 bits, the
// warm-up that fills the shuffle table, and the shuffled output.
#include "mining/parallel/UniformDist.h"

namespace zyr {

namespace {

constexpr std::int32_t kMultiplier = 16807;
constexpr std::int32_t kQuotient = 127773;
constexpr std::int32_t kRemainder = 2836;
constexpr std::int32_t kTableDivisor = 67108864;
constexpr double kScale = 1.0 / 2147483647.0;
constexpr double kUpper = 1.0 - 1.2e-7;
constexpr double kAtUpper = 0.9999998807907104;

std::int32_t schrage(std::int32_t x) {
    std::int32_t q = x / kQuotient;
    x = kMultiplier * (x - q * kQuotient) - kRemainder * q;
    if (x < 0) {
        x += UniformDist::kModulus;
    }
    return x;
}

} // namespace

double UniformDist::ran1() {
    if (state_ <= 0 || last_ == 0) {
        // The magnitude is taken in 64 bits: the most negative state has no
        // 32-bit negation. A magnitude at or above the modulus would be a
        // fixed point of the step, so it is reduced first.
        std::int64_t magnitude = -static_cast<std::int64_t>(state_);
        if (magnitude < 1) {
            magnitude = 1;
        }
        magnitude %= kModulus;
        state_ = magnitude == 0 ? 1 : static_cast<std::int32_t>(magnitude);
        for (int j = 39; j >= 0; --j) {
            state_ = schrage(state_);
            if (j < 32) {
                table_[j] = state_;
            }
        }
        last_ = table_[0];
    }
    state_ = schrage(state_);
    int j = static_cast<int>(last_ / kTableDivisor);
    last_ = table_[j];
    table_[j] = state_;
    float t = static_cast<float>(static_cast<double>(last_) * kScale);
    if (static_cast<double>(t) > kUpper) {
        return kAtUpper;
    }
    return t;
}

} // namespace zyr
