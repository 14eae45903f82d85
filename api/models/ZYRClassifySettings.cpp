// ZYRClassifySettings: members and defaults, the checks of the common, tree
// and neural values, the parameter-set accessors and the object operations.
#include "api/models/ZYRClassifySettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRUseRel.h"
#include "api/core/ZYRUseRelT.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRValueMapping.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRModelSettingsSupport.h"
#include "api/results/ZYRResult.h"

#include <exception>

using namespace zyrmodels;

namespace {
// Each number is handed to assignException or checkInputResult and belongs to one refused
// condition, so a failed check can be told apart by its message even though the refusals share the
// return code -1.
constexpr long cvAverageError = 1803;
constexpr long cvWorstError = 1804;
constexpr long cvNoClassField = 1805;
constexpr long cvNoInputResult = 1806;
constexpr long cvInputResultMissing = 1811;
constexpr long cvNoOutputData = 1812;
constexpr long cvNoClassOutputField = 1813;
constexpr long cvClassOutputIsOutput = 1814;
constexpr long cvTypeZero = 1815;
constexpr long cvWrongResultType = 1817;
constexpr long cvErrorWeightArguments = 1818;
constexpr long cvInFraction = 1819;
constexpr long cvOutFraction = 1820;
constexpr long cvMaxPasses = 1928;

// The cast is unchecked, so this may only be given a relation whose target is a ZYRValueMapping,
// as relateErrorWeightTable builds it. Without a relation the answer is null.
ZYRValueMapping* mappingOf(const ZYRUseRel* relation) {
    return relation != nullptr ? static_cast<ZYRValueMapping*>(relation->getObject()) : nullptr;
}
} // namespace

ZYRClassifySettings* ZYRClassifySettings::pcvOriginalPtr = nullptr;

// Both constructors call this before anything else, so a failed creation still leaves defined
// values in these members. It does not touch ivSelections or pivErrorWeightTable, so it is no full
// reset for settings already in use.
void ZYRClassifySettings::setDefaults() {
    ivClassType = cvMiningClass;
    // Zero is the one type that clfCheckCommonParameters refuses by value. Default-constructed
    // settings therefore carry no usable algorithm until setClassifyAlg or a checked update stores
    // one.
    ivClassifyAlg = static_cast<ZYR_ClassificationType>(0);
    ivUseMode = ZYR_USE_TRAINING;
    ivInputFields.clear();
    ivOutputFields.clear();
    ivClassField.clear();
    ivInputResultName.clear();
    ivClassOutputField.clear();
    ivClassStrengthField.clear();
    ivAverageClassifError = 0.0;
    ivWorstCaseClassifError = 0.0;
    ivComputeSensitivity = 0;
    ivNormalizeData = 1;
    ivNetworkModel = ZYR_DEFAULT_MODEL;
    ivInFraction = 0;
    ivOutFraction = 0;
    ivMaxNbOfPasses = 0;
    ivNbHiddenUnits1 = 0;
    ivNbHiddenUnits2 = 0;
    ivNbHiddenUnits3 = 1;
    ivLearnRate = 0.0;
    ivMomentum = 0.0;
    ivOutlierTreatment = ZYR_AS_VALID_VALUES;
    ivTreeType = ZYR_PRUNED_TREE;
    ivMaxTreeDepth = 0;
    ivAttributeWeights.clear();
    ivPurity = 100.0;
    ivMinNbRecordsPerNode = 5;
    ivProdUnprunedTree = 1;
    ivProdDistributions = 1;
}

ZYRClassifySettings::ZYRClassifySettings() {
    setDefaults();
}

