// Attribute: a record of two fields, a value and a second field. Its one
// use is the class list's entry: the class value of a record and the leaf
// the record belongs to at present.
#ifndef ZYR_MINING_TREE_ATTRIBUTE_H
#define ZYR_MINING_TREE_ATTRIBUTE_H

namespace zyr::tree {

class TreeNode;

template <class T, class U> class Attribute {
public:
    Attribute() = default;
    Attribute(T v, U s) : value(v), second(s) {}

    void copy(const Attribute& other) {
        value = other.value;
        second = other.second;
    }
    bool operator==(const Attribute& other) const {
        return value == other.value && second == other.second;
    }

    T value{};
    U second{};
};

// The initial record of the class list: value 0.0 and no leaf.
extern Attribute<double, TreeNode*> InitClassAtt;

} // namespace zyr::tree

#endif
