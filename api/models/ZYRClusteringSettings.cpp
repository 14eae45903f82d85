// ZYRClusteringSettings: construction, the checks, get and update, the
// parameter sets, the weighting-flag codes and the object operations.
#include "api/models/ZYRClusteringSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRClusSettingsInternal.h"
#include "api/results/ZYRResult.h"

#include <exception>
#include <new>

using namespace zyrclus;

ZYRClusteringSettings* ZYRClusteringSettings::pcvOriginalPtr = nullptr;

namespace {
constexpr long cvNoValidInput = 1200;
constexpr long cvBadSelection = 1600;
constexpr long cvOutputWithoutData = 1568;
constexpr long cvNegativeClusters = 1921;
constexpr long cvWeightCount = 1922;
constexpr long cvNegativePasses = 1928;
constexpr long cvNegativeReal = 1929;
constexpr long cvFirstListCount = 1930;
constexpr long cvSecondListCount = 1931;
constexpr long cvRealListCount = 1932;
constexpr long cvNoClusterField = 1933;
constexpr long cvClusterFieldIsOutput = 1934;
constexpr long cvNoInputResult = 1935;
constexpr long cvTypeZero = 1936;
constexpr long cvScoreFieldIsOutput = 1939;
constexpr long cvWrongResultType = 1940;
constexpr long cvConfidenceIsOutput = 1941;
constexpr long cvSecondClusterIsOutput = 1942;
constexpr long cvSecondScoreIsOutput = 1943;
constexpr long cvNegativeRows = 1944;
constexpr long cvNegativeColumns = 1945;
constexpr long cvUseModeTest = 1946;
constexpr long cvApplicationWithoutOutput = 1947;

bool contains(const std::vector<std::string>& list, const std::string& name) {
    for (const std::string& entry : list)
        if (entry == name)
            return true;
    return false;
}
} // namespace

ZYRClusteringSettings::ZYRClusteringSettings() {
    ivClassType = cvMiningClass;
}

ZYRClusteringSettings::ZYRClusteringSettings(
    short& rc, ZYR_ClusteringType type, std::string name, ZYRMiningBase* miningBase,
    ZYRData* inputData, const Selections& selection, ZYR_UseMode useMode,
    const Strings& activeFields, const Strings& supplementaryFields, ZYRData* outputData,
    const Strings& outputFields, std::string clusterOutputField, std::string scoreField,
    std::string confidenceField, std::string secondClusterField, std::string secondScoreField,
    const ZYRClusFieldParamsSet& fieldParams, long maxNbOfPasses, long maxNbOfClusters,
    ZYR_OutlierTreatment outlierTreatment, std::string inputResultName) {
    ivClassType = cvMiningClass;
    try {
        ZYRData* input = nullptr;
        ZYRData* output = nullptr;
        const short checked = clusCheckParameters(
            type, name, miningBase, inputData, selection, useMode, activeFields,
            supplementaryFields, outputData, outputFields, clusterOutputField, scoreField, {},
            maxNbOfPasses, maxNbOfClusters, inputResultName, confidenceField, secondClusterField,
            secondScoreField, input, output, &fieldParams);
        if (checked < 0) {
            rc = ivRc = checked;
            return;
        }
        ivName = name;
        pivMiningBase = miningBase;
        ivResult.setMiningBase(miningBase);
        short stored = store(type, input, selection, useMode, activeFields, supplementaryFields,
                             output, outputFields, clusterOutputField, scoreField, confidenceField,
                             secondClusterField, secondScoreField, fieldParams, maxNbOfPasses,
                             maxNbOfClusters, outlierTreatment, inputResultName);
        if (stored < 0) {
            rc = ivRc = stored;
            return;
        }
        ivRc = 0;
        short registered = Pattern::createElement(miningBase, this);
        if (registered < 0) {
            rc = ivRc = registered;
            return;
        }
        const short marked = setUpdateMarks();
        rc = marked != 0 ? marked : checked;
        ivRc = rc;
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -3, &e);
    }
}

ZYRClusteringSettings::~ZYRClusteringSettings() {
    Pattern::destroy(*this);
    zyrDeleteFieldParams(ivFieldParams);
}

