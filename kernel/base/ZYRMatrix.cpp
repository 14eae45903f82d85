// Element readers and writers of the matrix text form, and the instances of
// the matrix templates that the kernel library carries (double and char*).
#include "kernel/base/ZYRMatrix.h"

#include "kernel/base/ZYRBuffer.h"

#include <charconv>
#include <cstdio>

std::istream& ZYRMatrixRead(std::istream& is, double& value) {
    return is >> value;
}

// One whole line, blanks kept, as a new text.
std::istream& ZYRMatrixRead(std::istream& is, char*& text) {
    ZYRBuffer::getWholeLine(is, text, 0);
    return is;
}

// The shortest text that reads back to the same double, in the C form.
void ZYRMatrixWrite(std::ostream& os, long position, double value) {
    char buffer[64];
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (position > 0) {
        os << " ";
    }
    os.write(buffer, r.ptr - buffer);
}

void ZYRMatrixWrite(std::ostream& os, long position, char* text) {
    if (position > 0) {
        os << "\n";
    }
    if (text != nullptr) {
        os << text;
    }
}

void ZYRMatrixShow(std::ostream& os, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    os << buffer;
}

void ZYRMatrixShow(std::ostream& os, char* text) {
    if (text != nullptr) {
        os << text;
    }
}

void ZYRMatrixList(std::ostream& os, double value) {
    os << value;
}

void ZYRMatrixList(std::ostream& os, char* text) {
    if (text != nullptr) {
        os << text;
    }
}

template class ZYRBaseMatrix<double>;
template class ZYRBaseMatrix<char*>;
template class ZYRMatrix<double>;
template class ZYRMatrix<char*>;
template class ZYRMatrix0<double>;
template class ZYRMatrix0<char*>;
