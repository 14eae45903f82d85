// Conjunctions of item-constraint terms.
#include "mining/assoc/constraints/Conjunct.h"

// Stops at the first term that fails, so later terms are not evaluated.
unsigned char Conjunct::eval(const String& s, const FlatTax* ft) const {
    for (const auto& t : terms) {
        if (!t->eval(s, ft)) {
            return 0;
        }
    }
    return 1;
}
