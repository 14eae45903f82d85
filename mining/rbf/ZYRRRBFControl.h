// ZYRRRBFControl: the control object of an RBF run: the region model, the
// output fields and the output-table flag, and the passes that drive the
// model: the statistics pass, the initial decomposition, the output-weight
// pass and the fit loop.
#ifndef ZYR_MINING_RBF_ZYRRRBFCONTROL_H
#define ZYR_MINING_RBF_ZYRRRBFCONTROL_H

class ZYRRRegionModel;
class ZYRRRegion;
class ZYRField;
class ZYRDPredictionResult;
template <class T> class ZYRArray;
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
    // One pass over the training sample: normal equations, pruning and the
    // solution into the regions' weights.
    short computeWeights();
    // Weight and statistics passes with refinement until a stop rule holds.
    short fit();
    // Output record (the named output fields, predicted value, region
    // number, quantile band) and the opened output cursor.
    short initializeOutputTable();
    // Training: the result and, without quantiles, the output table.
    short printResults();
    // Fills and saves the prediction result; an earlier file stays as it
    // was unless everything was written.
    short writeModel();
    // The region model of a stored result.
    short buildResultRegions(ZYRDPredictionResult* result);
    // The application pass over the task's own records; every task joins
    // the record count and the status agreement at its end.
    short doPassApplication();

    ZYRRRegionModel* pivRegionModel = nullptr;
    ZYRNumericField* pivValueField = nullptr;
    ZYRNumericField* pivLowerQuantileField = nullptr;
    ZYRNumericField* pivUpperQuantileField = nullptr;
    ZYRCategoricalField* pivRegionNbField = nullptr;
    long ivOutputTable = 0;

private:
    short putOutputRecord(int valid, double p, const ZYRRRegion* owner);
    short closeOutputTable();

    ZYRArray<ZYRField*>* pivOutputRecord = nullptr;
};

#endif
