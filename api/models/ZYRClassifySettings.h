// ZYRClassifySettings: the settings of a classification run (class 11):
// tree or neural classification of an input data object in training, test
// or application mode, with the tree and the neural parameter sets and an
// optional error-weight table (a value mapping of two argument fields).
//
// ZYRClassifySettings.cpp holds the members, checks and object operations,
// ZYRClassifySettingsRun.cpp the run preparation and the function part of
// the kernel parameter file, ZYRClassifySettingsText.cpp the mining-base
// text and the registration of the readers and the typed-pointer deleter.
//
// Operations return 0, 1 (warning) or a negative severity, with the message
// in the session's exception.
#ifndef ZYR_API_MODELS_ZYRCLASSIFYSETTINGS_H
#define ZYR_API_MODELS_ZYRCLASSIFYSETTINGS_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/core/ZYRSettings.h"
#include "api/models/ZYRModelSettingsT.h"
#include "api/models/ZYRModelWords.h"

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

class ZYRData;
class ZYRIFStream;
class ZYROFStream;
class ZYRUseRel;
class ZYRValueMapping;

// 0 is refused by every check, other values by the run preparation.
enum ZYR_ClassificationType : int { ZYR_TREE_CLASSIFICATION = 1, ZYR_NEURAL_CLASSIFICATION = 2 };
enum ZYR_TreeType : int { ZYR_PRUNED_TREE = 0, ZYR_UNPRUNED_TREE = 1 };

class ZYRClassifySettings : public ZYRModelSettingsT<ZYRClassifySettings> {
    friend class ZYRModelSettingsT<ZYRClassifySettings>;

public:
    using Pattern = ZYRObjectPatternT<ZYRClassifySettings>;
    static constexpr ZYR_MiningClass cvMiningClass = 11;
    static constexpr ZYR_MiningClass cvPatternClass = 11;
    static constexpr long cvInvalidObjectMsg = 1800;
    static constexpr long cvNotFoundMsg = 1801;
    static constexpr long cvCopyMsg = 1802;
    static ZYRClassifySettings* pcvOriginalPtr;

    ZYRClassifySettings();
    ZYRClassifySettings(short& rc, ZYR_ClassificationType type, std::string name,
                        ZYRMiningBase* base, ZYRData* inputData, Selections selection,
                        std::vector<std::string>& inputFields,
                        std::vector<std::string>& outputFields, std::string classField,
                        ZYR_UseMode useMode, std::string inputResultName, ZYRData* outputData,
                        std::string classOutputField);
    // One object of the mining-base text ("Version6" or "Version6.1.00").
    ZYRClassifySettings(short& rc, ZYRMiningBase* base, std::istream& in,
                        const std::string& version);
    ~ZYRClassifySettings() override;

    static short createObject(ZYR_ClassificationType type, std::string name, ZYRMiningBase* base,
                              ZYRData* inputData, Selections selection,
                              std::vector<std::string>& inputFields,
                              std::vector<std::string>& outputFields, std::string classField,
                              ZYR_UseMode useMode, std::string inputResultName, ZYRData* outputData,
                              std::string classOutputField, ZYRClassifySettings*& created);
    short get(ZYR_ClassificationType& type, std::string& name, ZYRMiningBase*& base,
              ZYRData*& inputData, Selections& selection, std::vector<std::string>& inputFields,
              std::vector<std::string>& outputFields, std::string& classField, ZYR_UseMode& useMode,
              std::string& inputResultName, ZYRData*& outputData,
              std::string& classOutputField) const;
    short update(ZYR_ClassificationType type, std::string name, ZYRData* inputData,
                 Selections selection, std::vector<std::string>& inputFields,
                 std::vector<std::string>& outputFields, std::string classField,
                 ZYR_UseMode useMode, std::string inputResultName, ZYRData* outputData,
                 std::string classOutputField);

    // The object's own lines of the mining-base text, after the common part.
    void saveValues(std::ostream& out) const;

    // --- parameter sets ---
    short setTreeClfParameters(ZYR_TreeType treeType, int produceUnprunedTree,
                               int produceDistribution, ZYRValueMapping* errorWeightTable,
                               long maxTreeDepth, double purity, long minRecordsPerNode,
                               const std::vector<double>& attributeWeights);
    short getTreeClfParameters(ZYR_TreeType& treeType, int& produceUnprunedTree,
                               int& produceDistribution, ZYRValueMapping*& errorWeightTable,
                               long& maxTreeDepth, double& purity, long& minRecordsPerNode,
                               std::vector<double>& attributeWeights) const;
    short setNeuralClfParameters(ZYR_NetworkModel model, double averageError, double worstError,
                                 int computeSensitivity, int normalizeData, long inFraction,
                                 long outFraction, long maxPasses, long hidden1, long hidden2,
                                 long hidden3, double learnRate, double momentum);
    short getNeuralClfParameters(ZYR_NetworkModel& model, double& averageError, double& worstError,
                                 int& computeSensitivity, int& normalizeData, long& inFraction,
                                 long& outFraction, long& maxPasses, long& hidden1, long& hidden2,
                                 long& hidden3, double& learnRate, double& momentum) const;

