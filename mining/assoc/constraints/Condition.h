// Condition: an item constraint: a disjunction of conjuncts of terms, the
// whole possibly negated. It comes from the item constraints of the
// parameter file or from an item-constraint file (-items).
#ifndef ZYR_MINING_ASSOC_CONDITION_H
#define ZYR_MINING_ASSOC_CONDITION_H

#include "mining/assoc/constraints/Conjunct.h"

#include <string>
#include <vector>

class Condition {
public:
    Condition() = default;
    // From the values of the parameter file's conjunctions: each value is
    // a term satisfied by the item or any of its descendants.
    Condition(unsigned char negate, const std::vector<std::vector<std::string>>& conjunctions,
              const ItemHash* h, const Names* names);

    // 1 when the itemset satisfies the condition.
    unsigned char eval(const String& s, const FlatTax* ft) const;
    // 1 when no conjunct has more than one term.
    unsigned char noConjunct() const;

    long nconj() const { return static_cast<long>(conj.size()); }

    std::vector<std::unique_ptr<Conjunct>> conj;
    unsigned char negate = 0;
};

#endif
