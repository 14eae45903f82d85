// Item numbering by text.
#include "mining/assoc/input/ItemHash.h"

// Numbers texts by hashing them into parallel arrays of keys and values, where a nonzero value
// alone marks a slot as used. Inserting and looking up share one probe, which returns either the
// slot of the text or the empty slot where it belongs. Growth moves the entries to new slots but
// keeps their numbers. The static byte count is shared by all tables: each table adds its slots
// and texts as it fills and takes the same amounts off when destroyed.
int64_t ItemHash::mem_used = 0;

namespace {
constexpr int64_t kSlotBytes = static_cast<int64_t>(sizeof(char*) + sizeof(int32_t));
}

ItemHash::ItemHash(int32_t size_, double max_load_)
    : size(size_), max_load(max_load_), keys(static_cast<std::size_t>(size_)),
      values(static_cast<std::size_t>(size_), 0) {
    mem_used += kSlotBytes * size;
}

// Mirrors the charges of the constructor, convert and grow: size + 5 for each stored text and
// kSlotBytes for each slot.
ItemHash::~ItemHash() {
    for (int32_t i = 0; i < size; ++i) {
        if (values[static_cast<std::size_t>(i)] != 0) {
            mem_used -= static_cast<int64_t>(keys[static_cast<std::size_t>(i)].size()) + 5;
        }
    }
    mem_used -= kSlotBytes * size;
}

uint32_t ItemHash::hash(const std::string& text) {
    uint32_t h = 0;
    uint32_t power = 1;
    for (char c : text) {
        // The cast through signed char gives the same hash whether plain char is signed or not.
        // "ab" gives 97 + 98 * 13 = 1371.
        h += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c))) * power;
        power *= 13u;
    }
    return h;
}

int32_t ItemHash::probe(const std::string& text) const {
    // The mask replaces a modulo and needs a power-of-two size: with 16 slots, hash 1371 & 15
    // starts at slot 11.
    uint32_t mask = static_cast<uint32_t>(size) - 1;
    uint32_t slot = hash(text) & mask;
    // For a text not in the table only an empty slot ends this loop, so the table must never be
    // full.
    while (values[slot] != 0 && keys[slot] != text) {
        slot = (slot + 1) & mask;
    }
    return static_cast<int32_t>(slot);
}

void ItemHash::grow() {
    int32_t oldSize = size;
    std::vector<std::string> oldKeys;
    std::vector<int32_t> oldValues;
    oldKeys.swap(keys);
    oldValues.swap(values);
    size = oldSize * 2;
    keys.assign(static_cast<std::size_t>(size), std::string());
    values.assign(static_cast<std::size_t>(size), 0);
    uint32_t mask = static_cast<uint32_t>(size) - 1;
    for (int32_t i = 0; i < oldSize; ++i) {
        if (oldValues[static_cast<std::size_t>(i)] == 0) {
            continue;
        }
        uint32_t slot = hash(oldKeys[static_cast<std::size_t>(i)]) & mask;
        // The old keys are all different, so the first empty slot will do and no texts are
        // compared.
        while (values[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        keys[slot].swap(oldKeys[static_cast<std::size_t>(i)]);
        values[slot] = oldValues[static_cast<std::size_t>(i)];
    }
    // The slot count went from oldSize to twice that, so only oldSize slots are new to the count.
    mem_used += kSlotBytes * oldSize;
}

int32_t ItemHash::convert(const std::string& text) {
    // Tested before probing, because growth would make a slot found earlier useless. With 16 slots
    // and limit 0.6, 9 items (0.5625) stay and 10 (0.625) grow.
    if (static_cast<double>(nitems) / static_cast<double>(size) > max_load) {
        grow();
    }
    int32_t slot = probe(text);
    if (values[static_cast<std::size_t>(slot)] != 0) {
        return values[static_cast<std::size_t>(slot)];
    }
    keys[static_cast<std::size_t>(slot)] = text;
    mem_used += static_cast<int64_t>(text.size()) + 5;
    ++nitems;
    values[static_cast<std::size_t>(slot)] = nitems;
    return nitems;
}

int32_t ItemHash::lookup(const std::string& text) const {
    int32_t slot = probe(text);
    int32_t n = values[static_cast<std::size_t>(slot)];
    return n != 0 ? n : -1;
}

std::vector<std::string> ItemHash::gen_map() const {
    std::vector<std::string> map(static_cast<std::size_t>(nitems) + 1);
    for (int32_t i = 0; i < size; ++i) {
        int32_t n = values[static_cast<std::size_t>(i)];
        if (n != 0) {
            map[static_cast<std::size_t>(n)] = keys[static_cast<std::size_t>(i)];
        }
    }
    return map;
}

// The pointer belongs to the table and does not outlast a growth. A stored empty text gives a
// pointer to "", not null.
const char* ItemHash::slotKey(int32_t slot) const {
    return values[static_cast<std::size_t>(slot)] != 0
               ? keys[static_cast<std::size_t>(slot)].c_str()
               : nullptr;
}