ZYRClassifySettings::ZYRClassifySettings(
    short& rc, ZYR_ClassificationType type, std::string name, ZYRMiningBase* base,
    ZYRData* inputData, Selections selection, std::vector<std::string>& inputFields,
    std::vector<std::string>& outputFields, std::string classField, ZYR_UseMode useMode,
    std::string inputResultName, ZYRData* outputData, std::string classOutputField) {
    setDefaults();
    // A constructor cannot return a code, so the outcome goes to rc and the caller must look at it
    // before using the object. The three callbacks are the check, the store of the input values
    // and the store of the class output field. They capture the parameters by reference and are
    // valid only while this constructor runs.
    rc = createChecked(
        name, base,
        [&](ZYRData*& input, ZYRData*& output) {
            return clfCheckCommonParameters(type, name, base, inputData, selection, useMode,
                                            inputFields, outputFields, classField, inputResultName,
                                            outputData, classOutputField, input, output);
        },
        [&] {
            storeInputValues(type, selection, inputFields, outputFields, classField, useMode,
                             inputResultName);
        },
        [&] { ivClassOutputField = classOutputField; });
}

// Shared by the constructor and update, so that both store the same set of values. Nothing is
// tested here; the callers supply clfCheckCommonParameters for that. The class output field is
// left out because it has a callback of its own.
void ZYRClassifySettings::storeInputValues(ZYR_ClassificationType type, const Selections& selection,
                                           const std::vector<std::string>& inputFields,
                                           const std::vector<std::string>& outputFields,
                                           const std::string& classField, int useMode,
                                           const std::string& inputResultName) {
    ivClassifyAlg = type;
    ivSelections = selection;
    ivInputFields = inputFields;
    ivOutputFields = outputFields;
    ivClassField = classField;
    ivUseMode = useMode;
    ivInputResultName = inputResultName;
}

// The relation to the error weight table is released last, after the object has left its base and
// Pattern::destroy has run. If deleteUseRelations was called earlier, the pointer is already null
// and the delete does nothing.
ZYRClassifySettings::~ZYRClassifySettings() {
    leaveBaseIfInvalid();
    Pattern::destroy(*this);
    // A copy keeps its own relation to the table until here.
    delete pivErrorWeightTable;
    pivErrorWeightTable = nullptr;
}

// Extends the inherited release by the one relation that this class adds. The pointer must be
// cleared afterwards, because the destructor and relateErrorWeightTable delete it again without
// asking.
void ZYRClassifySettings::deleteUseRelations() {
    ZYRModelSettingsT::deleteUseRelations();
    delete pivErrorWeightTable;
    pivErrorWeightTable = nullptr;
}

short ZYRClassifySettings::createObject(ZYR_ClassificationType type, std::string name,
                                        ZYRMiningBase* base, ZYRData* inputData,
                                        Selections selection, std::vector<std::string>& inputFields,
                                        std::vector<std::string>& outputFields,
                                        std::string classField, ZYR_UseMode useMode,
                                        std::string inputResultName, ZYRData* outputData,
                                        std::string classOutputField,
                                        ZYRClassifySettings*& created) {
    // Apart from the leading result pointer, the arguments stand in the order of the checked
    // constructor after its rc. Several neighbours share a type, such as the two field lists, so a
    // swap would compile unnoticed.
    return Pattern::createObject(created, type, name, base, inputData, selection, inputFields,
                                 outputFields, classField, useMode, inputResultName, outputData,
                                 classOutputField);
}

short ZYRClassifySettings::get(ZYR_ClassificationType& type, std::string& name,
                               ZYRMiningBase*& base, ZYRData*& inputData, Selections& selection,
                               std::vector<std::string>& inputFields,
                               std::vector<std::string>& outputFields, std::string& classField,
                               ZYR_UseMode& useMode, std::string& inputResultName,
                               ZYRData*& outputData, std::string& classOutputField) const {
    // Settings with a negative ivRc give -2 and leave every output argument as the caller had it.
    // Otherwise all outputs are filled and ivRc itself is returned, so success can be a positive
    // code as well as 0.
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    type = ivClassifyAlg;
    name = ivName;
    base = pivMiningBase;
    inputData = getInputData();
    selection = ivSelections;
    inputFields = ivInputFields;
    outputFields = ivOutputFields;
    classField = ivClassField;
    // The mode is kept as a plain number, so it is brought into the range 0 to 2 before the cast.
    // A stored 2 comes back as 2, while a stored 5 or -1 comes back as 0; the member itself stays
    // unchanged.
    useMode = static_cast<ZYR_UseMode>(ivUseMode >= 0 && ivUseMode <= 2 ? ivUseMode : 0);
    inputResultName = ivInputResultName;
    outputData = getOutputData();
    classOutputField = ivClassOutputField;
    return ivRc;
}

