// ZYRFunctionTerm<T>: a term that applies a registered function (built-in
// or user function) to argument fields and constants.
#ifndef ZYR_KERNEL_FIELDS_ZYRFUNCTIONTERM_H
#define ZYR_KERNEL_FIELDS_ZYRFUNCTIONTERM_H

#include "kernel/fields/ZYRFunction.h"
#include "kernel/fields/ZYRTerm.h"

#include <istream>

template <class T> class ZYRFunctionTerm : public ZYRTerm<T> {
public:
    // Reads the function name, the argument count and the argument lines.
    ZYRFunctionTerm(short& rc, std::istream& par, ZYRDataInput* input);
    ZYRFunctionTerm();
    // A function that still holds state is told the close first.
    ~ZYRFunctionTerm() override;

    // Binds the term to a named function and an argument array (taken
    // over), with the look-up and the signature check of the reader.
    short initialize(const char* functionName, ZYRField** args, long count);

    int eval(T& value, ZYR_ComputationState state) override;

    ZYRFunction<T>* getFunction() const { return pivFunction; }

private:
    short bind(const char* functionName);

    ZYRFunction<T>* pivFunction = nullptr;
    void* pivUserData = nullptr;
    // The function's result between calls (a string function's buffer).
    T ivValue{};
};

extern template class ZYRFunctionTerm<double>;
extern template class ZYRFunctionTerm<char*>;

#endif
