// ZYRDGlobalParameter: reading and listing.
#include "kernel/input/ZYRDGlobalParameter.h"

#include "kernel/base/ZYRBuffer.h"

#include <iostream>

// Reads a name and then its value, each from a whole line, and owns both strings until
// destruction.
ZYRDGlobalParameter::ZYRDGlobalParameter(std::istream& in) {
    ZYRBuffer::getWholeLine(in, pivName, 0);
    ZYRBuffer::getWholeLine(in, pivValue, 0);
}

ZYRDGlobalParameter::~ZYRDGlobalParameter() {
    delete[] pivName;
    delete[] pivValue;
}

void ZYRDGlobalParameter::show() const {
    show(std::cout);
}

void ZYRDGlobalParameter::show(std::ostream& os) const {
    // Streaming a null char pointer is not allowed, so an unset string prints as empty.
    os << "    Name:  " << (pivName != nullptr ? pivName : "") << "\n";
    os << "    Value: " << (pivValue != nullptr ? pivValue : "") << "\n";
}
