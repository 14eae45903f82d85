// ZYRClusteringSettings: the settings of a clustering run (class 12):
// demographic or neural clustering over an input data object, in training
// or application, with per-field parameters (ZYRClusFieldParams) and the
// demographic, parallel and neural parameter sets.
//
// ZYRClusteringSettings.cpp holds the members, checks and object
// operations, ZYRClusteringSettingsRun.cpp the run preparation and the
// "demo-clustering" and "neural-clustering" parts of the parameter file,
// ZYRClusteringSettingsText.cpp the mining-base text in both formats.
#ifndef ZYR_API_MODELS_ZYRCLUSTERINGSETTINGS_H
#define ZYR_API_MODELS_ZYRCLUSTERINGSETTINGS_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/core/ZYRSettings.h"
#include "api/models/ZYRClusFieldParams.h"
#include "api/models/ZYRModelWords.h"
#include "api/rules/ZYRRegisteredSettingsT.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class ZYRData;
class ZYRIFStream;
class ZYROFStream;
class ZYRRemoteJob;

// 1 demographic, 2 neural; 0 is refused by the checks, any other value by
// the run preparation.
typedef int ZYR_ClusteringType;
constexpr ZYR_ClusteringType ZYR_DEMOGRAPHIC_CLUSTERING = 1;
constexpr ZYR_ClusteringType ZYR_NEURAL_CLUSTERING = 2;

class ZYRClusteringSettings : public ZYRRegisteredSettingsT<ZYRClusteringSettings, ZYRSettings> {
public:
    using Pattern = ZYRObjectPatternT<ZYRClusteringSettings>;
    using Strings = std::vector<std::string>;

    static constexpr ZYR_MiningClass cvMiningClass = 12;
    static constexpr ZYR_MiningClass cvPatternClass = 12;
    static constexpr long cvInvalidObjectMsg = 1920;
    static constexpr long cvNotFoundMsg = 1926;
    static constexpr long cvCopyMsg = 1927;
    static ZYRClusteringSettings* pcvOriginalPtr;

    // Invalid (the settings base's construction state).
    ZYRClusteringSettings();
    // Checks, stores and registers; rc and the object's code are the first
    // negative code, else the marking's, else the check's (0 or 1).
    ZYRClusteringSettings(short& rc, ZYR_ClusteringType type, std::string name,
                          ZYRMiningBase* miningBase, ZYRData* inputData,
                          const Selections& selection, ZYR_UseMode useMode,
                          const Strings& activeFields, const Strings& supplementaryFields,
                          ZYRData* outputData, const Strings& outputFields,
                          std::string clusterOutputField, std::string scoreField,
                          std::string confidenceField, std::string secondClusterField,
                          std::string secondScoreField, const ZYRClusFieldParamsSet& fieldParams,
                          long maxNbOfPasses, long maxNbOfClusters,
                          ZYR_OutlierTreatment outlierTreatment, std::string inputResultName);
    // Reads the object from the mining-base text and registers it.
    ZYRClusteringSettings(short& rc, ZYRMiningBase* miningBase, std::istream& in);
    ~ZYRClusteringSettings() override;

    static short createObject(ZYR_ClusteringType type, std::string name, ZYRMiningBase* miningBase,
                              ZYRData* inputData, const Selections& selection, ZYR_UseMode useMode,
                              const Strings& activeFields, const Strings& supplementaryFields,
                              ZYRData* outputData, const Strings& outputFields,
                              std::string clusterOutputField, std::string scoreField,
                              std::string confidenceField, std::string secondClusterField,
                              std::string secondScoreField,
                              const ZYRClusFieldParamsSet& fieldParams, long maxNbOfPasses,
                              long maxNbOfClusters, ZYR_OutlierTreatment outlierTreatment,
                              std::string inputResultName, ZYRClusteringSettings*& created);