short ZYRClassifySettings::update(ZYR_ClassificationType type, std::string name, ZYRData* inputData,
                                  Selections selection, std::vector<std::string>& inputFields,
                                  std::vector<std::string>& outputFields, std::string classField,
                                  ZYR_UseMode useMode, std::string inputResultName,
                                  ZYRData* outputData, std::string classOutputField) {
    // Runs the same check and stores the same values as the constructor, but tests against the
    // present pivMiningBase. An update can thus rename the settings or change their data, yet
    // takes no other base.
    return updateChecked(
        name, inputResultName,
        [&](ZYRData*& input, ZYRData*& output) {
            return clfCheckCommonParameters(
                type, name, pivMiningBase, inputData, selection, useMode, inputFields, outputFields,
                classField, inputResultName, outputData, classOutputField, input, output);
        },
        [&] {
            storeInputValues(type, selection, inputFields, outputFields, classField, useMode,
                             inputResultName);
        },
        [&] { ivClassOutputField = classOutputField; });
}

// --- checks ---

short ZYRClassifySettings::clfCheckCommonParameters(
    ZYR_ClassificationType type, const std::string& name, ZYRMiningBase* base, ZYRData* inputData,
    const Selections&, int useMode, const std::vector<std::string>& inputFields,
    const std::vector<std::string>& outputFields, const std::string& classField,
    const std::string& inputResultName, ZYRData* outputData, const std::string& classOutputField,
    ZYRData*& registeredInput, ZYRData*& registeredOutput) {
    // Both results are cleared first, so an early refusal leaves no stale pointer behind. A later
    // refusal may come after they were filled, so the caller has to go by the return code and not
    // by the pointers.
    registeredInput = nullptr;
    registeredOutput = nullptr;
    try {
        if (type == 0)
            return assignException(pcvException, -1, cvTypeZero, name);
        // From here on the checks use registeredOutput and not the caller's outputData. A null
        // registeredOutput means that no output data takes part.
        short rc =
            registeredNamedInput(name, inputData, outputData, registeredInput, registeredOutput);
        if (rc < 0)
            return rc;
        // What is required depends on the mode. Training needs a class field; test needs a class
        // field and an input result; application needs an input result and output data, but no
        // class field.
        if (useMode == ZYR_USE_TRAINING || useMode == ZYR_USE_TEST) {
            if (classField.empty())
                return assignException(pcvException, -1, cvNoClassField);
        }
        if ((useMode == ZYR_USE_TEST || useMode == ZYR_USE_APPLICATION) && inputResultName.empty())
            return assignException(pcvException, -1, cvNoInputResult);
        // Zero was refused above, so each remaining type other than ZYR_TREE_CLASSIFICATION asks
        // for a neural result. A further algorithm would need its own case here.
        const ZYR_ResultType wanted =
            type == ZYR_TREE_CLASSIFICATION ? ZYR_CLF_TREE_RESULT : ZYR_CLF_NEURAL_RESULT;
        // The check also runs in training mode, where an empty result name has passed the test
        // above. The two message numbers let the shared check report a missing result and one of
        // the wrong type in terms of this class.
        if ((rc = checkInputResult(base, useMode, inputResultName, name, wanted,
                                   cvInputResultMissing, cvWrongResultType)) < 0)
            return rc;
        if (useMode == ZYR_USE_APPLICATION && registeredOutput == nullptr)
            return assignException(pcvException, -1, cvNoOutputData);
        // Output data is optional for training and test, but once given it needs a class output
        // field in every mode.
        if (registeredOutput != nullptr) {
            if (classOutputField.empty())
                return assignException(pcvException, -1, cvNoClassOutputField);
            // The predicted class must not share a name with a field that is already written to
            // the output. With output fields "id" and "age", the class output field "age" is
            // refused and "class" passes. The comparison is exact, so "Age" would pass as well.
            for (const std::string& field : outputFields)
                if (field == classOutputField)
                    return assignException(pcvException, -1, cvClassOutputIsOutput,
                                           classOutputField);
        }
        // Every one of these names is a line of the parameter file and of
        // the mining-base text.
        if ((rc = noLineBreaks(inputFields)) < 0 || (rc = noLineBreaks(outputFields)) < 0 ||
            (rc = noLineBreaks({classField, classOutputField, inputResultName})) < 0)
            return rc;
        return checkOutputFieldsHaveData(outputFields, registeredOutput);
    } catch (const std::exception& e) {
        // Exceptions end here as -3, so callers only have to deal with return codes. Refused
        // values give -1 instead.
        return assignException(pcvException, -3, &e);
    }
}

