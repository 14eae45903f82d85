// Customer histories: assembling them from transactions and the choice of
// the timed containment test.
#include "mining/assoc/input/Customer.h"

#include "mining/assoc/input/Transaction.h"

#include <algorithm>

namespace {

constexpr int64_t kCustomerBytes = 24;

} // namespace

Customer::Customer(int32_t n) : Sequence(n, 0), timesCapacity(n < 1 ? 0 : n) {
    if (timesCapacity > 0) {
        times = std::make_unique<int32_t[]>(static_cast<std::size_t>(timesCapacity));
    }
    // The destructor takes back the same sum from the capacity at that time, which balances
    // because expand charges each change of capacity.
    mem_used += 4 * static_cast<int64_t>(timesCapacity) + kCustomerBytes;
}

Customer::~Customer() {
    mem_used -= 4 * static_cast<int64_t>(timesCapacity) + kCustomerBytes;
}

// Entries beyond the copied part get time -1; a smaller newcap cuts the tail off, and 0 or less
// leaves no array.
void Customer::expand(int32_t newcap) {
    if (newcap < 0) {
        newcap = 0;
    }
    std::unique_ptr<int32_t[]> fresh;
    if (newcap > 0) {
        fresh = std::make_unique<int32_t[]>(static_cast<std::size_t>(newcap));
        int32_t keep = std::min(newcap, timesCapacity);
        std::copy(times.get(), times.get() + keep, fresh.get());
        std::fill(fresh.get() + keep, fresh.get() + newcap, -1);
    }
    times = std::move(fresh);
    // The difference must be charged before timesCapacity is overwritten: growing from 4 to 9 adds
    // 20 bytes.
    mem_used += 4 * static_cast<int64_t>(newcap - timesCapacity);
    timesCapacity = newcap;
    // The base gets the same capacity, since add_trans writes items, itemsetStart and times at one
    // shared position after checking timesCapacity alone.
    Sequence::expand(newcap);
}

void Customer::add_trans(const Transaction* t) {
    if (count + t->count > timesCapacity) {
        // Adding t->count to the doubled capacity makes the items fit even from capacity 0; a full
        // customer of 4 that gets one more item grows to 9.
        expand(t->count + 2 * timesCapacity);
    }
    for (int32_t i = 0; i < t->count; ++i) {
        auto u = static_cast<std::size_t>(count);
        items[u] = t->items[static_cast<std::size_t>(i)];
        itemsetStart[u] = i == 0 ? 1 : 0;
        times[u] = t->time;
        ++count;
    }
}

void Customer::build_index(int32_t nitems) {
    index = std::make_unique<CustIndex>(nitems);
}

void Customer::set_constraints(int32_t minGap_, int32_t maxGap_, int32_t slide_) {
    minGap = minGap_;
    maxGap = maxGap_;
    slide = slide_;
}

bool Customer::contains(const BaseString* sb) const {
    if (!index) {
        return Sequence::contains(sb);
    }
    const auto* s = dynamic_cast<const Sequence*>(sb);
    if (s == nullptr) {
        return false;
    }
    // An empty pattern occurs in any history, so it is answered before the index is asked.
    if (s->count == 0) {
        return true;
    }
    // A maxGap of 0 means no upper limit, not a limit of zero.
    if (maxGap == 0) {
        return slide == 0 ? index->contains(s, minGap) : index->fuzzy_contains(s, minGap, slide);
    }
    return slide == 0 ? index->max_contains(s, minGap, maxGap)
                      : index->fuzzy_contains(s, minGap, maxGap, slide);
}
