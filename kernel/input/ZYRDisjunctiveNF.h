// ZYRDisjunctiveNF: the record selection of a data source, an OR of
// conjunctions, each an AND of literals. It owns its literals.
#ifndef ZYR_KERNEL_INPUT_ZYRDISJUNCTIVENF_H
#define ZYR_KERNEL_INPUT_ZYRDISJUNCTIVENF_H

#include "kernel/base/ZYRArray.h"

#include <istream>
#include <memory>
#include <vector>

class ZYRDataInput;
class ZYRField;
class ZYRLiteral;

class ZYRDisjunctiveNF {
public:
    // Reads `disjunctions` conjunctions ("conjunctions" m, then m literals);
    // reading stops at the first failure, whose code goes to rc. The form
    // grows with what is read, so a count beyond what the file holds ends at
    // the file's end instead of sizing memory.
    ZYRDisjunctiveNF(short& rc, long disjunctions, std::istream& in, ZYRDataInput* input,
                     ZYRArray<ZYRField*>*& constants);
    ZYRDisjunctiveNF(const ZYRDisjunctiveNF&) = delete;
    ZYRDisjunctiveNF& operator=(const ZYRDisjunctiveNF&) = delete;
    ~ZYRDisjunctiveNF();

    // 1 when the current record satisfies the form: the first conjunction
    // whose literals all hold (one without literals always holds).
    int eval() const;

    long getNbConjunctions() const { return ivNbConjunctions; }

private:
    std::vector<std::vector<std::unique_ptr<ZYRLiteral>>> ivConjunctions;
    long ivNbConjunctions = 0;
};

#endif
