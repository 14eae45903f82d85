// ZYRRRBFControl: the control object of an RBF run: the region model, the
// output fields and the output-table flag, and the passes that drive the
// model: the statistics pass and the initial decomposition.
#ifndef ZYR_MINING_RBF_ZYRRRBFCONTROL_H
#define ZYR_MINING_RBF_ZYRRRBFCONTROL_H

class ZYRRRegionModel;
class ZYRNumericField;
class ZYRCategoricalField;

class ZYRRRBFControl {
public:
    ZYRRRBFControl();
    ~ZYRRRBFControl();
    ZYRRRBFControl(const ZYRRRBFControl&) = delete;
    ZYRRRBFControl& operator=(const ZYRRRBFControl&) = delete;

    short doInitialDecomposition();
    short prepareForStatistics(long pass);

    ZYRRRegionModel* pivRegionModel = nullptr;
    ZYRNumericField* pivValueField = nullptr;
    ZYRNumericField* pivLowerQuantileField = nullptr;
    ZYRNumericField* pivUpperQuantileField = nullptr;
    ZYRCategoricalField* pivRegionNbField = nullptr;
    long ivOutputTable = 0;
};

#endif
