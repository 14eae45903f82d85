// ZYRStRVector: the dense vector of doubles of the statistics engine. The
// algorithms read and write the elements directly; there is no bounds check.
#ifndef ZYR_STATS_ENGINE_ZYRSTRVECTOR_H
#define ZYR_STATS_ENGINE_ZYRSTRVECTOR_H

class ZYRStRVector {
public:
    ZYRStRVector() = default;
    explicit ZYRStRVector(long n);
    ZYRStRVector(const ZYRStRVector& other);
    ZYRStRVector& operator=(const ZYRStRVector& other);
    ~ZYRStRVector();

    // Frees the old buffer and makes the vector n zeros; returns 0.
    int Define(long n);
    long GetNumberOfRows() const { return ivLength; }

    double& operator[](long i) { return pdvData[i]; }
    double operator[](long i) const { return pdvData[i]; }
    double* data() const { return pdvData; }

private:
    long ivLength = 0;
    double* pdvData = nullptr;
};

#endif
