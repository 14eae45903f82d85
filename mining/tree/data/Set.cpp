// Copy, comparison and text forms of a category set.
#include "mining/tree/data/Set.h"

#include <istream>
#include <ostream>

namespace zyr::tree {

// Builds, copies, compares, prints and reads category sets on top of Array, which is given kNoCode
// as its initial value. Codes enter through insert, and the other methods walk the first count_
// slots.
Set::Set(int capacity) : Array<int>(kNoCode, capacity) {}

Set::Set(int n, const int* codes) : Array<int>(kNoCode, n) {
    for (int i = 0; i < n; ++i) {
        insert(codes[i]);
    }
}

Set* Set::copy() const {
    return new Set(count_, buffer_);
}

int Set::operator==(const Set* other) const {
    if (other == nullptr || other->count() != count()) {
        return 0;
    }
    // Looking up one way is enough while the codes are distinct: with equal counts, no code of the
    // other set can then be left over.
    for (long i = 0; i < count_; ++i) {
        if (other->find(buffer_[i]) < 0) {
            return 0;
        }
    }
    return 1;
}

void Set::print(std::ostream& out) const {
    out << " [";
    for (long i = 0; i < count_; ++i) {
        out << " " << buffer_[i];
    }
    out << " ]";
}

int Set::read(std::istream& in) {
    while (count_ < capacity_) {
        int code = 0;
        if (!(in >> code)) {
            in.setstate(std::ios::failbit);
            std::cerr << "Set::read -  read error\n";
            return 2;
        }
        insert(code);
    }
    return 0;
}

} // namespace zyr::tree
