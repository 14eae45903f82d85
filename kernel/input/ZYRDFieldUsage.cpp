// ZYRDFieldUsage: reading and listing a field usage.
#include "kernel/input/ZYRDFieldUsage.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/input/ZYRInputText.h"

#include <iostream>

// Reads a usage name and a counted list of field names, owns the strings and prints them. The
// stream constructor starts from this one, so the list exists on every early return.
ZYRDFieldUsage::ZYRDFieldUsage() : pivFieldNames(new ZYRArray<char*>(nullptr, 2)) {}

ZYRDFieldUsage::ZYRDFieldUsage(std::istream& in) : ZYRDFieldUsage() {
    ZYRBuffer::getWholeLine(in, pivUsageName, 0);
    long n = 0;
    if (ZYRInputText::readLong(in, n, "field usage") != 0) {
        return;
    }
    // Without this the first field name would be the empty rest of the line with the number.
    in.get();
    for (long i = 0; i < n; ++i) {
        char* name = nullptr;
        short rc = ZYRBuffer::getWholeLine(in, name, 0);
        // Added before the result is checked, so that the destructor frees the string even when
        // the read failed.
        pivFieldNames->addAsLast(name);
        if (rc != 0) {
            return;
        }
    }
}

ZYRDFieldUsage::~ZYRDFieldUsage() {
    delete[] pivUsageName;
    for (long i = 0; i < pivFieldNames->numberOfElements(); ++i) {
        delete[] pivFieldNames->get(i);
    }
    delete pivFieldNames;
}

void ZYRDFieldUsage::show() const {
    show(std::cout);
}

void ZYRDFieldUsage::show(std::ostream& os) const {
    os << "    Usage: " << (pivUsageName != nullptr ? pivUsageName : "") << "\n";
    os << "    Field names: \n";
    for (long i = 0; i < pivFieldNames->numberOfElements(); ++i) {
        os << "         " << pivFieldNames->get(i) << "\n";
    }
}
