// ZYRStMatrix: the dense row-major matrix of doubles of the statistics
// engine; element (i, j) lies at i * columns + j. No bounds check.
#ifndef ZYR_STATS_ENGINE_ZYRSTMATRIX_H
#define ZYR_STATS_ENGINE_ZYRSTMATRIX_H

class ZYRStMatrix {
public:
    ZYRStMatrix() = default;
    ZYRStMatrix(long rows, long cols);
    ZYRStMatrix(const ZYRStMatrix& other);
    ZYRStMatrix& operator=(const ZYRStMatrix& other);
    ~ZYRStMatrix();

    // Frees the old buffer and makes the matrix rows x cols zeros; returns 0.
    int DefineRowColumn(long rows, long cols);
    long GetNumberOfRows() const { return ivRows; }
    long GetNumberOfCols() const { return ivCols; }

    double& operator()(long i, long j) { return pdvData[i * ivCols + j]; }
    double operator()(long i, long j) const { return pdvData[i * ivCols + j]; }
    double* data() const { return pdvData; }

private:
    long ivRows = 0;
    long ivCols = 0;
    double* pdvData = nullptr;
};

#endif
