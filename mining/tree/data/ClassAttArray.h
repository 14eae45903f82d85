// ClassAttArray: the class list of the breadth-first global-sort growth,
// one entry a record id: the record's class value and the leaf it belongs
// to at present.
#ifndef ZYR_MINING_TREE_CLASSATTARRAY_H
#define ZYR_MINING_TREE_CLASSATTARRAY_H

#include "mining/tree/data/Array.h"
#include "mining/tree/data/Attribute.h"

namespace zyr::tree {

class ClassAttArray : public Array<Attribute<double, TreeNode*>> {
public:
    explicit ClassAttArray(long n) : Array<Attribute<double, TreeNode*>>(InitClassAtt, n) {}

    void insert(double value, TreeNode* leaf) {
        if (count_ == capacity_) {
            grow(init_, 0);
        }
        Array<Attribute<double, TreeNode*>>::insert(Attribute<double, TreeNode*>(value, leaf));
    }
};

} // namespace zyr::tree

#endif
