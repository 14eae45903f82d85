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
    // Training with quantiles: the quantile bands, their statistics and the
    // output table.
    short computeQuantileRegions();
    // The test (1) or application (2) pass over the task's own records;
    // every task joins the record count and the status agreement at its
    // end.
    short doPassTestAndApplication(long mode);
    // Test runs: the result with the test errors.
    short saveResultsAndCloseDataSamples();

    ZYRRRegionModel* pivRegionModel = nullptr;
    ZYRNumericField* pivValueField = nullptr;
    ZYRNumericField* pivLowerQuantileField = nullptr;
    ZYRNumericField* pivUpperQuantileField = nullptr;
    ZYRCategoricalField* pivRegionNbField = nullptr;
    long ivOutputTable = 0;

private:
    // band -1: no quantile fields set.
    short putOutputRecord(int valid, double p, const ZYRRRegion* owner, long band);
    // The target of the current record as the statistics pass reads it;
    // false when it cannot be read.
    bool readTarget(long kind, double& y) const;
    short closeOutputTable();

    ZYRArray<ZYRField*>* pivOutputRecord = nullptr;
};

#endif
