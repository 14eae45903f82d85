// ZYRDFieldParameters: reading and listing the parameters of a field.
#include "kernel/input/ZYRDFieldParameters.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/input/ZYRDParameter.h"
#include "kernel/input/ZYRInputText.h"

#include <iostream>

// Reads a field name and its counted parameters from a stream, owns them and prints them. The
// stream constructor first runs this one, so the list exists even when reading stops early.
ZYRDFieldParameters::ZYRDFieldParameters()
    : pivParameters(new ZYRArray<ZYRDParameter*>(nullptr, 2)) {}

ZYRDFieldParameters::ZYRDFieldParameters(std::istream& in) : ZYRDFieldParameters() {
    ZYRBuffer::getWholeLine(in, pivFieldName, 0);
    long n = 0;
    if (ZYRInputText::readLong(in, n, "field parameters") != 0) {
        return;
    }
    // Steps past the line end after the number; otherwise the first whole line read would be the
    // empty rest of that line.
    in.get();
    // The stream test ends the loop when the input holds fewer parameters than announced.
    for (long i = 0; i < n && in.good(); ++i) {
        pivParameters->addAsLast(new ZYRDParameter(in));
    }
}

ZYRDFieldParameters::~ZYRDFieldParameters() {
    delete[] pivFieldName;
    for (long i = 0; i < pivParameters->numberOfElements(); ++i) {
        delete pivParameters->get(i);
    }
    delete pivParameters;
}

void ZYRDFieldParameters::show() const {
    show(std::cout);
}

void ZYRDFieldParameters::show(std::ostream& os) const {
    os << "     Field name: " << (pivFieldName != nullptr ? pivFieldName : "") << "\n";
    os << "     Parameters: \n";
    for (long i = 0; i < pivParameters->numberOfElements(); ++i) {
        pivParameters->get(i)->show(os);
    }
}