// Only the error weight table is examined; the unnamed parameters are accepted as they come. The
// registered mapping is handed back because setTreeClfParameters must relate to that one and not
// to the pointer it was given.
short ZYRClassifySettings::checkTreeClfParameters(ZYR_TreeType, int, int,
                                                  ZYRValueMapping* errorWeightTable, long, double,
                                                  long, const std::vector<double>&,
                                                  ZYRValueMapping*& registered) {
    registered = nullptr;
    // Having no table is valid. The result is 0 with a null registered, which later makes
    // relateErrorWeightTable drop a table set before.
    if (errorWeightTable == nullptr)
        return 0;
    short rc = errorWeightTable->originalPtr(registered, pcvException, 1);
    if (rc < 0)
        return rc;
    // A lookup can report success and still yield no mapping. This must be caught before the calls
    // below dereference the pointer.
    if (registered == nullptr)
        return -2;
    // A mapping that is itself invalid is refused with its own code. The pointer is reset so that
    // a refused mapping cannot be related by mistake.
    if ((rc = registered->checkRc()) < 0) {
        registered = nullptr;
        return rc;
    }
    // The table must have exactly two argument fields. A mapping with one or three is refused, and
    // the count found goes into the message.
    const size_t arguments = registered->getArgumentFields().size();
    if (arguments != 2) {
        registered = nullptr;
        return assignException(pcvException, -1, cvErrorWeightArguments, std::to_string(arguments));
    }
    return 0;
}

// Testing stops at the first refused value, so a call reports one error at a time. With inFraction
// -1 and maxPasses -5, only the fraction is reported.
short ZYRClassifySettings::checkNeuralClfParameters(ZYR_NetworkModel, double averageError,
                                                    double worstError, int, int, long inFraction,
                                                    long outFraction, long maxPasses, long hidden1,
                                                    long hidden2, long hidden3, double learnRate,
                                                    double momentum) {
    if (outside(averageError, 0.0, 100.0))
        return assignException(pcvException, -1, cvAverageError, text(averageError));
    if (outside(worstError, 0.0, 100.0))
        return assignException(pcvException, -1, cvWorstError, text(worstError));
    // Zero is accepted for both fractions and for the passes, and it is also what setDefaults
    // stores for them. Only negative values are refused.
    if (inFraction < 0)
        return assignException(pcvException, -1, cvInFraction, text(inFraction));
    if (outFraction < 0)
        return assignException(pcvException, -1, cvOutFraction, text(outFraction));
    if (maxPasses < 0)
        return assignException(pcvException, -1, cvMaxPasses, text(maxPasses));
    return checkNetwork(hidden1, hidden2, hidden3, learnRate, momentum);
}

// --- parameter sets ---

short ZYRClassifySettings::relateErrorWeightTable(ZYRValueMapping* registered) {
    // The settings hold at most one error weight relation, so the old one is deleted before a new
    // one is made. If the creation fails, the settings are left without a table and the call
    // returns -3.
    delete pivErrorWeightTable;
    pivErrorWeightTable = nullptr;
    // Null is the regular way to remove the table and counts as success.
    if (registered == nullptr)
        return 0;
    pivErrorWeightTable = ZYRUseRelT<ZYRClassifySettings>::create(this, registered);
    return pivErrorWeightTable == nullptr ? assignException(pcvException, -3, 1003) : 0;
}

