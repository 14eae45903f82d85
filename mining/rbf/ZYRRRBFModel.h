// ZYRRRBFModel: the one model object of the RBF value-prediction program,
// reached from everywhere through pRBFModel. It holds the run's parameters,
// the input chain over the data source (training filter, look-aside buffer,
// sample filter, statistics filter), the active, supplementary and predicted
// fields by kind, the layout of the record vector the regions work on, the
// range and mean of the predicted field and the error field "<Error>". In
// training its pre-pass checks the fields and derives the fit defaults; in
// test and application it takes the same from a stored prediction result.
//
// Members are public: the passes, the regions and the tests read and set
// them directly, as the program's one shared state.
#ifndef ZYR_MINING_RBF_ZYRRRBFMODEL_H
#define ZYR_MINING_RBF_ZYRRRBFMODEL_H

#include "kernel/base/ZYRArray.h"

class ZYRField;
class ZYRNumericField;
class ZYRCategoricalField;
class ZYRDataInput;
class ZYRDPredictionResult;
class ZYRInStatisticsFilter;
class ZYRInSampleFilter;
class ZYRLookasideBuffer;
class ZYROutSortFilter;
class ZYRRTrainingFilter;

class ZYRRRBFModel {
public:
    ZYRRRBFModel();
    ~ZYRRRBFModel();
    ZYRRRBFModel(const ZYRRRBFModel&) = delete;
    ZYRRRBFModel& operator=(const ZYRRRBFModel&) = delete;

    short initialize();
    short openDataCursor();
    short doPrePass();
    short extraPassForMissingOutliers();
    short deleteInvalidFields();
    short computeDefaults();
    short readResultStatistics(ZYRDPredictionResult*& result);
    void computeVectorSize();
    void setEffectiveDimensions();
    int checkOutlierTreatment(ZYRNumericField* field, double& value) const;
    short initLookAsideBuffer();
    void retrievFieldArrays();
    void deleteRBFModel();

    // Parses the text after "-quantiles" into labels: pieces cut at ";",
    // read as decimal numbers, strictly increasing within 0 .. 100. 0, or
    // -2 after error 3228.
    short parseQuantileOption();
    // Sets the sampling counts after the checks of the training set-up.
    void checkSamplingCounts();
    // Limits of the error field's statistics from the predicted field's
    // type; makeAbsolute and setMean as the pre-pass wants them.
    short setErrorLimits(int makeAbsolute, int setMean);
    // Kernel type of the predicted field as the model reads it: 4 as 2 and
    // 5 as 0.
    long predictedKind() const;

    ZYRArray<ZYRNumericField*>* pivContActFields = nullptr;
    ZYRArray<ZYRNumericField*>* pivDiscrNumActFields = nullptr;
    ZYRArray<ZYRNumericField*>* pivContSupFields = nullptr;
    ZYRArray<ZYRNumericField*>* pivDiscrNumSupFields = nullptr;
    ZYRArray<ZYRNumericField*>* pivOutlierFields = nullptr;
    ZYRArray<ZYRCategoricalField*>* pivCatActFields = nullptr;
    ZYRArray<ZYRCategoricalField*>* pivCatSupFields = nullptr;
    ZYRField* pivPredictedField = nullptr;
    ZYRNumericField* pivPredictedNumField = nullptr;
    ZYRCategoricalField* pivPredictedCatField = nullptr;
    const char* pivPredictedFieldName = nullptr;
    const char* pivValueFieldName = nullptr;
    const char* pivRegionNbFieldName = nullptr;
    const char* pivResultFileName = nullptr;
    const char* pivInputResultFileName = nullptr;
    const char* pivLowerQuantileFieldName = nullptr;
    const char* pivUpperQuantileFieldName = nullptr;
    const char* pivWorkingDirectory = nullptr;
    const char* pivQuantileOption = nullptr;
    const char* pivSettingsName = nullptr;
    // Copies of the parameter lists (the texts stay the parameters').
    ZYRArray<char*>* pivActiveNames = nullptr;
    ZYRArray<char*>* pivSupplementaryNames = nullptr;
    const ZYRArray<char*>* pivPredictedValues = nullptr;
    const ZYRArray<char*>* pivOutputFieldNames = nullptr;
    long ivGainChart = 0;
    long ivComputeQuantiles = 0;
    ZYRDPredictionResult* pivParameterResult = nullptr;
    ZYRDPredictionResult* pivStoredResult = nullptr;
    long ivPassCounter = 1;
    long ivNbPredictedValues = 1;
    long ivTraceLevel = -1;
    long ivMaxPasses = -1;
    long ivMinPasses = -1;
    long ivMaxCenters = -1;
    long ivMinRegionSize = -1;
    long ivInCount = -1;
    long ivOutCount = -1;
    long ivContCount = -1;
    long ivDiscrCount = -1;
    long ivCatCount = -1;
    long ivVectorSize = -1;
    long ivEffectiveDimension = -1;
    ZYRDataInput* pivInputChain = nullptr;
    ZYRDataInput* pivDataSourceInput = nullptr;
    ZYRRTrainingFilter* pivTrainingFilter = nullptr;
    ZYRInStatisticsFilter* pivStatisticsFilter = nullptr;
    ZYRLookasideBuffer* pivLookasideBuffer = nullptr;
    ZYRInSampleFilter* pivSampleFilter = nullptr;
    ZYROutSortFilter* pivQuantileSortFilter = nullptr;
    double ivPredictedMin;
    double ivPredictedMax;
    double ivAccuracy = 0.0;
    double ivPredictedMean = 0.0;
    ZYRNumericField* pivErrorField = nullptr;
    ZYRNumericField* pivQuantileField = nullptr;
    long ivUseMode = 0;
    long ivOutlierTreatment = 0;
    long ivOutlierOptionGiven = 0;
    ZYRArray<long>* pivCategoryCounts = nullptr;
    ZYRArray<long>* pivCategoryStarts = nullptr;
    ZYRArray<int>* pivMissingFlags = nullptr;
    ZYRArray<double>* pivUniversalVariances = nullptr;
    const ZYRArray<double>* pivQuantileLimits = nullptr;
    // Labels read from the "-quantiles" text; null without it.
    ZYRArray<double>* pivQuantileLabels = nullptr;
    // Records the data source delivered in the pre-pass (the size of an
    // input whose size is not known beforehand).
    long ivPrePassRecords = 0;
    // Records of the training sample in the pre-pass.
    long ivTrainingRecords = 0;
};

extern ZYRRRBFModel* pRBFModel;

// The reading state of a pass that found no record: 1 at the end of the
// data; 2 for any other state, after error 3204 (state 3) or 3203.
short checkReadCondition(ZYRDataInput* input);

#endif
