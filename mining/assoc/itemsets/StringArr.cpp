// Itemset arrays: growth, holes, compaction, sorting and listings.
#include "mining/assoc/itemsets/StringArr.h"

#include "mining/assoc/itemsets/XString.h"

#include <iostream>

// Holds an array of owned itemsets in which removed entries leave null holes until compact closes
// them. The count in holes has to match the null slots below last, since compact shortens the
// array by that number. Listings compact first, then print a count, a heading supplied by the
// first entry, and the entries themselves. mem_used is shared by all arrays and covers slots, not
// the itemsets.
int64_t StringArr::mem_used = 0;

namespace {
constexpr int64_t kSlotBytes = static_cast<int64_t>(sizeof(String*));
constexpr int64_t kArrayBytes = 16;
} // namespace

// At least one slot is always allocated, because add grows by doubling and could not grow from 0.
StringArr::StringArr(int32_t n) : strs(static_cast<std::size_t>(n < 0 ? 1 : n + 1), nullptr) {
    capacity = static_cast<int32_t>(strs.size());
    mem_used += kArrayBytes + kSlotBytes * capacity;
}

StringArr::~StringArr() {
    for (int32_t i = 0; i < last; ++i) {
        delete strs[static_cast<std::size_t>(i)];
    }
    mem_used -= kArrayBytes + kSlotBytes * capacity;
}

void StringArr::add(String* s) {
    if (last == capacity) {
        strs.resize(static_cast<std::size_t>(capacity) * 2, nullptr);
        // Charged before capacity changes: doubling adds as many slots as there were.
        mem_used += kSlotBytes * capacity;
        capacity *= 2;
    }
    strs[static_cast<std::size_t>(last++)] = s;
    // A null entry counts as a hole from the start, so that compact's arithmetic holds.
    if (s == nullptr) {
        ++holes;
    }
}

void StringArr::del_str(int32_t i) {
    if (i < 0 || i >= last || strs[static_cast<std::size_t>(i)] == nullptr) {
        std::cerr << "StringArr::del_str : Trying to delete non-existent string" << std::endl;
        assocWarning(8093);
        return;
    }
    delete strs[static_cast<std::size_t>(i)];
    strs[static_cast<std::size_t>(i)] = nullptr;
    ++holes;
}

// Hands the itemset over to the caller without deleting it. The slot must be in range and not
// null, or a hole would be counted twice.
void StringArr::rm_str(int32_t i) {
    strs[static_cast<std::size_t>(i)] = nullptr;
    ++holes;
}

void StringArr::compact() {
    if (holes == 0) {
        return;
    }
    int32_t to = 0;
    for (int32_t from = 0; from < last; ++from) {
        if (strs[static_cast<std::size_t>(from)] != nullptr) {
            // to never passes from, so entries move down in place and keep their order.
            strs[static_cast<std::size_t>(to++)] = strs[static_cast<std::size_t>(from)];
        }
    }
    for (int32_t k = to; k < last; ++k) {
        strs[static_cast<std::size_t>(k)] = nullptr;
    }
    last -= holes;
    holes = 0;
}

void StringArr::sort(Cmp cmp) {
    sortWith(cmp);
}

void StringArr::xsort(long (*cmp)(XString*, XString*)) {
    sortWith([cmp](String* a, String* b) {
        // The casts are unchecked, so every entry must really be an XString.
        return cmp(static_cast<XString*>(a), static_cast<XString*>(b));
    });
}

void StringArr::listing(const char* name, Names* names, double confLevel, bool skipNegative) {
    // Without holes, last is the true number of entries and strs[0] can be used for the heading.
    if (holes > 0) {
        compact();
    }
    std::ostream& out = *output_stream;
    out << last << " " << name << ":"
        << "\n";
    checkOutputStream();
    if (last == 0) {
        return;
    }
    strs[0]->display_header(confLevel);
    unsigned char flag = confLevel > 0.0 ? 1 : 0;
    for (int32_t i = 0; i < last; ++i) {
        String* s = strs[static_cast<std::size_t>(i)];
        // Skipped entries are still part of the count printed above.
        if (skipNegative && s->get_lift() < 0.0) {
            continue;
        }
        s->display(names, flag);
    }
}

void StringArr::display(const char* name, Names* names, double confLevel) {
    listing(name, names, confLevel, false);
}

void StringArr::xdisplay(const char* name, Names* names, double confLevel) {
    listing(name, names, confLevel, true);
}

void StringArr::seqdisplay(const char* name, Names* names, double confLevel) {
    listing(name, names, confLevel, true);
}