short ZYRClassifySettings::setTreeClfParameters(ZYR_TreeType treeType, int produceUnprunedTree,
                                                int produceDistribution,
                                                ZYRValueMapping* errorWeightTable,
                                                long maxTreeDepth, double purity,
                                                long minRecordsPerNode,
                                                const std::vector<double>& attributeWeights) {
    // Declared outside the callbacks because they share it: the check fills it and the store step
    // relates to it. The store step must therefore never run without the check before it.
    ZYRValueMapping* registered = nullptr;
    return setChecked(
        [&] {
            return checkTreeClfParameters(treeType, produceUnprunedTree, produceDistribution,
                                          errorWeightTable, maxTreeDepth, purity, minRecordsPerNode,
                                          attributeWeights, registered);
        },
        [&] {
            // The plain values are written first and the relation is made last, since it is the
            // one step here that returns a code. That code becomes the result of the store step.
            ivTreeType = treeType;
            ivProdUnprunedTree = produceUnprunedTree;
            ivProdDistributions = produceDistribution;
            ivMaxTreeDepth = maxTreeDepth;
            ivPurity = purity;
            ivMinNbRecordsPerNode = minRecordsPerNode;
            ivAttributeWeights = attributeWeights;
            return relateErrorWeightTable(registered);
        });
}

short ZYRClassifySettings::getTreeClfParameters(ZYR_TreeType& treeType, int& produceUnprunedTree,
                                                int& produceDistribution,
                                                ZYRValueMapping*& errorWeightTable,
                                                long& maxTreeDepth, double& purity,
                                                long& minRecordsPerNode,
                                                std::vector<double>& attributeWeights) const {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    // Only a stored 0 is reported as ZYR_PRUNED_TREE; any other number comes back as
    // ZYR_UNPRUNED_TREE.
    treeType = ivTreeType == 0 ? ZYR_PRUNED_TREE : ZYR_UNPRUNED_TREE;
    produceUnprunedTree = ivProdUnprunedTree;
    produceDistribution = ivProdDistributions;
    // The caller receives the related mapping itself and not a copy, or null when no table is set.
    errorWeightTable = getErrorWeightTable();
    maxTreeDepth = ivMaxTreeDepth;
    purity = ivPurity;
    minRecordsPerNode = ivMinNbRecordsPerNode;
    attributeWeights = ivAttributeWeights;
    return ivRc;
}

short ZYRClassifySettings::setNeuralClfParameters(ZYR_NetworkModel model, double averageError,
                                                  double worstError, int computeSensitivity,
                                                  int normalizeData, long inFraction,
                                                  long outFraction, long maxPasses, long hidden1,
                                                  long hidden2, long hidden3, double learnRate,
                                                  double momentum) {
    // The values are handed over as a group: either the check refuses the call with the first bad
    // value, or the second callback stores all thirteen. A new neural value has to be added to the
    // check, the store step and getNeuralClfParameters alike.
    return setChecked(
        [&] {
            return checkNeuralClfParameters(model, averageError, worstError, computeSensitivity,
                                            normalizeData, inFraction, outFraction, maxPasses,
                                            hidden1, hidden2, hidden3, learnRate, momentum);
        },
        [&] {
            ivNetworkModel = model;
            ivAverageClassifError = averageError;
            ivWorstCaseClassifError = worstError;
            ivComputeSensitivity = computeSensitivity;
            ivNormalizeData = normalizeData;
            ivInFraction = inFraction;
            ivOutFraction = outFraction;
            ivMaxNbOfPasses = maxPasses;
            ivNbHiddenUnits1 = hidden1;
            ivNbHiddenUnits2 = hidden2;
            ivNbHiddenUnits3 = hidden3;
            ivLearnRate = learnRate;
            ivMomentum = momentum;
            // The explicit short gives this callback the same return type as the store step of the
            // tree values; a bare 0 would make it an int.
            return short(0);
        });
}

