// ZYRDRegion: one region of a prediction result, a partition with its own
// statistics, a type, a text, a weight, a value, four measures and three
// arrays (centre, covariances and variances of the region in the RBF
// model).
#ifndef ZYR_KERNEL_RESULTS_ZYRDREGION_H
#define ZYR_KERNEL_RESULTS_ZYRDREGION_H

#include "kernel/base/ZYRArray.h"
#include "kernel/results/ZYRDBasicPartition.h"

class ZYRDPredictionResult;

// Kind of region: 0 to 3 are the regions of an RBF model, 4 a quantile
// region (named by the range of quantile indexes it covers).
enum ZYR_RegionType : int { ZYR_REGION_GLOBAL = 0, ZYR_REGION_QUANTILE = 4 };

class ZYRDRegion : public ZYRDBasicPartition {
public:
    // Copies of the statistics, of the three arrays (null stays null) and of
    // the text ("" for null).
    ZYRDRegion(short& rc, const char* name, ZYRDPredictionResult* result,
               const ZYRArray<ZYRContinuousStatistics*>* continuous,
               const ZYRArray<ZYRDiscreteStatistics*>* discrete, const ZYRArray<double>* center,
               const ZYRArray<double>* coVariances, const ZYRArray<double>* variances,
               const char* text, double weight, ZYR_RegionType type);
    // Empty statistics of the result's fields, text "", weight 1.0, no
    // arrays.
    ZYRDRegion(short& rc, const char* name, ZYRDPredictionResult* result, ZYR_RegionType type);
    ~ZYRDRegion() override;

    // The arrays 1, 2 and 3; a missing one is created empty (initial value
    // 0.0) and kept.
    ZYRArray<double>* getCenterCoordinates();
    ZYRArray<double>* getCoVariances();
    ZYRArray<double>* getVariances();
    const ZYRArray<double>* getRegionArray(int i) const {
        return (i >= 0 && i < 3) ? pivRegionArrays[i] : nullptr;
    }

    const char* getRegionText() const { return pivRegionText; }
    // Replaces the text (null: "").
    void setRegionText(const char* text);
    ZYR_RegionType getRegionType() const { return ivRegionType; }
    void setRegionType(ZYR_RegionType type) { ivRegionType = type; }
    double getRegionWeight() const { return ivRegionWeight; }
    void setRegionWeight(double weight) { ivRegionWeight = weight; }
    double getRegionValue() const { return ivRegionValue; }
    void setRegionValue(double value) { ivRegionValue = value; }
    double getRegionMeasure(int i) const { return (i >= 0 && i < 4) ? ivRegionMeasures[i] : 0.0; }
    void setRegionMeasure(int i, double value) {
        if (i >= 0 && i < 4) {
            ivRegionMeasures[i] = value;
        }
    }

private:
    friend class ZYRDPredictionResult;

    ZYRArray<double>* arrayOf(int i);

    double ivRegionValue = 0.0;
    char* pivRegionText = nullptr;
    ZYR_RegionType ivRegionType = ZYR_REGION_GLOBAL;
    double ivRegionWeight = 1.0;
    ZYRArray<double>* pivRegionArrays[3] = {nullptr, nullptr, nullptr};
    double ivRegionMeasures[4] = {0.0, 0.0, 0.0, 0.0};
};

#endif