void ZYRClusteringSettings::deleteUseRelations() {
    delete pivInputData;
    pivInputData = nullptr;
    delete pivOutputData;
    pivOutputData = nullptr;
}

short ZYRClusteringSettings::store(
    ZYR_ClusteringType type, ZYRData* registeredInput, const Selections& selection,
    ZYR_UseMode useMode, const Strings& activeFields, const Strings& supplementaryFields,
    ZYRData* registeredOutput, const Strings& outputFields, std::string clusterOutputField,
    std::string scoreField, std::string confidenceField, std::string secondClusterField,
    std::string secondScoreField, const ZYRClusFieldParamsSet& fieldParams, long maxNbOfPasses,
    long maxNbOfClusters, ZYR_OutlierTreatment outlierTreatment, std::string inputResultName) {
    ZYRClusFieldParamsSet copies;
    for (const auto& [key, params] : fieldParams) {
        if (params == nullptr)
            continue;
        auto* copy = new (std::nothrow) ZYRClusFieldParams(*params);
        if (copy == nullptr) {
            zyrDeleteFieldParams(copies);
            return assignException(pcvException, -3, cvNoMemoryMsg);
        }
        delete copies[copy->keyFieldName()];
        copies[copy->keyFieldName()] = copy;
    }
    short rc = setInputData(registeredInput);
    if (rc >= 0)
        rc = setOutputData(registeredOutput);
    if (rc < 0) {
        zyrDeleteFieldParams(copies);
        return rc;
    }
    ivClusType = type;
    ivSelections = selection;
    ivUseMode = useMode;
    ivActiveFields = activeFields;
    ivSupplementaryFields = supplementaryFields;
    ivOutputFields = outputFields;
    ivClusterOutputField = std::move(clusterOutputField);
    ivScoreField = std::move(scoreField);
    ivConfidenceField = std::move(confidenceField);
    ivSecondClusterField = std::move(secondClusterField);
    ivSecondScoreField = std::move(secondScoreField);
    zyrDeleteFieldParams(ivFieldParams);
    ivFieldParams = std::move(copies);
    ivMaxNbOfPasses = maxNbOfPasses;
    ivMaxNbOfClusters = maxNbOfClusters;
    ivOutlierTreatment = outlierTreatment;
    ivInputResultName = std::move(inputResultName);
    return 0;
}

short ZYRClusteringSettings::createObject(
    ZYR_ClusteringType type, std::string name, ZYRMiningBase* miningBase, ZYRData* inputData,
    const Selections& selection, ZYR_UseMode useMode, const Strings& activeFields,
    const Strings& supplementaryFields, ZYRData* outputData, const Strings& outputFields,
    std::string clusterOutputField, std::string scoreField, std::string confidenceField,
    std::string secondClusterField, std::string secondScoreField,
    const ZYRClusFieldParamsSet& fieldParams, long maxNbOfPasses, long maxNbOfClusters,
    ZYR_OutlierTreatment outlierTreatment, std::string inputResultName,
    ZYRClusteringSettings*& created) {
    return Pattern::createObject(created, type, std::move(name), miningBase, inputData, selection,
                                 useMode, activeFields, supplementaryFields, outputData,
                                 outputFields, std::move(clusterOutputField), std::move(scoreField),
                                 std::move(confidenceField), std::move(secondClusterField),
                                 std::move(secondScoreField), fieldParams, maxNbOfPasses,
                                 maxNbOfClusters, outlierTreatment, std::move(inputResultName));
}