short ZYRClassifySettings::getNeuralClfParameters(ZYR_NetworkModel& model, double& averageError,
                                                  double& worstError, int& computeSensitivity,
                                                  int& normalizeData, long& inFraction,
                                                  long& outFraction, long& maxPasses, long& hidden1,
                                                  long& hidden2, long& hidden3, double& learnRate,
                                                  double& momentum) const {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    // As with the use mode, a stored number outside 0 to 2 is reported as 0, so a stored 3 reads
    // back as model 0.
    model = static_cast<ZYR_NetworkModel>(
        ivNetworkModel >= 0 && ivNetworkModel <= 2 ? ivNetworkModel : 0);
    averageError = ivAverageClassifError;
    worstError = ivWorstCaseClassifError;
    computeSensitivity = ivComputeSensitivity;
    normalizeData = ivNormalizeData;
    inFraction = ivInFraction;
    outFraction = ivOutFraction;
    maxPasses = ivMaxNbOfPasses;
    hidden1 = ivNbHiddenUnits1;
    hidden2 = ivNbHiddenUnits2;
    hidden3 = ivNbHiddenUnits3;
    learnRate = ivLearnRate;
    momentum = ivMomentum;
    return ivRc;
}

// --- single values ---

short ZYRClassifySettings::setAttributeWeights(const std::vector<double>& weights) {
    // A caller may pass the settings' own vector; the copy is then skipped and the weights stay as
    // they are.
    if (&weights != &ivAttributeWeights)
        ivAttributeWeights = weights;
    return 0;
}

// Unlike setTreeClfParameters, this stores the value directly without setChecked, and the result
// is 0 for any depth. The setters for the weights, the class strength field and the algorithm work
// the same way.
short ZYRClassifySettings::setMaxTreeDepth(long depth) {
    ivMaxTreeDepth = depth;
    return 0;
}

ZYRValueMapping* ZYRClassifySettings::getErrorWeightTable() const {
    return mappingOf(pivErrorWeightTable);
}

// Null removes the present table. For any other pointer the registered mapping is looked up first,
// and a failed lookup returns before the old relation is touched, so the earlier table stays in
// force.
short ZYRClassifySettings::setErrorWeightTable(const ZYRValueMapping* table) {
    if (table == nullptr)
        return relateErrorWeightTable(nullptr);
    ZYRValueMapping* registered = nullptr;
    const short rc =
        ZYROriginalVmpPtr(const_cast<ZYRValueMapping*>(table), registered, pcvException);
    if (rc < 0)
        return rc;
    const short related = relateErrorWeightTable(registered);
    // A failure to relate takes precedence; otherwise the code of the lookup is kept. If the
    // lookup gave 1 and the relation 0, the caller sees 1.
    return related < 0 ? related : rc;
}

// This field belongs neither to the checked constructor's arguments nor to those of update, so an
// update leaves it as set here. Its text is not tested at this point; checkLineBreaks covers it.
short ZYRClassifySettings::setClassStrengthField(const std::string& field) {
    ivClassStrengthField = field;
    return 0;
}

short ZYRClassifySettings::setClassifyAlg(ZYR_ClassificationType type) {
    ivClassifyAlg = type;
    return 0;
}

// Tests the names as they are stored now, which also catches a class strength field set without a
// check. The first nonzero code, positive or negative, ends the chain and is returned. The input
// result name is not part of this test; clfCheckCommonParameters looks at it before it is stored.
short ZYRClassifySettings::checkLineBreaks() const {
    short rc = noLineBreaks(ivInputFields);
    if (rc == 0)
        rc = noLineBreaks(ivOutputFields);
    if (rc == 0)
        rc = noLineBreaks({ivClassField, ivClassOutputField, ivClassStrengthField});
    return rc;
}

// Deletion goes through the same Pattern helper that createObject uses, which keeps making and
// removing settings in one place.
void ZYRDelete(ZYRClassifySettings* settings) {
    ZYRClassifySettings::Pattern::zyrDelete(settings);
}
