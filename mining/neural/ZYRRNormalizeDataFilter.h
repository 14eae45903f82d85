// ZYRRNormalizeDataFilter: an input filter that scales, as each record
// passes, every numeric input field piecewise linearly from its minimum,
// mean and maximum onto 0, 0.5 and 1, and the numeric output field onto
// 0.1, 0.5 and 0.9, writing the scaled values into the fields. It can put
// the unscaled values back and map a network output back onto the output
// field's scale. The limits are fixed when the fields are set, from the
// statistics the fields then carry.
#ifndef ZYR_MINING_NEURAL_ZYRRNORMALIZEDATAFILTER_H
#define ZYR_MINING_NEURAL_ZYRRNORMALIZEDATAFILTER_H

#include "kernel/base/ZYRArray.h"
#include "kernel/filters/ZYRInputFilter.h"
#include "mining/neural/ZYRRNormalizedFieldParams.h"

#include <memory>
#include <vector>

class ZYRField;
class ZYRNumericField;

// 0 valid values, 1 increasing bucket sizes (acts as 0), 2 missing values,
// 3 minimum and maximum.
typedef long ZYR_OutlierTreatment;

class ZYRRNormalizeDataFilter : public ZYRInputFilter {
public:
    explicit ZYRRNormalizeDataFilter(ZYRDataInput* lower);
    ~ZYRRNormalizeDataFilter() override;

    void treatOutliers(ZYR_OutlierTreatment treatment) { ivOutlierTreatment = treatment; }
    // Sets enabled to the inputs' flag and computes the limits. 1.
    long setInputOutputFields(ZYRArray<ZYRField*>* inputFields, long normalizeInputs,
                              ZYRField* outputField, long normalizeOutput);
    short open() override;
    // 1 when a record was read (and scaled), 0 at the end.
    int getNextRecord() override;
    void revertAllFieldValues();
    double invertOutNorm(double activation) const;
    void computeLimits(ZYR_OutlierTreatment treatment, ZYRRNormalizedFieldParams* params) const;
    static void computeStatistics(ZYRNumericField* field, double& minimum, double& mean,
                                  double& maximum);

    long isEnabled() const { return ivEnabled; }
    const std::vector<std::unique_ptr<ZYRRNormalizedFieldParams>>& inputParameters() const {
        return ivInputParams;
    }
    const ZYRRNormalizedFieldParams* outputParameters() const { return ivOutputParams.get(); }

private:
    void normalize(ZYRRNormalizedFieldParams& p, double low, double high);

    long ivEnabled = 1;
    std::vector<std::unique_ptr<ZYRRNormalizedFieldParams>> ivInputParams;
    std::unique_ptr<ZYRRNormalizedFieldParams> ivOutputParams;
    ZYR_OutlierTreatment ivOutlierTreatment = 0;
};

#endif
