// ZYRTerm: the common members of the terms and reading a term of a
// computed field.
#include "kernel/fields/ZYRTerm.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/fields/ZYRDiscrTerm.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRFunctionTerm.h"
#include "kernel/fields/ZYRRulesTerm.h"
#include "kernel/fields/ZYRValueMappingTerm.h"

// Turns the kind keyword of a term into an object of the matching class, and holds the cleanup and
// the fallback values that the term kinds share. The destructor deletes the constants and then
// their array, but only the array of arguments: an argument may itself be a constant, and deleting
// it there would free it twice.
template <class T> ZYRTerm<T>::~ZYRTerm() {
    if (pivConstants != nullptr) {
        for (long i = 0; i < pivConstants->numberOfElements(); ++i) {
            delete pivConstants->get(i);
        }
        delete pivConstants;
    }
    delete[] pivArguments;
}

template <> double ZYRTerm<double>::invalidValue() {
    return 0.0;
}

template <> char* ZYRTerm<char*>::invalidValue() {
    static char empty[1] = {'\0'};
    // The buffer is shared by all callers and writable, so the terminator is set again on each
    // call.
    empty[0] = '\0';
    return empty;
}

template <> const char* ZYRTerm<double>::returnType() {
    return "ZYRREAL";
}

template <> const char* ZYRTerm<char*>::returnType() {
    return "ZYRCHAR*";
}

template <class T>
short ZYRTerm<T>::readTerm(std::istream& par, const char* fieldName, ZYR_FieldType type,
                           ZYR_Cardinality card, ZYRDataInput* input, ZYRTerm<T>*& term) {
    term = nullptr;
    static const char* const kinds[] = {"function", "rules", "discr", "value"};
    static const long kindValues[] = {0, 1, 2, 3};
    long kind = 0;
    if (!ZYRBuffer::checkTokens(par, 4, kinds, kindValues, kind, -2)) {
        return -2;
    }
    short rc = 0;
    ZYRTerm<T>* made = nullptr;
    switch (kind) {
    case 0:
        made = new ZYRFunctionTerm<T>(rc, par, input);
        break;
    case 1:
        made = new ZYRRulesTerm<T>(rc, par, input);
        break;
    case 2:
        made = new ZYRDiscrTerm<T>(rc, par, fieldName, type, card, input);
        break;
    default:
        made = new ZYRValueMappingTerm<T>(rc, par, fieldName, type, card, input);
        break;
    }
    // A constructor reports failure through rc and still leaves an object, which is deleted here
    // while term stays null.
    if (rc < 0) {
        delete made;
        return rc;
    }
    term = made;
    return rc;
}

// The member templates are defined in this source, so other types would not link.
template class ZYRTerm<double>;
template class ZYRTerm<char*>;
