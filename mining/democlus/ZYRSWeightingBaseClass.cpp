// Weight lists of a field and the weights of one scored representative.
#include "mining/democlus/ZYRSWeightingBaseClass.h"

#include <cmath>

// Turns counts of similar and dissimilar members into the weights of a field; createLists settles
// by type which lists exist, the other methods act on those alone, and so it has to run before
// weights are stored.
ZYRSWeightingBaseClass::ZYRSWeightingBaseClass(ZYR_WeightingType type) : ivWeightingType(type) {}

void ZYRSWeightingBaseClass::createLists(long n) {
    if (isProbabilityWeighting()) {
        pivValueWeights = std::make_unique<ZYRArray<double>>(0.0, n);
    } else if (isInformationWeighting()) {
        pivInfoWeights = std::make_unique<ZYRArray<double>>(0.0, n);
        pivInfoAntiWeights = std::make_unique<ZYRArray<double>>(0.0, n);
    }
}

void ZYRSWeightingBaseClass::putWeights(long i, double s, double d) {
    double p = (s + d) != 0.0 ? s / (s + d) : 0.0;
    if (pivValueWeights) {
        pivValueWeights->replaceAtPosition(i, s != 0.0 ? (s + d) / s : 0.0);
    }
    if (pivInfoWeights) {
        pivInfoWeights->replaceAtPosition(i, p > 0.0 ? -std::log(p) : 0.0);
        pivInfoAntiWeights->replaceAtPosition(i, p < 1.0 ? -std::log(1.0 - p) : 0.0);
    }
}

// The position is one past the last entry; both information lists grow together, so the length of
// one serves for both.
void ZYRSWeightingBaseClass::appendWeights(double s, double d) {
    long i = pivValueWeights  ? pivValueWeights->numberOfElements()
             : pivInfoWeights ? pivInfoWeights->numberOfElements()
                              : 0;
    putWeights(i, s, d);
}

void ZYRSWeightingBaseClass::appendZeros() {
    for (ZYRArray<double>* list :
         {pivValueWeights.get(), pivInfoWeights.get(), pivInfoAntiWeights.get()}) {
        if (list != nullptr) {
            list->addAsLast(0.0);
        }
    }
}
