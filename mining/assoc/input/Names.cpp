// Item names by number.
#include "mining/assoc/input/Names.h"

// Keeps one optional name per item number, with a second optional text that stands in for the name
// in look-ups. Each table tracks its own share of the static byte count, so the destructor can
// give back exactly that.
int64_t Names::mem_used = 0;

// count is declared before the vectors, so they are sized from the clamped value: -3 gives count 0
// and one entry.
Names::Names(int32_t count_)
    : count(count_ < 0 ? 0 : count_), names(static_cast<std::size_t>(count) + 1),
      plain(static_cast<std::size_t>(count) + 1) {
    charged_ = static_cast<int64_t>(sizeof(char*)) * (count + 1);
    mem_used += charged_;
}

Names::~Names() {
    mem_used -= charged_;
}

const std::string* Names::get(int32_t n) const {
    if (n < 0 || n > count || !names[static_cast<std::size_t>(n)]) {
        return nullptr;
    }
    return &*names[static_cast<std::size_t>(n)];
}

int32_t Names::lookup(const std::string& text) const {
    for (int32_t n = 0; n <= count; ++n) {
        const auto& p = plain[static_cast<std::size_t>(n)];
        const auto& name = names[static_cast<std::size_t>(n)];
        if (p ? *p == text : (name && *name == text)) {
            return n;
        }
    }
    return -1;
}

void Names::set(int32_t n, const std::string& name, const std::optional<std::string>& plainName) {
    auto& slot = names[static_cast<std::size_t>(n)];
    // The old name's bytes must come off before the assignment below overwrites its size.
    if (slot) {
        charged_ -= static_cast<int64_t>(slot->size()) + 1;
        mem_used -= static_cast<int64_t>(slot->size()) + 1;
    }
    slot = name;
    plain[static_cast<std::size_t>(n)] = plainName;
    charged_ += static_cast<int64_t>(name.size()) + 1;
    mem_used += static_cast<int64_t>(name.size()) + 1;
}
