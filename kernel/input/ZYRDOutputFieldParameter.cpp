// ZYRDOutputFieldParameter: reading and listing.
#include "kernel/input/ZYRDOutputFieldParameter.h"

#include "kernel/base/ZYRBuffer.h"

#include <iostream>

ZYRDOutputFieldParameter::ZYRDOutputFieldParameter(std::istream& in) {
    ZYRBuffer::getWholeLine(in, pivName, 0);
    ZYRBuffer::getWholeLine(in, pivValue, 0);
}

ZYRDOutputFieldParameter::~ZYRDOutputFieldParameter() {
    delete[] pivName;
    delete[] pivValue;
}

void ZYRDOutputFieldParameter::show() const {
    show(std::cout);
}

void ZYRDOutputFieldParameter::show(std::ostream& os) const {
    os << "     Name:              " << (pivName != nullptr ? pivName : "") << "\n";
    os << "     Output field name: " << (pivValue != nullptr ? pivValue : "") << "\n";
}
