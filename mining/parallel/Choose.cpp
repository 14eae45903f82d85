// The draw of Choose: one random key per position, the positions ordered by
// key (stable insertion sort), then the first k ordered by position.
#include "mining/parallel/Choose.h"

#include "mining/parallel/RandSeed.h"
#include "mining/parallel/UniformDist.h"

namespace zyr {

// Limits k to 0 .. n, so n = 5 and k = 9 choose all five positions.
Choose::Choose(long n, long k) : k_(0) {
    if (n < 0) {
        n = 0;
    }
    k_ = k < 0 ? 0 : k > n ? n : k;
    UniformDist generator(RandSeed::new_seed(), 0);
    positions_.resize(static_cast<std::size_t>(n));
    keys_.resize(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        positions_[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(i);
        keys_[static_cast<std::size_t>(i)] = static_cast<float>(generator.ran1());
    }
    for (std::size_t i = 1; i < positions_.size(); ++i) {
        float key = keys_[i];
        std::int32_t pos = positions_[i];
        std::size_t j = i;
        // The strict comparison leaves equal keys in position order. The sort is quadratic in n.
        while (j > 0 && keys_[j - 1] > key) {
            keys_[j] = keys_[j - 1];
            positions_[j] = positions_[j - 1];
            --j;
        }
        keys_[j] = key;
        positions_[j] = pos;
    }
    // Keys 0.4, 0.9, 0.2, 0.7 order the positions as 2, 0, 3, 1; with k = 2 the first two are then
    // sorted, giving 0, 2, 3, 1. The keys move along so that both vectors still match entry by
    // entry.
    for (long i = 1; i < k_; ++i) {
        std::int32_t pos = positions_[static_cast<std::size_t>(i)];
        float key = keys_[static_cast<std::size_t>(i)];
        long j = i;
        while (j > 0 && positions_[static_cast<std::size_t>(j - 1)] > pos) {
            positions_[static_cast<std::size_t>(j)] = positions_[static_cast<std::size_t>(j - 1)];
            keys_[static_cast<std::size_t>(j)] = keys_[static_cast<std::size_t>(j - 1)];
            --j;
        }
        positions_[static_cast<std::size_t>(j)] = pos;
        keys_[static_cast<std::size_t>(j)] = key;
    }
}

} // namespace zyr