    // The caller's field-parameter set is emptied without deleting its
    // elements and receives copies that the caller owns.
    short get(ZYR_ClusteringType& type, std::string& name, ZYRMiningBase*& miningBase,
              ZYRData*& inputData, Selections& selection, ZYR_UseMode& useMode,
              Strings& activeFields, Strings& supplementaryFields, ZYRData*& outputData,
              Strings& outputFields, std::string& clusterOutputField, std::string& scoreField,
              std::string& confidenceField, std::string& secondClusterField,
              std::string& secondScoreField, ZYRClusFieldParamsSet& fieldParams,
              long& maxNbOfPasses, long& maxNbOfClusters, ZYR_OutlierTreatment& outlierTreatment,
              std::string& inputResultName);
    short update(ZYR_ClusteringType type, std::string name, ZYRData* inputData,
                 const Selections& selection, ZYR_UseMode useMode, const Strings& activeFields,
                 const Strings& supplementaryFields, ZYRData* outputData,
                 const Strings& outputFields, std::string clusterOutputField,
                 std::string scoreField, std::string confidenceField,
                 std::string secondClusterField, std::string secondScoreField,
                 const ZYRClusFieldParamsSet& fieldParams, long maxNbOfPasses, long maxNbOfClusters,
                 ZYR_OutlierTreatment outlierTreatment, std::string inputResultName);

    short save(std::ostream& out) override;

    // Parameter sets. The setters leave the return code alone when they
    // refuse a value.
    short setDemoClusParameters(double similarityThreshold, double accuracy);
    short getDemoClusParameters(double& similarityThreshold, double& accuracy);
    short setDemoClusParallelParameters(long npara, long nstripe, long nspan);
    short getDemoClusParallelParameters(long& npara, long& nstripe, long& nspan);
    short setNeuralClusParameters(ZYR_NetworkModel model, int normalizeData, long rows,
                                  long columns);
    short getNeuralClusParameters(ZYR_NetworkModel& model, int& normalizeData, long& rows,
                                  long& columns);
    ZYR_ClusteringType getClusType() const { return ivClusType; }
    short setClusType(ZYR_ClusteringType type) {
        ivClusType = type;
        return 0;
    }
    std::string getInputResultName() const override { return ivInputResultName; }
    const ZYRClusFieldParamsSet& getFieldParams() const { return ivFieldParams; }

    static short clusCheckParameters(
        ZYR_ClusteringType type, const std::string& name, ZYRMiningBase* miningBase,
        ZYRData* inputData, const Selections& selection, ZYR_UseMode useMode,
        const Strings& activeFields, const Strings& supplementaryFields, ZYRData* outputData,
        const Strings& outputFields, const std::string& clusterOutputField,
        const std::string& scoreField, const std::vector<double>& fieldWeights, long maxNbOfPasses,
        long maxNbOfClusters, const std::string& inputResultName,
        const std::string& confidenceField, const std::string& secondClusterField,
        const std::string& secondScoreField, ZYRData*& registeredInput, ZYRData*& registeredOutput,
        const ZYRClusFieldParamsSet* fieldParams = nullptr);
    static short checkDemographicParameters(const Strings& activeFields, double value,
                                            const std::vector<int>& firstList,
                                            const std::vector<int>& secondList,
                                            const std::vector<double>& realList);
    static short checkNeuralParameters(ZYR_NetworkModel model, int normalizeData);
    // 4 x first + 2 x second per position; a second list shorter than the
    // first: 1931 (-2), nothing appended.
    static short putWeightingFlags(const std::vector<int>& first, const std::vector<int>& second,
                                   std::vector<long>* combined);
    static short getWeightingFlags(const std::vector<long>& combined, std::vector<int>* first,
                                   std::vector<int>* second);