short ZYRClusteringSettings::clusCheckParameters(
    ZYR_ClusteringType type, const std::string& name, ZYRMiningBase* miningBase, ZYRData* inputData,
    const Selections& selection, ZYR_UseMode useMode, const Strings& activeFields,
    const Strings& supplementaryFields, ZYRData* outputData, const Strings& outputFields,
    const std::string& clusterOutputField, const std::string& scoreField,
    const std::vector<double>& fieldWeights, long maxNbOfPasses, long maxNbOfClusters,
    const std::string& inputResultName, const std::string& confidenceField,
    const std::string& secondClusterField, const std::string& secondScoreField,
    ZYRData*& registeredInput, ZYRData*& registeredOutput,
    const ZYRClusFieldParamsSet* fieldParams) {
    registeredInput = nullptr;
    registeredOutput = nullptr;
    try {
        if (type == 0)
            return assignException(pcvException, -2, cvTypeZero, name);
        short rc = 0;
        if (inputData != nullptr &&
            (rc = inputData->originalPtr(registeredInput, pcvException)) < 0)
            return rc;
        if (outputData != nullptr &&
            (rc = outputData->originalPtr(registeredOutput, pcvException)) < 0)
            return rc;
        if (name.empty())
            return assignException(pcvException, -1, cvEmptyNameMsg);
        if (registeredInput == nullptr || registeredInput->getRc() < 0)
            return assignException(pcvException, -1, cvNoValidInput);
        for (const auto& conjunction : selection)
            for (const ZYRAtomicSelection& atomic : conjunction)
                if (atomic.getRc() < 0)
                    return assignException(pcvException, -1, cvBadSelection);
        // Every name below becomes a line of the parameter file and of the
        // mining-base text.
        for (const Strings* list : {&activeFields, &supplementaryFields, &outputFields})
            for (const std::string& field : *list)
                if ((rc = zyrCheckNoLineBreak(field)) < 0)
                    return rc;
        for (const std::string* field : {&name, &clusterOutputField, &scoreField, &confidenceField,
                                         &secondClusterField, &secondScoreField, &inputResultName})
            if ((rc = zyrCheckNoLineBreak(*field)) < 0)
                return rc;
        if (fieldParams != nullptr)
            for (const auto& [key, params] : *fieldParams)
                if (params != nullptr &&
                    ((rc = zyrCheckNoLineBreak(params->keyFieldName())) < 0 ||
                     (rc = zyrCheckNoLineBreak(params->getSimilarityFunction())) < 0))
                    return rc;
        if (maxNbOfClusters < 0)
            return assignException(pcvException, -1, cvNegativeClusters,
                                   std::to_string(maxNbOfClusters));
        if (maxNbOfPasses < 0)
            return assignException(pcvException, -1, cvNegativePasses,
                                   std::to_string(maxNbOfPasses));
        if (!fieldWeights.empty() && fieldWeights.size() != activeFields.size())
            return assignException(pcvException, -1, cvWeightCount);
        if (registeredOutput != nullptr) {
            if (clusterOutputField.empty())
                return assignException(pcvException, -1, cvNoClusterField);
            if (contains(outputFields, clusterOutputField))
                return assignException(pcvException, -1, cvClusterFieldIsOutput,
                                       clusterOutputField);
            const std::pair<const std::string*, long> named[] = {
                {&scoreField, cvScoreFieldIsOutput},
                {&confidenceField, cvConfidenceIsOutput},
                {&secondClusterField, cvSecondClusterIsOutput},
                {&secondScoreField, cvSecondScoreIsOutput}};
            for (const auto& [field, message] : named)
                if (!field->empty() && contains(outputFields, *field))
                    return assignException(pcvException, -1, message, *field);
        }
        if (useMode == ZYR_USE_APPLICATION && registeredOutput == nullptr)
            return assignException(pcvException, -1, cvApplicationWithoutOutput);
        int loading = 0;
        ZYR_PortState port = ZYR_PortNormal;
        if (ZYRQueryLoadState(miningBase, loading) != 0 || ZYRQueryPortState(miningBase, port) != 0)
            return assignException(pcvException, -2, cvNoMiningBaseMsg);
        if (loading == 0 && port != ZYR_PortImport) {
            if (useMode == ZYR_USE_TEST)
                return assignException(pcvException, -1, cvUseModeTest, name);
            if (useMode == ZYR_USE_APPLICATION || !inputResultName.empty()) {
                ZYRResult* result = nullptr;
                rc = ZYRGetElement(miningBase, inputResultName, result);
                if (rc < 0)
                    return rc;
                if (result == nullptr)
                    return assignException(pcvException, -1, cvNoInputResult, inputResultName);
                const ZYR_ResultType found = result->getResultType();
                if (useMode == ZYR_USE_APPLICATION) {
                    const ZYR_ResultType wanted = type == ZYR_DEMOGRAPHIC_CLUSTERING
                                                      ? ZYR_CLUS_DEMO_RESULT
                                                      : ZYR_CLUS_NEURAL_RESULT;
                    if (found != wanted)
                        return assignException(pcvException, -1, cvWrongResultType, inputResultName,
                                               name);
                } else if (found == ZYR_CLUS_DEMO_APPL_RESULT ||
                           found == ZYR_CLUS_NEURAL_APPL_RESULT) {
                    return assignException(pcvException, -1, cvWrongResultType, inputResultName,
                                           "");
                }
            }
        }
        if (!outputFields.empty() && registeredOutput == nullptr) {
            assignException(pcvException, 1, cvOutputWithoutData);
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

short ZYRClusteringSettings::get(ZYR_ClusteringType& type, std::string& name,
                                 ZYRMiningBase*& miningBase, ZYRData*& inputData,
                                 Selections& selection, ZYR_UseMode& useMode, Strings& activeFields,
                                 Strings& supplementaryFields, ZYRData*& outputData,
                                 Strings& outputFields, std::string& clusterOutputField,
                                 std::string& scoreField, std::string& confidenceField,
                                 std::string& secondClusterField, std::string& secondScoreField,
                                 ZYRClusFieldParamsSet& fieldParams, long& maxNbOfPasses,
                                 long& maxNbOfClusters, ZYR_OutlierTreatment& outlierTreatment,
                                 std::string& inputResultName) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    try {
        type = ivClusType;
        name = ivName;
        miningBase = pivMiningBase;
        inputData = getInputData();
        selection = ivSelections;
        useMode = ivUseMode;
        activeFields = ivActiveFields;
        supplementaryFields = ivSupplementaryFields;
        outputData = getOutputData();
        outputFields = ivOutputFields;
        clusterOutputField = ivClusterOutputField;
        scoreField = ivScoreField;
        confidenceField = ivConfidenceField;
        secondClusterField = ivSecondClusterField;
        secondScoreField = ivSecondScoreField;
        fieldParams.clear();
        for (const auto& [key, params] : ivFieldParams)
            fieldParams[key] = new ZYRClusFieldParams(*params);
        maxNbOfPasses = ivMaxNbOfPasses;
        maxNbOfClusters = ivMaxNbOfClusters;
        outlierTreatment = ivOutlierTreatment;
        inputResultName = ivInputResultName;
        return ivRc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

short ZYRClusteringSettings::update(
    ZYR_ClusteringType type, std::string name, ZYRData* inputData, const Selections& selection,
    ZYR_UseMode useMode, const Strings& activeFields, const Strings& supplementaryFields,
    ZYRData* outputData, const Strings& outputFields, std::string clusterOutputField,
    std::string scoreField, std::string confidenceField, std::string secondClusterField,
    std::string secondScoreField, const ZYRClusFieldParamsSet& fieldParams, long maxNbOfPasses,
    long maxNbOfClusters, ZYR_OutlierTreatment outlierTreatment, std::string inputResultName) {
    try {
        ZYRData* input = nullptr;
        ZYRData* output = nullptr;
        short checked = clusCheckParameters(
            type, name, pivMiningBase, inputData, selection, useMode, activeFields,
            supplementaryFields, outputData, outputFields, clusterOutputField, scoreField, {},
            maxNbOfPasses, maxNbOfClusters, inputResultName, confidenceField, secondClusterField,
            secondScoreField, input, output, &fieldParams);
        if (checked >= 0) {
            const short names = checkResultNames(inputResultName, ivResultName, name);
            if (names < 0)
                checked = names;
        }
        if (checked < 0)
            return checked;
        const short renamed = renameAsValid(name);
        if (renamed < 0)
            return renamed;
        const short stored =
            store(type, input, selection, useMode, activeFields, supplementaryFields, output,
                  outputFields, clusterOutputField, scoreField, confidenceField, secondClusterField,
                  secondScoreField, fieldParams, maxNbOfPasses, maxNbOfClusters, outlierTreatment,
                  inputResultName);
        if (stored < 0)
            return stored;
        setUpdateMarks();
        ivRc = 0;
        return renamed != 0 ? renamed : checked;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

// --- parameter sets ---

short ZYRClusteringSettings::setDemoClusParameters(double similarityThreshold, double accuracy) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    ivSimilarityThreshold = similarityThreshold;
    ivAccuracy = accuracy;
    setUpdateMarks();
    ivRc = 0;
    return 0;
}

short ZYRClusteringSettings::getDemoClusParameters(double& similarityThreshold, double& accuracy) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    similarityThreshold = ivSimilarityThreshold;
    accuracy = ivAccuracy;
    return ivRc;
}

short ZYRClusteringSettings::setDemoClusParallelParameters(long npara, long nstripe, long nspan) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    ivNPara = npara;
    ivNStripe = nstripe;
    ivNSpan = nspan;
    setUpdateMarks();
    ivRc = 0;
    return 0;
}

short ZYRClusteringSettings::getDemoClusParallelParameters(long& npara, long& nstripe,
                                                           long& nspan) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    npara = ivNPara;
    nstripe = ivNStripe;
    nspan = ivNSpan;
    return ivRc;
}

short ZYRClusteringSettings::setNeuralClusParameters(ZYR_NetworkModel model, int normalizeData,
                                                     long rows, long columns) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    if (rows < 0)
        return assignException(pcvException, -1, cvNegativeRows, std::to_string(rows));
    if (columns < 0)
        return assignException(pcvException, -1, cvNegativeColumns, std::to_string(columns));
    ivNetworkModel = model;
    ivNormalizeData = normalizeData;
    ivNbOfNetworkRows = rows;
    ivNbOfNetworkColumns = columns;
    setUpdateMarks();
    ivRc = 0;
    return 0;
}

short ZYRClusteringSettings::getNeuralClusParameters(ZYR_NetworkModel& model, int& normalizeData,
                                                     long& rows, long& columns) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    model = ivNetworkModel;
    normalizeData = ivNormalizeData;
    rows = ivNbOfNetworkRows;
    columns = ivNbOfNetworkColumns;
    return ivRc;
}

