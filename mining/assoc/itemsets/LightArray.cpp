// The itemset lists of hash-tree nodes.
#include "mining/assoc/itemsets/LightArray.h"

#include "mining/assoc/itemsets/String.h"

#include <algorithm>

// Keeps a node's itemsets in a form chosen by nelems: nothing, a single pointer in one, or an
// array in many with an even number of slots. Adding and removing move a list between these forms
// and adjust the shared mem_used by one formula, so a list's charge follows from nelems alone. The
// destructor deletes the itemsets, while removal and reset only let go of them.
int64_t LightArray::mem_used = 0;

int64_t LightArray::bytesFor(long cap) {
    return static_cast<int64_t>(sizeof(String*)) * (cap + 1);
}

int64_t LightArray::mem_str() const {
    return nelems >= 2 ? bytesFor(capacityFor(nelems)) : 0;
}

LightArray::~LightArray() {
    if (nelems == 1) {
        delete one;
    } else if (nelems >= 2) {
        for (long i = 0; i < nelems; ++i) {
            delete many[i];
        }
        mem_used -= mem_str();
        delete[] many;
    }
}

void LightArray::add(String* s) {
    if (nelems == 0) {
        one = s;
        nelems = 1;
        return;
    }
    if (nelems == 1) {
        many = new String* [2] { one, nullptr };
        one = nullptr;
        mem_used += bytesFor(2);
    } else if ((nelems & 1) == 0) {
        // An even count means the array is full: the third itemset allocates 4 slots, and the
        // fourth then fits without allocation.
        auto* fresh = new String*[static_cast<std::size_t>(nelems + 2)]();
        std::copy(many, many + nelems, fresh);
        delete[] many;
        many = fresh;
        mem_used += bytesFor(nelems + 2) - bytesFor(nelems);
    }
    many[nelems++] = s;
}

void LightArray::rm_pos(long i) {
    if (nelems == 1) {
        one = nullptr;
        nelems = 0;
        return;
    }
    // The old charge must be taken before nelems drops, because mem_str derives it from nelems.
    int64_t before = mem_str();
    std::copy(many + i + 1, many + nelems, many + i);
    many[--nelems] = nullptr;
    if (nelems == 1) {
        one = many[0];
        delete[] many;
        many = nullptr;
        mem_used -= before;
    } else if ((nelems & 1) == 0) {
        auto* fresh = new String*[static_cast<std::size_t>(nelems)];
        std::copy(many, many + nelems, fresh);
        delete[] many;
        many = fresh;
        mem_used -= before - mem_str();
    }
}

void LightArray::reset() {
    if (nelems >= 2) {
        mem_used -= mem_str();
        delete[] many;
    }
    many = nullptr;
    one = nullptr;
    nelems = 0;
}
