// ZYRTerm<T>: the descriptor of a computed field, a term that computes the
// field's value for the current record. T is double for numeric fields and
// char* for categorical ones. The term kinds (function, value mapping,
// discretization, rules) and their common members derive from here; a field
// asks its term through eval whenever the input reports a computation state.
#ifndef ZYR_KERNEL_FIELDS_ZYRTERM_H
#define ZYR_KERNEL_FIELDS_ZYRTERM_H

#include "kernel/fields/ZYRFieldDescr.h"
#include "kernel/fields/ZYRFieldTypes.h"

template <class T> class ZYRTerm : public ZYRFieldDescr {
public:
    explicit ZYRTerm(long width = 0) : ZYRFieldDescr(width) {}

    // The value for the state; 1 when it is valid, 0 when it is missing.
    virtual int eval(T& value, ZYR_ComputationState state) = 0;
};

#endif
