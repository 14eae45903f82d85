// Item arrays: sorting, repeats, containment and comparison.
#include "mining/assoc/itemsets/BaseString.h"

#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/String.h"

#include <algorithm>
#include <ostream>
#include <utility>

int64_t BaseString::mem_used = 0;

BaseString::BaseString(int32_t cap) : capacity(cap < 1 ? 0 : cap) {
    if (capacity > 0) {
        items = std::make_unique<ItemNo[]>(static_cast<std::size_t>(capacity));
    }
    mem_used += static_cast<int64_t>(sizeof(ItemNo)) * capacity;
}

// Only the first count items are copied; the slots after them start as zero, though the full
// capacity is kept.
BaseString::BaseString(const BaseString& other) : count(other.count), capacity(other.capacity) {
    if (capacity > 0) {
        items = std::make_unique<ItemNo[]>(static_cast<std::size_t>(capacity));
        std::copy(other.items.get(), other.items.get() + count, items.get());
    }
    mem_used += static_cast<int64_t>(sizeof(ItemNo)) * capacity;
}

BaseString::~BaseString() {
    mem_used -= static_cast<int64_t>(sizeof(ItemNo)) * capacity;
}

// Shrinking below count leaves count as it was, so such a caller has to lower it too.
void BaseString::expand(int32_t newcap) {
    if (newcap < 0) {
        newcap = 0;
    }
    std::unique_ptr<ItemNo[]> fresh;
    if (newcap > 0) {
        fresh = std::make_unique<ItemNo[]>(static_cast<std::size_t>(newcap));
        int32_t keep = std::min(newcap, capacity);
        std::copy(items.get(), items.get() + keep, fresh.get());
        std::fill(fresh.get() + keep, fresh.get() + newcap, -1);
    }
    items = std::move(fresh);
    // The difference is negative when shrinking, which keeps the total in step with the
    // destructor.
    mem_used += static_cast<int64_t>(sizeof(ItemNo)) * (newcap - capacity);
    capacity = newcap;
}

void BaseString::display(Names* names, unsigned char) {
    for (int32_t i = 0; i < count; ++i) {
        String::writeItem(*output_stream, items[static_cast<std::size_t>(i)], names);
        *output_stream << " ";
    }
    *output_stream << "\n";
    checkOutputStream();
}

void BaseString::cleanup() {
    // Sorting comes first because rm_dupl compares neighbours only. An empty array gives the range
    // 0..-1, which qsort leaves alone.
    qsort(0, count - 1);
    rm_dupl();
}

void BaseString::qsort(int32_t l, int32_t r) {
    ItemNo* a = items.get();
    while (r - l >= 10) {
        int32_t mid = l + (r - l) / 2;
        if (a[l] > a[mid]) {
            std::swap(a[l], a[mid]);
        }
        if (a[l] > a[r]) {
            std::swap(a[l], a[r]);
        }
        if (a[mid] > a[r]) {
            std::swap(a[mid], a[r]);
        }
        // The three swaps leave a[l] no larger and a[r] no smaller than the pivot. With the pivot
        // parked at r - 1, both scans below are bound to stop inside the range and need no index
        // test.
        std::swap(a[mid], a[r - 1]);
        ItemNo p = a[r - 1];
        int32_t i = l;
        int32_t j = r - 1;
        for (;;) {
            while (a[++i] < p) {
            }
            while (a[--j] > p) {
            }
            // Both scans also stop on items equal to the pivot, so long stretches of repeats still
            // split near the middle.
            if (i >= j) {
                break;
            }
            std::swap(a[i], a[j]);
        }
        // Puts the pivot in its final place, i, so neither part includes it.
        std::swap(a[i], a[r - 1]);
        // Recurse into the smaller part so that the depth stays logarithmic.
        if (i - l < r - i) {
            qsort(l, i - 1);
            l = i + 1;
        } else {
            qsort(i + 1, r);
            r = i - 1;
        }
    }
    // Sorts what is left once the range is short; an empty or single-item range passes straight
    // through.
    for (int32_t k = l + 1; k <= r; ++k) {
        ItemNo v = a[k];
        int32_t j = k - 1;
        while (j >= l && a[j] > v) {
            a[j + 1] = a[j];
            --j;
        }
        a[j + 1] = v;
    }
}

// Compacts in place: 3 3 5 5 7 becomes 3 5 7 with count 3, and the slots after that keep stale
// items.
void BaseString::rm_dupl() {
    if (count <= 1) {
        return;
    }
    int32_t kept = 1;
    for (int32_t i = 1; i < count; ++i) {
        if (items[static_cast<std::size_t>(i)] != items[static_cast<std::size_t>(kept - 1)]) {
            items[static_cast<std::size_t>(kept++)] = items[static_cast<std::size_t>(i)];
        }
    }
    count = kept;
}

// One forward pass over both arrays, as pos never moves back: 2 5 is found in 1 2 5 9, but 5 2 is
// not. An empty s is contained in everything.
bool BaseString::contains(const BaseString* s) const {
    int32_t pos = 0;
    for (int32_t i = 0; i < s->count; ++i) {
        ItemNo want = s->items[static_cast<std::size_t>(i)];
        while (pos < count && items[static_cast<std::size_t>(pos)] != want) {
            ++pos;
        }
        if (pos >= count) {
            return false;
        }
        // Moves past the match, so an item repeated in s needs a second occurrence here.
        ++pos;
    }
    return true;
}

bool BaseString::operator==(const BaseString& s) const {
    return count == s.count && std::equal(items.get(), items.get() + count, s.items.get());
}

bool BaseString::equalsToWithTail(const BaseString* s, ItemNo item) const {
    // The count test comes first and guarantees that position s->count exists.
    return count == s->count + 1 &&
           std::equal(s->items.get(), s->items.get() + s->count, items.get()) &&
           items[static_cast<std::size_t>(s->count)] == item;
}

bool BaseString::equalsToWithHead(ItemNo item, const BaseString* s) const {
    return count == s->count + 1 && items[0] == item &&
           std::equal(s->items.get(), s->items.get() + s->count, items.get() + 1);
}

// Items outside the map count as not set, and an empty array gives false.
bool BaseString::selected(const BitMap& b) const {
    for (int32_t i = 0; i < count; ++i) {
        if (b.isSet(items[static_cast<std::size_t>(i)])) {
            return true;
        }
    }
    return false;
}
