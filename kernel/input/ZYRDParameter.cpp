// ZYRDParameter: reading and listing.
#include "kernel/input/ZYRDParameter.h"

#include "kernel/base/ZYRBuffer.h"

#include <iostream>

ZYRDParameter::ZYRDParameter(std::istream& in) {
    ZYRBuffer::getWholeLine(in, pivName, 0);
    ZYRBuffer::getWholeLine(in, pivValue, 0);
}

ZYRDParameter::~ZYRDParameter() {
    delete[] pivName;
    delete[] pivValue;
}

void ZYRDParameter::show() const {
    show(std::cout);
}

void ZYRDParameter::show(std::ostream& os) const {
    os << "         Name:  " << (pivName != nullptr ? pivName : "") << "\n";
    os << "         Value: " << (pivValue != nullptr ? pivValue : "") << "\n";
}
