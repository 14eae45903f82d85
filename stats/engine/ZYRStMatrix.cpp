// ZYRStMatrix: a row-major matrix that owns its buffer; new and redefined
// matrices hold zeros.
#include "stats/engine/ZYRStMatrix.h"

#include <algorithm>

// Sizing always goes through DefineRowColumn, which deletes the current buffer first; pdvData
// starts as null, so that delete does nothing in a constructor.
ZYRStMatrix::ZYRStMatrix(long rows, long cols) {
    DefineRowColumn(rows, cols);
}

ZYRStMatrix::ZYRStMatrix(const ZYRStMatrix& other) {
    DefineRowColumn(other.ivRows, other.ivCols);
    std::copy(other.pdvData, other.pdvData + ivRows * ivCols, pdvData);
}

ZYRStMatrix& ZYRStMatrix::operator=(const ZYRStMatrix& other) {
    // Without this test, a self-assignment would free and zero the buffer before copying from it.
    if (this != &other) {
        DefineRowColumn(other.ivRows, other.ivCols);
        std::copy(other.pdvData, other.pdvData + ivRows * ivCols, pdvData);
    }
    return *this;
}

ZYRStMatrix::~ZYRStMatrix() {
    delete[] pdvData;
    pdvData = nullptr;
    ivRows = 0;
    ivCols = 0;
}

int ZYRStMatrix::DefineRowColumn(long rows, long cols) {
    delete[] pdvData;
    pdvData = nullptr;
    ivRows = rows > 0 ? rows : 0;
    ivCols = cols > 0 ? cols : 0;
    // An empty shape, such as 0 x 5, keeps a null buffer.
    if (ivRows * ivCols > 0) {
        pdvData = new double[ivRows * ivCols]();
    }
    return 0;
}
