// The element forms of char* matrices (whose line reader is the kernel
// tokenizer's) and the instances of the matrix templates that the kernel
// library carries (double and char*).
#include "kernel/base/ZYRMatrix.h"

#include "kernel/base/ZYRBuffer.h"

// One whole line, blanks kept, as a new text.
std::istream& ZYRMatrixRead(std::istream& is, char*& text) {
    ZYRBuffer::getWholeLine(is, text, 0);
    return is;
}

void ZYRMatrixWrite(std::ostream& os, long position, char* text) {
    if (position > 0) {
        os << "\n";
    }
    if (text != nullptr) {
        os << text;
    }
}

void ZYRMatrixShow(std::ostream& os, char* text) {
    if (text != nullptr) {
        os << text;
    }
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
