// MyConcat: owned concatenation of two texts.
#include "kernel/codegen/MyConcat.h"

#include "kernel/codegen/ZYRDUStdString.h"

MyConcat::MyConcat(const char* a, const char* b) : text_(ZYRDUStdString::newstrcat(a, b)) {}

MyConcat::~MyConcat() {
    delete[] text_;
}
