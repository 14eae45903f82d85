// ZYRStRVector: a vector of doubles that owns its buffer; new and redefined
// vectors hold zeros.
#include "stats/engine/ZYRStRVector.h"

#include <algorithm>

// Construction, copying and assignment all go through Define, which frees the old buffer first and
// so relies on the null and zero member defaults of the header.
ZYRStRVector::ZYRStRVector(long n) {
    Define(n);
}

ZYRStRVector::ZYRStRVector(const ZYRStRVector& other) {
    Define(other.ivLength);
    std::copy(other.pdvData, other.pdvData + ivLength, pdvData);
}

ZYRStRVector& ZYRStRVector::operator=(const ZYRStRVector& other) {
    // Define would free the source's own elements before the copy if both were the same object.
    if (this != &other) {
        Define(other.ivLength);
        std::copy(other.pdvData, other.pdvData + ivLength, pdvData);
    }
    return *this;
}

ZYRStRVector::~ZYRStRVector() {
    delete[] pdvData;
    pdvData = nullptr;
    ivLength = 0;
}

int ZYRStRVector::Define(long n) {
    delete[] pdvData;
    pdvData = nullptr;
    ivLength = n > 0 ? n : 0;
    if (ivLength > 0) {
        pdvData = new double[ivLength]();
    }
    return 0;
}
