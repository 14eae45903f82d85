// ZYRStatAutoCorrelation: the autocorrelations of a series, one per lag
// from 0.
#ifndef ZYR_STATS_RESULT_ZYRSTATAUTOCORRELATION_H
#define ZYR_STATS_RESULT_ZYRSTATAUTOCORRELATION_H

#include "kernel/base/ZYRArray.h"

#include <memory>

class ZYRStatAutoCorrelation {
public:
    ZYRStatAutoCorrelation();
    explicit ZYRStatAutoCorrelation(const ZYRStatAutoCorrelation* source);
    ZYRStatAutoCorrelation(const ZYRStatAutoCorrelation&) = delete;
    ZYRStatAutoCorrelation& operator=(const ZYRStatAutoCorrelation&) = delete;
    ~ZYRStatAutoCorrelation();

    void setSize(long n);
    void setCorrelation(long lag, double value);
    double getCorrelation(long lag) const;
    long getSize() const;

    const ZYRArray<double>* getCorrelations() const { return pivCorrelations.get(); }
    // Takes over an array read from a file.
    void replaceCorrelations(ZYRArray<double>* correlations);

private:
    std::unique_ptr<ZYRArray<double>> pivCorrelations;
};

#endif
