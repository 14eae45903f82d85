// Item-constraint conditions.
#include "mining/assoc/constraints/Condition.h"

// Builds and evaluates a disjunction of conjuncts, each parameter-file value becoming a descendant
// term whose name is resolved once, here.
Condition::Condition(unsigned char negate_,
                     const std::vector<std::vector<std::string>>& conjunctions, const ItemHash* h,
                     const Names* names)
    : negate(negate_) {
    for (const auto& values : conjunctions) {
        auto c = std::make_unique<Conjunct>();
        for (const std::string& v : values) {
            c->terms.push_back(std::make_unique<Term>(0, 1, Term::resolve(v, h, names)));
        }
        conj.push_back(std::move(c));
    }
}

// The first conjunct that holds decides the result. If none holds, negate itself is the answer, so
// a condition without conjuncts is false plainly and true when negated.
unsigned char Condition::eval(const String& s, const FlatTax* ft) const {
    for (const auto& c : conj) {
        if (c->eval(s, ft)) {
            return negate ? 0 : 1;
        }
    }
    return negate;
}

unsigned char Condition::noConjunct() const {
    for (const auto& c : conj) {
        if (c->nterms() > 1) {
            return 0;
        }
    }
    return 1;
}
