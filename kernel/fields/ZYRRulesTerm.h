// ZYRRulesTerm<T>: a term that yields no value: a computed field over it is
// always missing. Its list of rules is always empty.
#ifndef ZYR_KERNEL_FIELDS_ZYRRULESTERM_H
#define ZYR_KERNEL_FIELDS_ZYRRULESTERM_H

#include "kernel/fields/ZYRTerm.h"

#include <istream>

template <class T> class ZYRRulesTerm : public ZYRTerm<T> {
public:
    ZYRRulesTerm(short& rc, std::istream&, ZYRDataInput*) { rc = 0; }

    int eval(T&, ZYR_ComputationState) override { return 0; }

    long getNbRules() const { return ivNbRules; }

private:
    void** pivRules = nullptr;
    long ivNbRules = 0;
};

#endif