short ZYRClusteringSettings::checkDemographicParameters(const Strings& activeFields, double value,
                                                        const std::vector<int>& firstList,
                                                        const std::vector<int>& secondList,
                                                        const std::vector<double>& realList) {
    if (value < 0.0)
        return assignException(pcvException, -1, cvNegativeReal, zyrParameterDouble(value));
    const size_t n = activeFields.size();
    if (!firstList.empty() && firstList.size() != n)
        return assignException(pcvException, -1, cvFirstListCount);
    if (!secondList.empty() && secondList.size() != n)
        return assignException(pcvException, -1, cvSecondListCount);
    if (!realList.empty() && realList.size() != n)
        return assignException(pcvException, -1, cvRealListCount);
    return 0;
}

short ZYRClusteringSettings::checkNeuralParameters(ZYR_NetworkModel, int) {
    return 0;
}

short ZYRClusteringSettings::putWeightingFlags(const std::vector<int>& first,
                                               const std::vector<int>& second,
                                               std::vector<long>* combined) {
    // A shorter second list would be read past its end.
    if (second.size() < first.size())
        return assignException(pcvException, -2, cvSecondListCount);
    for (size_t i = 0; i < first.size(); ++i)
        combined->push_back(4L * first[i] + 2L * second[i]);
    return 0;
}

short ZYRClusteringSettings::getWeightingFlags(const std::vector<long>& combined,
                                               std::vector<int>* first, std::vector<int>* second) {
    for (long code : combined) {
        first->push_back(static_cast<int>(code / 4));
        second->push_back(static_cast<int>((code / 2) % 2));
    }
    return 0;
}

void ZYRDelete(ZYRClusteringSettings* settings) {
    ZYRClusteringSettings::Pattern::zyrDelete(settings);
}
