// ZYRDRegion: a region of a prediction result.
#include "kernel/results/ZYRDRegion.h"

#include "kernel/base/ZYRStringUtil.h"
#include "kernel/results/ZYRDPredictionResult.h"

// Builds a region on top of its partition, with a text and up to three arrays that are its own
// copies and are freed by the destructor. Both constructors set a text, so it is at least "". An
// array may stay null until one of the three getters asks arrayOf for it, so those getters can
// change the region, while getRegionArray cannot.
ZYRDRegion::ZYRDRegion(short& rc, const char* name, ZYRDPredictionResult* result,
                       const ZYRArray<ZYRContinuousStatistics*>* continuous,
                       const ZYRArray<ZYRDiscreteStatistics*>* discrete,
                       const ZYRArray<double>* center, const ZYRArray<double>* coVariances,
                       const ZYRArray<double>* variances, const char* text, double weight,
                       ZYR_RegionType type)
    : ZYRDBasicPartition(rc, name, result, continuous, discrete), ivRegionType(type),
      ivRegionWeight(weight) {
    const ZYRArray<double>* given[3] = {center, coVariances, variances};
    for (int i = 0; i < 3; ++i) {
        pivRegionArrays[i] = given[i] != nullptr ? new ZYRArray<double>(*given[i]) : nullptr;
    }
    pivRegionText = zyrNewStr(text != nullptr ? text : "");
}

ZYRDRegion::ZYRDRegion(short& rc, const char* name, ZYRDPredictionResult* result,
                       ZYR_RegionType type)
    : ZYRDBasicPartition(rc, name, result), ivRegionType(type) {
    pivRegionText = zyrNewStr("");
}

ZYRDRegion::~ZYRDRegion() {
    delete[] pivRegionText;
    for (ZYRArray<double>*& a : pivRegionArrays) {
        delete a;
        a = nullptr;
    }
}

void ZYRDRegion::setRegionText(const char* text) {
    delete[] pivRegionText;
    pivRegionText = zyrNewStr(text != nullptr ? text : "");
}

// The index is not checked; the getters pass 0, 1 and 2.
ZYRArray<double>* ZYRDRegion::arrayOf(int i) {
    if (pivRegionArrays[i] == nullptr) {
        // The new array has no elements and stays in its slot, so later calls return the same
        // pointer.
        pivRegionArrays[i] = new ZYRArray<double>(0.0, 2);
    }
    return pivRegionArrays[i];
}

ZYRArray<double>* ZYRDRegion::getCenterCoordinates() {
    return arrayOf(0);
}

ZYRArray<double>* ZYRDRegion::getCoVariances() {
    return arrayOf(1);
}

ZYRArray<double>* ZYRDRegion::getVariances() {
    return arrayOf(2);
}