    // --- run (ZYRClusteringSettingsRun.cpp) ---
    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long requested, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override;
    std::set<ZYRValueMapping*> getValueMappings() override;
    short createParameterFile(const std::string& algorithm, long traceLevel,
                              const std::string& lastMsgFile, const std::string& statusFile,
                              const std::vector<std::string>& callStack,
                              const std::string& settingsName, ZYR_MiningClass cls,
                              ZYROutputInfoSet& outputInfo, std::string& parameterFile);
    short writeClusteringParameters(std::ostream& out, const ZYROutputInfoSet& outputInfo);
    short writeDemographicParameters(std::ostream& out);
    short writeNeuralParameters(std::ostream& out);
    short saveSettingsInString();

    // --- mining-base text (ZYRClusteringSettingsText.cpp) ---
    static short load(std::istream& in, ZYRMiningBase* miningBase);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* miningBase);

    // Older objects of use mode 1 become descriptive-statistics settings;
    // that class registers the maker. It copies the result and takes the
    // job on success.
    using OldDescStatMaker = short (*)(const std::string& name, ZYRMiningBase* miningBase,
                                       ZYRData* inputData, const Selections& selection,
                                       const Strings& activeFields, ZYRData* outputData,
                                       const Strings& outputFields, int outputDataUpdated,
                                       ZYRResult* result, std::unique_ptr<ZYRRemoteJob>& job);
    static void registerOldDescStatMaker(OldDescStatMaker maker);

    void deleteUseRelations();

protected:
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    // Stores the checked values of the constructor and update.
    short store(ZYR_ClusteringType type, ZYRData* registeredInput, const Selections& selection,
                ZYR_UseMode useMode, const Strings& activeFields,
                const Strings& supplementaryFields, ZYRData* registeredOutput,
                const Strings& outputFields, std::string clusterOutputField, std::string scoreField,
                std::string confidenceField, std::string secondClusterField,
                std::string secondScoreField, const ZYRClusFieldParamsSet& fieldParams,
                long maxNbOfPasses, long maxNbOfClusters, ZYR_OutlierTreatment outlierTreatment,
                std::string inputResultName);
    // The one field list of a run: every active field when the input is
    // written by an earlier step, else those of the input table.
    Strings runFields(const Strings& fields) const;
    // The cluster count a neural run writes: rows x columns when both are
    // set, else the maximum.
    long long writtenClusterCount() const;

    ZYR_ClusteringType ivClusType = 0;
    ZYR_UseMode ivUseMode = ZYR_USE_TRAINING;
    Strings ivActiveFields;
    Strings ivSupplementaryFields;
    Strings ivOutputFields;
    std::string ivClusterOutputField;
    std::string ivScoreField;
    long ivMaxNbOfClusters = 0;
    long ivMaxNbOfPasses = 0;
    std::string ivInputResultName;
    double ivAccuracy = 0.0;
    ZYR_NetworkModel ivNetworkModel = ZYR_DEFAULT_MODEL;
    int ivNormalizeData = 1;
    std::string ivConfidenceField;
    std::string ivSecondClusterField;
    std::string ivSecondScoreField;
    ZYRClusFieldParamsSet ivFieldParams;
    ZYR_OutlierTreatment ivOutlierTreatment = ZYR_AS_VALID_VALUES;
    long ivNbOfNetworkRows = 0;
    long ivNbOfNetworkColumns = 0;
    double ivSimilarityThreshold = 0.5;
    long ivNPara = 10;
    long ivNStripe = 0;
    long ivNSpan = 0;
    // The active fields that the current run writes in every list.
    Strings ivRunActiveFields;
    ZYR_KernelType ivKernelType = 0;

    // The older common part's integer, result copy and job.
    void adoptOldRun(int outputDataUpdated, ZYRResult* result, ZYRRemoteJob* job);
    static OldDescStatMaker pcvOldDescStatMaker;
};

void ZYRDelete(ZYRClusteringSettings* settings);

// Registers the mining-base readers of the model settings (done when the
// library loads; tests that replace readers call it again).
void zyrRegisterModelLoaders();

#endif
