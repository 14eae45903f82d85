// ZYRDisjunctiveNF: reading and evaluating the OR of ANDs of literals.
#include "kernel/input/ZYRDisjunctiveNF.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/input/ZYRInputText.h"
#include "kernel/input/ZYRLiteral.h"

#include <string>

// Builds a list of literal lists from the stream and later tests it. The constructor reads one
// count per inner list and passes the same input and constants reference to each literal. After a
// negative rc the form may hold only part of what was announced, and eval does not check for that.
ZYRDisjunctiveNF::ZYRDisjunctiveNF(short& rc, long disjunctions, std::istream& in,
                                   ZYRDataInput* input, ZYRArray<ZYRField*>*& constants) {
    rc = 0;
    if (disjunctions < 1) {
        std::string value = std::to_string(disjunctions);
        rc = ZYRMsg::exception(-2, 0, 2244, "record-filter-disjunctions", value.c_str(),
                               "1 or more");
        return;
    }
    for (long c = 0; c < disjunctions; ++c) {
        long m = 0;
        if ((rc = ZYRInputText::readKeywordLong(in, "conjunctions", m)) != 0) {
            return;
        }
        if (m < 0) {
            std::string value = std::to_string(m);
            rc = ZYRMsg::exception(-2, 0, 2244, "conjunctions", value.c_str(), "0 or more");
            return;
        }
        ivConjunctions.emplace_back();
        ivNbConjunctions = c + 1;
        for (long l = 0; l < m; ++l) {
            short literalRc = 0;
            // The literal is stored before its code is checked, so a failed one is still owned and
            // freed with the form.
            ivConjunctions.back().emplace_back(new ZYRLiteral(literalRc, in, input, constants));
            if (literalRc < 0) {
                rc = literalRc;
                return;
            }
        }
    }
}

ZYRDisjunctiveNF::~ZYRDisjunctiveNF() = default;

// With lists {A, B} and {C}, a false A skips B and leaves the answer to C.
int ZYRDisjunctiveNF::eval() const {
    for (const auto& conjunction : ivConjunctions) {
        bool all = true;
        for (std::size_t l = 0; l < conjunction.size() && all; ++l) {
            all = conjunction[l]->eval() != 0;
        }
        if (all) {
            return 1;
        }
    }
    return 0;
}
