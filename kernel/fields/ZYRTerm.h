// ZYRTerm<T>: the descriptor of a computed field, a term that computes the
// field's value for the current record. T is double for numeric fields and
// char* for categorical ones. The term kinds (function, value mapping,
// discretization, rules) and their common members derive from here; a field
// asks its term through eval whenever the input reports a computation state.
//
// A term owns the constant fields made from its parameter text and the
// array of its arguments; the argument fields themselves belong to the
// input (or are among the constants).
#ifndef ZYR_KERNEL_FIELDS_ZYRTERM_H
#define ZYR_KERNEL_FIELDS_ZYRTERM_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRFieldDescr.h"
#include "kernel/fields/ZYRFieldTypes.h"

#include <istream>

class ZYRField;
class ZYRDataInput;

template <class T> class ZYRTerm : public ZYRFieldDescr {
public:
    explicit ZYRTerm(long width = 0) : ZYRFieldDescr(width) {}
    ZYRTerm(const ZYRTerm&) = delete;
    ZYRTerm& operator=(const ZYRTerm&) = delete;
    ~ZYRTerm() override;

    // The value for the state; 1 when it is valid, 0 when it is missing.
    virtual int eval(T& value, ZYR_ComputationState state) = 0;

    // Reads a term of the data-source part (kind keyword and parameters)
    // for the computed field fieldName; arguments are looked up in input.
    // On a negative result term is null.
    static short readTerm(std::istream& par, const char* fieldName, ZYR_FieldType type,
                          ZYR_Cardinality card, ZYRDataInput* input, ZYRTerm<T>*& term);

    // 0.0, or the empty text.
    static T invalidValue();
    // "ZYRREAL" or "ZYRCHAR*", the names used in messages.
    static const char* returnType();

    int isOrderDependent() const { return ivOrderDependent; }
    long getNbArguments() const { return ivNbArguments; }
    ZYRField* getArgument(long i) const {
        return (i >= 0 && i < ivNbArguments) ? pivArguments[i] : nullptr;
    }

protected:
    int ivOrderDependent = 0;
    ZYRArray<ZYRField*>* pivConstants = nullptr;
    ZYRField** pivArguments = nullptr;
    long ivNbArguments = 0;
};

template <> double ZYRTerm<double>::invalidValue();
template <> char* ZYRTerm<char*>::invalidValue();
template <> const char* ZYRTerm<double>::returnType();
template <> const char* ZYRTerm<char*>::returnType();

extern template class ZYRTerm<double>;
extern template class ZYRTerm<char*>;

#endif
