// CategFtr: the description of a categorical attribute or of the class of a
// classification. Its dictionary gives each category text the dense code
// that the attribute lists and the tree carry; for the class attribute the
// codes are the class indices.
#ifndef ZYR_MINING_TREE_CATEGFTR_H
#define ZYR_MINING_TREE_CATEGFTR_H

#include "mining/tree/data/Feature.h"
#include "mining/tree/data/HashTable.h"

namespace zyr::tree {

class CategFtr : public Feature {
public:
    CategFtr(std::string name, FtrType type);

    // Number of values in the dictionary.
    int size() const { return values.count(); }
    // The head of Feature::print followed by the dictionary.
    void print(std::ostream& out) const override;

    HashTable values;
};

} // namespace zyr::tree

#endif
