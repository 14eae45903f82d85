// Conjunct: a conjunction of item-constraint terms.
#ifndef ZYR_MINING_ASSOC_CONJUNCT_H
#define ZYR_MINING_ASSOC_CONJUNCT_H

#include "mining/assoc/constraints/Term.h"

#include <memory>
#include <vector>

class Conjunct {
public:
    // 1 when every term holds (a conjunct without terms holds).
    unsigned char eval(const String& s, const FlatTax* ft) const;

    long nterms() const { return static_cast<long>(terms.size()); }

    std::vector<std::unique_ptr<Term>> terms;
};

#endif
