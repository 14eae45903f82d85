// Set: a set of category codes, the value set of a categorical split test.
// Codes keep the order in which they were inserted; slots beyond the count
// hold the smallest int.
#ifndef ZYR_MINING_TREE_SET_H
#define ZYR_MINING_TREE_SET_H

#include "mining/tree/data/Array.h"

#include <iosfwd>

namespace zyr::tree {

class Set : public Array<int> {
public:
    static constexpr int kNoCode = -2147483647 - 1;

    explicit Set(int capacity);
    // Capacity n, holding the n codes in order.
    Set(int n, const int* codes);

    // A new set of capacity count with the same codes in the same order;
    // the caller owns it.
    Set* copy() const;
    // Whether the code is one of the set's.
    bool contains(int code) const { return find(code) >= 0; }
    // 1 when both hold the same number of codes and every code of this set
    // is in the other.
    int operator==(const Set* other) const;
    // " [", then " <code>" for each code, then " ]".
    void print(std::ostream& out) const;
    // Reads decimal codes until the set is full: 0, or 2 when the stream
    // fails ("Set::read -  read error" on the error stream), keeping the
    // codes read.
    int read(std::istream& in);
};

} // namespace zyr::tree

#endif
