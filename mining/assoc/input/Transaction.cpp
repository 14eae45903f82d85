// Transactions and their item index.
#include "mining/assoc/input/Transaction.h"

namespace {
// Only what Transaction adds to its String part.
constexpr int64_t kTransactionBytes = static_cast<int64_t>(sizeof(Transaction) - sizeof(String));
}

Transaction::Transaction(int32_t cap) : String(cap, 0) {
    mem_used += kTransactionBytes;
}

Transaction::~Transaction() {
    mem_used -= kTransactionBytes + indexSize;
}

// The flags answer for the items present at set_index. A repeated item in s is met by one flag
// here, whereas the ordered scan needs an occurrence for each.
bool Transaction::contains(const BaseString* s) const {
    if (!indexed) {
        return BaseString::contains(s);
    }
    for (int32_t i = s->count - 1; i >= 0; --i) {
        ItemNo x = s->items[static_cast<std::size_t>(i)];
        if (x < 0 || x >= indexSize || !index[static_cast<std::size_t>(x)]) {
            return false;
        }
    }
    return true;
}

// Grows only: a smaller n changes nothing, flags already set stay, and each new flag counts as one
// byte.
void Transaction::build_index(int32_t n) {
    if (indexSize >= n) {
        return;
    }
    index.resize(static_cast<std::size_t>(n), 0);
    mem_used += n - indexSize;
    indexSize = n;
}

void Transaction::set_index() {
    for (int32_t i = 0; i < count; ++i) {
        ItemNo x = items[static_cast<std::size_t>(i)];
        if (x >= 0 && x < indexSize) {
            index[static_cast<std::size_t>(x)] = 1;
        }
    }
    indexed = 1;
}

// Clears by the current items, not the whole index, so it must run before the items change or old
// flags would remain set.
void Transaction::reset_index() {
    for (int32_t i = 0; i < count; ++i) {
        ItemNo x = items[static_cast<std::size_t>(i)];
        if (x >= 0 && x < indexSize) {
            index[static_cast<std::size_t>(x)] = 0;
        }
    }
    indexed = 0;
}
