// ZYRDFieldParameters: the parameters of one field of a generic kernel.
#ifndef ZYR_KERNEL_INPUT_ZYRDFIELDPARAMETERS_H
#define ZYR_KERNEL_INPUT_ZYRDFIELDPARAMETERS_H

#include "kernel/base/ZYRArray.h"

#include <istream>
#include <ostream>

class ZYRDParameter;

class ZYRDFieldParameters {
public:
    ZYRDFieldParameters();
    // A whole line with the field name, the number of parameters (the one
    // character after it is skipped), then the parameters, two whole lines
    // each.
    explicit ZYRDFieldParameters(std::istream& in);
    ZYRDFieldParameters(const ZYRDFieldParameters&) = delete;
    ZYRDFieldParameters& operator=(const ZYRDFieldParameters&) = delete;
    ~ZYRDFieldParameters();

    // Prints the parameters on standard output.
    void show() const;
    void show(std::ostream& os) const;

    const char* getFieldName() const { return pivFieldName; }
    const ZYRArray<ZYRDParameter*>* getParameters() const { return pivParameters; }

private:
    char* pivFieldName = nullptr;
    ZYRArray<ZYRDParameter*>* pivParameters;
};

#endif
