// ZYRStatAutoCorrelation: the autocorrelations by lag.
#include "stats/result/ZYRStatAutoCorrelation.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

// Keeps one array of doubles indexed by lag and passes element access to the ZYRStatParts helpers.
ZYRStatAutoCorrelation::ZYRStatAutoCorrelation() = default;

ZYRStatAutoCorrelation::ZYRStatAutoCorrelation(const ZYRStatAutoCorrelation* source) {
    if (source != nullptr) {
        pivCorrelations = copyOf(source->pivCorrelations);
    }
}

ZYRStatAutoCorrelation::~ZYRStatAutoCorrelation() = default;

void ZYRStatAutoCorrelation::setSize(long n) {
    // Replaces the whole array, so the size must be set before the correlations are filled in.
    pivCorrelations = newVector(n);
}
void ZYRStatAutoCorrelation::setCorrelation(long lag, double value) {
    setValueAt(pivCorrelations, lag, value);
}
double ZYRStatAutoCorrelation::getCorrelation(long lag) const {
    return valueAt(pivCorrelations, lag);
}
long ZYRStatAutoCorrelation::getSize() const {
    return countOf(pivCorrelations);
}
void ZYRStatAutoCorrelation::replaceCorrelations(ZYRArray<double>* correlations) {
    // Takes ownership and deletes the array held before; the caller must not delete the one passed
    // in.
    pivCorrelations.reset(correlations);
}
