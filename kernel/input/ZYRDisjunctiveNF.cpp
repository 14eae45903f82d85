// ZYRDisjunctiveNF: reading and evaluating the OR of ANDs of literals.
#include "kernel/input/ZYRDisjunctiveNF.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/input/ZYRInputText.h"
#include "kernel/input/ZYRLiteral.h"

ZYRDisjunctiveNF::ZYRDisjunctiveNF(short& rc, long disjunctions, std::istream& in,
                                   ZYRDataInput* input, ZYRArray<ZYRField*>*& constants) {
    rc = 0;
    if (disjunctions < 1) {
        rc = -2;
        return;
    }
    pivConjunctions = new ZYRLiteral**[disjunctions]();
    pivNbLiterals = new long[disjunctions]();
    for (long c = 0; c < disjunctions; ++c) {
        long m = 0;
        if (ZYRInputText::readKeywordLong(in, "conjunctions", m) != 0 || m < 0) {
            rc = -2;
            return;
        }
        pivConjunctions[c] = new ZYRLiteral*[m > 0 ? m : 1]();
        ivNbConjunctions = c + 1;
        for (long l = 0; l < m; ++l) {
            short literalRc = 0;
            ZYRLiteral* literal = new ZYRLiteral(literalRc, in, input, constants);
            pivConjunctions[c][l] = literal;
            pivNbLiterals[c] = l + 1;
            if (literalRc < 0) {
                rc = literalRc;
                return;
            }
        }
    }
}

ZYRDisjunctiveNF::~ZYRDisjunctiveNF() {
    for (long c = 0; c < ivNbConjunctions; ++c) {
        for (long l = 0; l < pivNbLiterals[c]; ++l) {
            delete pivConjunctions[c][l];
        }
        delete[] pivConjunctions[c];
    }
    delete[] pivConjunctions;
    delete[] pivNbLiterals;
}

int ZYRDisjunctiveNF::eval() const {
    for (long c = 0; c < ivNbConjunctions; ++c) {
        bool all = true;
        for (long l = 0; l < pivNbLiterals[c] && all; ++l) {
            all = pivConjunctions[c][l]->eval() != 0;
        }
        if (all) {
            return 1;
        }
    }
    return 0;
}