    // --- single values, unchecked ---
    std::vector<double>& getAttributeWeights() { return ivAttributeWeights; }
    short setAttributeWeights(const std::vector<double>& weights);
    long getMaxTreeDepth() const { return ivMaxTreeDepth; }
    short setMaxTreeDepth(long depth);
    ZYRValueMapping* getErrorWeightTable() const;
    short setErrorWeightTable(const ZYRValueMapping* table);
    const std::string& getClassStrengthField() const { return ivClassStrengthField; }
    short setClassStrengthField(const std::string& field);
    ZYR_ClassificationType getClassifyAlg() const { return ivClassifyAlg; }
    short setClassifyAlg(ZYR_ClassificationType type);
    std::string getInputResultName() const override { return ivInputResultName; }
    // The stored outlier treatment and use mode (which only the mining-base
    // text changes or may hold out of range).
    int getOutlierTreatment() const { return ivOutlierTreatment; }
    int getUseModeValue() const { return ivUseMode; }

    // --- checks ---
    static short clfCheckCommonParameters(
        ZYR_ClassificationType type, const std::string& name, ZYRMiningBase* base,
        ZYRData* inputData, const Selections& selection, int useMode,
        const std::vector<std::string>& inputFields, const std::vector<std::string>& outputFields,
        const std::string& classField, const std::string& inputResultName, ZYRData* outputData,
        const std::string& classOutputField, ZYRData*& registeredInput, ZYRData*& registeredOutput);
    static short checkTreeClfParameters(ZYR_TreeType treeType, int produceUnprunedTree,
                                        int produceDistribution, ZYRValueMapping* errorWeightTable,
                                        long maxTreeDepth, double purity, long minRecordsPerNode,
                                        const std::vector<double>& attributeWeights,
                                        ZYRValueMapping*& registered);
    static short checkNeuralClfParameters(ZYR_NetworkModel model, double averageError,
                                          double worstError, int computeSensitivity,
                                          int normalizeData, long inFraction, long outFraction,
                                          long maxPasses, long hidden1, long hidden2, long hidden3,
                                          double learnRate, double momentum);

    // --- run (ZYRClassifySettingsRun.cpp) ---
    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long requested, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override;
    std::set<ZYRValueMapping*> getValueMappings() override;
    // The error-weight table goes with the settings text of a run.
    void addRunObjects(std::vector<ZYRObjectSet>& sets);
    // The common part, then the tree or the neural part.
    short writeFunctionParts(ZYROFStream& out, ZYROutputInfoSet& outputInfo);
    short writeClassificationParameters(ZYROFStream& out, ZYROutputInfoSet& outputInfo);
    short writeTreeClassifParameters(ZYROFStream& out);
    short writeNeuralClassifParameters(ZYROFStream& out);

    // --- mining-base text (ZYRClassifySettingsText.cpp) ---
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base);

    // The object pattern's hook: the data relations, then the error-weight
    // table's.
    void deleteUseRelations();

protected:
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    void setDefaults();
    // The checked common values that go before the output data.
    void storeInputValues(ZYR_ClassificationType type, const Selections& selection,
                          const std::vector<std::string>& inputFields,
                          const std::vector<std::string>& outputFields,
                          const std::string& classField, int useMode,
                          const std::string& inputResultName);
    short relateErrorWeightTable(ZYRValueMapping* registered);
    // 1017 for a line break in a name the files carry as a line.
    short checkLineBreaks() const;
    // 1824 for a use mode, network model or outlier treatment that the
    // writers have no word for.
    short checkWords() const;

    ZYR_ClassificationType ivClassifyAlg;
    int ivUseMode;
    std::vector<std::string> ivInputFields;
    std::vector<std::string> ivOutputFields;
    std::string ivClassField;
    std::string ivInputResultName;
    std::string ivClassOutputField;
    std::string ivClassStrengthField;
    ZYRUseRel* pivErrorWeightTable = nullptr;
    double ivAverageClassifError;
    double ivWorstCaseClassifError;
    int ivComputeSensitivity;
    int ivNormalizeData;
    int ivNetworkModel;
    long ivInFraction;
    long ivOutFraction;
    long ivMaxNbOfPasses;
    long ivNbHiddenUnits1;
    long ivNbHiddenUnits2;
    long ivNbHiddenUnits3;
    double ivLearnRate;
    double ivMomentum;
    int ivOutlierTreatment;
    int ivTreeType;
    long ivMaxTreeDepth;
    std::vector<double> ivAttributeWeights;
    double ivPurity;
    long ivMinNbRecordsPerNode;
    int ivProdUnprunedTree;
    int ivProdDistributions;
    // The weights of the input fields that the last function part wrote.
    std::vector<double> ivWrittenWeights;
};

void ZYRDelete(ZYRClassifySettings* settings);

#endif
