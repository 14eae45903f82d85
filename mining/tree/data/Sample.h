// Sample: a uniform random sample of bounded size from a stream of values
// read once (reservoir sampling). The parallel growth keeps one per
// continuous attribute to choose the value ranges of the tasks. Its storage
// is not counted in the memory budget.
#ifndef ZYR_MINING_TREE_SAMPLE_H
#define ZYR_MINING_TREE_SAMPLE_H

#include "mining/parallel/RandSeed.h"
#include "mining/parallel/UniformDist.h"

#include <cstdint>
#include <memory>
#include <ostream>

namespace zyr::tree {

template <class T> class Sample {
public:
    // The generator starts from a seed drawn from the program's generator.
    explicit Sample(int n)
        : values_(n > 0 ? std::make_unique<T[]>(static_cast<std::size_t>(n)) : nullptr),
          capacity_(n > 0 ? n : 0), seen_(0), generator_(RandSeed::new_seed(), 0) {}

    void consider(T v) {
        std::int64_t s = seen_;
        if (s < capacity_) {
            values_[static_cast<std::size_t>(s)] = v;
        } else {
            double r = generator_.ran1();
            auto j = static_cast<std::int64_t>(r * static_cast<double>(s));
            if (j < capacity_) {
                values_[static_cast<std::size_t>(j)] = v;
            }
        }
        seen_ = s + 1;
    }

    // Copies the values held, in slot order; their number.
    int dump(T* out) const {
        int n = static_cast<int>(seen_ < capacity_ ? seen_ : capacity_);
        for (int i = 0; i < n; ++i) {
            out[i] = values_[static_cast<std::size_t>(i)];
        }
        return n;
    }

    // Hands the storage to the caller and leaves the sample empty.
    T* steal() {
        capacity_ = 0;
        seen_ = 0;
        return values_.release();
    }

    void display(std::ostream& out) const {
        out << "Sample[nsamples:" << capacity_ << ", nseen:" << seen_ << "]" << '\n';
    }

    int capacity() const { return capacity_; }
    std::int64_t seen() const { return seen_; }

private:
    std::unique_ptr<T[]> values_;
    int capacity_;
    // Values offered so far; 64-bit, as a stream of records may pass 2^31.
    std::int64_t seen_;
    UniformDist generator_;
};

} // namespace zyr::tree

#endif
