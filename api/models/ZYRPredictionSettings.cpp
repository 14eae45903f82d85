// ZYRPredictionSettings: members and defaults, the checks of the common,
// value-prediction and neural values, the quantile limits, the
// parameter-set accessors and the object operations.
#include "api/models/ZYRPredictionSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRModelSettingsSupport.h"
#include "api/results/ZYRResult.h"

#include <algorithm>
#include <exception>

using namespace zyrmodels;

namespace {
// Message numbers for assignException. In the checks below, a refused value goes out with severity
// -1 and, where there is one, the offending value as insert; only the missing prediction type uses
// -2.
constexpr long cvBadSelection = 1600;
constexpr long cvQuantileRange = 1853;
constexpr long cvQuantileOrder = 1863;
constexpr long cvMaxPasses = 1959;
constexpr long cvMinPasses = 1960;
constexpr long cvMaxCenters = 1961;
constexpr long cvMinRegionSize = 1962;
constexpr long cvAccuracy = 1963;
constexpr long cvInFraction = 1964;
constexpr long cvOutFraction = 1965;
constexpr long cvNoValueField = 1966;
constexpr long cvNoPredictedField = 1967;
constexpr long cvValueIsOutput = 1968;
constexpr long cvNoOutputData = 1969;
constexpr long cvInputResultMissing = 1970;
constexpr long cvNoRegionField = 1971;
constexpr long cvRegionIsOutput = 1972;
constexpr long cvMaxErrorRate = 1973;
constexpr long cvAvgErrorRate = 1974;
constexpr long cvWindowsSize = 1975;
constexpr long cvForecastHorizon = 1976;
constexpr long cvDecayFactor = 1977;
constexpr long cvTypeZero = 1978;
constexpr long cvWrongResultType = 1980;

// The default list holds neither 0 nor 100, whereas a list built by setQuantileLimits() starts at
// 0 and ends at 100. Code that reads ivQuantileLimits has to cope with both shapes.
const std::vector<double> cvDefaultLimits = {2.0, 10.0, 25.0, 50.0, 75.0, 90.0, 98.0};

// Exact comparison, so upper and lower case differ. An empty name would match an empty entry,
// which is why both callers deal with the empty name before they ask.
bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
} // namespace

ZYRPredictionSettings* ZYRPredictionSettings::pcvOriginalPtr = nullptr;

// Both constructors run this first, so an object whose creating check fails still has defined
// values in these members. It assigns members only; registration and validity are left to
// createChecked().
void ZYRPredictionSettings::setDefaults() {
    ivClassType = cvMiningClass;
    ivUseMode = ZYR_USE_TRAINING;
    ivActiveFields.clear();
    ivSupplementaryFields.clear();
    ivPredictedField.clear();
    ivOutputFields.clear();
    ivValueField.clear();
    ivMaxNbOfPasses = 0;
    ivInFraction = 0;
    ivOutFraction = 0;
    ivInputResultName.clear();
    // Zero stands for no type chosen: checkCommonParameters() refuses it, so a default-constructed
    // object has to get a type before its values would pass that check.
    ivPredictionType = static_cast<ZYR_PredictionType>(0);
    ivProduceGainChart = 0;
    ivComputeQuantiles = 0;
    ivLowerQuantileField.clear();
    ivUpperQuantileField.clear();
    ivQuantileLimits = cvDefaultLimits;
    ivRegionNbField.clear();
    ivMinNbOfPasses = 0;
    ivMaxNbOfCenters = 0;
    ivMinRegionSize = 0;
    ivAccuracy = 0.0;
    ivPredictedValues.clear();
    ivNetworkModel = ZYR_DEFAULT_MODEL;
    ivNbHiddenUnits1 = 0;
    ivNbHiddenUnits2 = 0;
    ivNbHiddenUnits3 = 1;
    ivNormalizeData = 1;
    ivLearnRate = 0.0;
    ivMomentum = 0.0;
    ivMaxErrorRate = 0.2;
    ivAvgErrorRate = 0.1;
    ivWindowsSize = 1;
    ivForecastHorizon = 0;
    ivFeedbackType = ZYR_NO_FEEDBACK;
    ivDecayFactor = 0.0;
    ivOutlierTreatment = ZYR_AS_VALID_VALUES;
}

ZYRPredictionSettings::ZYRPredictionSettings() {
    setDefaults();
}

ZYRPredictionSettings::ZYRPredictionSettings(
    short& rc, ZYR_PredictionType type, std::string name, ZYRMiningBase* base, ZYRData* inputData,
    const Selections& selection, ZYR_UseMode useMode, Strings& activeFields,
    Strings& supplementaryFields, std::string predictedField, ZYRData* outputData,
    Strings& outputFields, std::string valueField, long maxNbOfPasses, long inFraction,
    long outFraction, std::string inputResultName, int produceGainChart, int computeQuantiles,
    std::string lowerQuantileField, std::string upperQuantileField) {
    setDefaults();
    // The defaults must be in place before this call, because createChecked() stores values only
    // after the check has passed. Its result goes to the caller in rc and is also kept as ivRc,
    // the state that the getters and the parameter-set setters test later.
    rc = createChecked(
        name, base,
        [&](ZYRData*& input, ZYRData*& output) {
            // The check fills input and output with the registered data objects, and
            // createChecked() stores those instead of the pointers the caller passed.
            return checkCommonParameters(
                type, name, base, inputData, selection, useMode, activeFields, supplementaryFields,
                predictedField, outputData, outputFields, valueField, maxNbOfPasses, inFraction,
                outFraction, inputResultName, produceGainChart, computeQuantiles,
                lowerQuantileField, upperQuantileField, input, output);
        },
        [&] {
            // Runs between setInputData() and setOutputData(), so a refused input data leaves
            // these members at their defaults.
            storeInputValues(type, selection, useMode, activeFields, supplementaryFields);
            ivPredictedField = predictedField;
        },
        [&] {
            storeOutputValues(outputFields, valueField, maxNbOfPasses, inFraction, outFraction,
                              inputResultName, produceGainChart, computeQuantiles,
                              lowerQuantileField, upperQuantileField);
        });
}

// Plain assignment without any test: the constructor and update() both reach it only after
// checkCommonParameters() has accepted the same values. useMode is an int here because the member
// can also hold a number from the old form that is outside the enumeration.
void ZYRPredictionSettings::storeInputValues(ZYR_PredictionType type, const Selections& selection,
                                             int useMode, const Strings& activeFields,
                                             const Strings& supplementaryFields) {
    ivPredictionType = type;
    ivSelections = selection;
    ivUseMode = useMode;
    ivActiveFields = activeFields;
    ivSupplementaryFields = supplementaryFields;
}

// The second half of the common values, stored once the output data has been accepted. The
// quantile limits and the value-prediction and neural sets are not touched, so an update keeps
// what their own setters stored.
void ZYRPredictionSettings::storeOutputValues(const Strings& outputFields,
                                              const std::string& valueField, long maxNbOfPasses,
                                              long inFraction, long outFraction,
                                              const std::string& inputResultName,
                                              int produceGainChart, int computeQuantiles,
                                              const std::string& lowerQuantileField,
                                              const std::string& upperQuantileField) {
    ivOutputFields = outputFields;
    ivValueField = valueField;
    ivMaxNbOfPasses = maxNbOfPasses;
    ivInFraction = inFraction;
    ivOutFraction = outFraction;
    ivInputResultName = inputResultName;
    ivProduceGainChart = produceGainChart;
    ivComputeQuantiles = computeQuantiles;
    ivLowerQuantileField = lowerQuantileField;
    ivUpperQuantileField = upperQuantileField;
}

// Both steps stand in this body because the members of this class still exist here; they are gone
// by the time the base class destructors run.
ZYRPredictionSettings::~ZYRPredictionSettings() {
    leaveBaseIfInvalid();
    Pattern::destroy(*this);
}

short ZYRPredictionSettings::createObject(
    ZYR_PredictionType type, std::string name, ZYRMiningBase* base, ZYRData* inputData,
    const Selections& selection, ZYR_UseMode useMode, Strings& activeFields,
    Strings& supplementaryFields, std::string predictedField, ZYRData* outputData,
    Strings& outputFields, std::string valueField, long maxNbOfPasses, long inFraction,
    long outFraction, std::string inputResultName, int produceGainChart, int computeQuantiles,
    std::string lowerQuantileField, std::string upperQuantileField,
    ZYRPredictionSettings*& created) {
    // After created, the arguments follow the order of the creating constructor without its
    // leading rc. A parameter added to that constructor has to be added here at the same place.
    return Pattern::createObject(created, type, name, base, inputData, selection, useMode,
                                 activeFields, supplementaryFields, predictedField, outputData,
                                 outputFields, valueField, maxNbOfPasses, inFraction, outFraction,
                                 inputResultName, produceGainChart, computeQuantiles,
                                 lowerQuantileField, upperQuantileField);
}

short ZYRPredictionSettings::get(ZYR_PredictionType& type, std::string& name, ZYRMiningBase*& base,
                                 ZYRData*& inputData, Selections& selection, ZYR_UseMode& useMode,
                                 Strings& activeFields, Strings& supplementaryFields,
                                 std::string& predictedField, ZYRData*& outputData,
                                 Strings& outputFields, std::string& valueField,
                                 long& maxNbOfPasses, long& inFraction, long& outFraction,
                                 std::string& inputResultName, int& produceGainChart,
                                 int& computeQuantiles, std::string& lowerQuantileField,
                                 std::string& upperQuantileField) const {
    // An invalid object gives nothing away: the return comes before the first assignment, so the
    // caller's variables keep their old contents.
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    type = ivPredictionType;
    name = ivName;
    base = pivMiningBase;
    inputData = getInputData();
    selection = ivSelections;
    // The member is an int that adoptOld() fills from the old form without a range test. A number
    // outside 0 to 2, say 7, is therefore reported as 0, which is training, while the member keeps
    // the 7.
    useMode = static_cast<ZYR_UseMode>(ivUseMode >= 0 && ivUseMode <= 2 ? ivUseMode : 0);
    activeFields = ivActiveFields;
    supplementaryFields = ivSupplementaryFields;
    predictedField = ivPredictedField;
    outputData = getOutputData();
    outputFields = ivOutputFields;
    valueField = ivValueField;
    maxNbOfPasses = ivMaxNbOfPasses;
    inFraction = ivInFraction;
    outFraction = ivOutFraction;
    inputResultName = ivInputResultName;
    produceGainChart = ivProduceGainChart;
    computeQuantiles = ivComputeQuantiles;
    lowerQuantileField = ivLowerQuantileField;
    upperQuantileField = ivUpperQuantileField;
    // Not simply 0: createChecked() and setChecked() also store a positive code, a warning, and
    // the caller gets it again here.
    return ivRc;
}

short ZYRPredictionSettings::update(ZYR_PredictionType type, std::string name, ZYRData* inputData,
                                    const Selections& selection, ZYR_UseMode useMode,
                                    Strings& activeFields, Strings& supplementaryFields,
                                    std::string predictedField, ZYRData* outputData,
                                    Strings& outputFields, std::string valueField,
                                    long maxNbOfPasses, long inFraction, long outFraction,
                                    std::string inputResultName, int produceGainChart,
                                    int computeQuantiles, std::string lowerQuantileField,
                                    std::string upperQuantileField) {
    // No member is assigned until both the check and the comparison of the result names have
    // passed. Then come the rename, the input data with its values, and the output data with its
    // values. Success sets ivRc to 0, so an update also makes an object valid again after a
    // refused parameter set.
    return updateChecked(
        name, inputResultName,
        [&](ZYRData*& input, ZYRData*& output) {
            // The object stays in its mining base, so the stored base is used where the
            // constructor passes the one it was given.
            return checkCommonParameters(
                type, name, pivMiningBase, inputData, selection, useMode, activeFields,
                supplementaryFields, predictedField, outputData, outputFields, valueField,
                maxNbOfPasses, inFraction, outFraction, inputResultName, produceGainChart,
                computeQuantiles, lowerQuantileField, upperQuantileField, input, output);
        },
        [&] { storeInputValues(type, selection, useMode, activeFields, supplementaryFields); },
        // Unlike a new object, an update stores the predicted field after the
        // output data: a refused output data leaves the old one.
        [&] {
            ivPredictedField = predictedField;
            storeOutputValues(outputFields, valueField, maxNbOfPasses, inFraction, outFraction,
                              inputResultName, produceGainChart, computeQuantiles,
                              lowerQuantileField, upperQuantileField);
        });
}

// --- checks ---

short ZYRPredictionSettings::checkCommonParameters(
    ZYR_PredictionType type, const std::string& name, ZYRMiningBase* base, ZYRData* inputData,
    const Selections& selection, int useMode, const Strings& activeFields,
    const Strings& supplementaryFields, const std::string& predictedField, ZYRData* outputData,
    const Strings& outputFields, const std::string& valueField, long maxNbOfPasses, long inFraction,
    long outFraction, const std::string& inputResultName, int, int,
    const std::string& lowerQuantileField, const std::string& upperQuantileField,
    ZYRData*& registeredInput, ZYRData*& registeredOutput) {
    // Cleared before the first test, so that an early return hands back null pointers and not
    // whatever the caller had in them. The tests below run in a fixed order and the first failure
    // decides the message.
    registeredInput = nullptr;
    registeredOutput = nullptr;
    // Copying names and building messages can throw, for instance when memory runs out. The
    // handler at the end turns that into a return code, so no standard exception leaves the check.
    try {
        // Tested first because the type later selects the kind of input result: there, everything
        // but value prediction counts as neural, and a zero would slip into that branch.
        if (type == 0)
            return assignException(pcvException, -2, cvTypeZero, name);
        // From here on the tests look at the registered objects, not at the caller's pointers.
        // Whether output data exists is thus decided by registeredOutput.
        short rc =
            registeredNamedInput(name, inputData, outputData, registeredInput, registeredOutput);
        if (rc < 0)
            return rc;
        // The selection is a list of conjunctions of atoms. One atom with a negative state refuses
        // the whole selection, while an atom that carries only a warning passes.
        for (const auto& conjunction : selection)
            for (const ZYRAtomicSelection& atom : conjunction)
                if (atom.getRc() < 0)
                    return assignException(pcvException, -1, cvBadSelection);
        // These three numbers matter for training alone. With maxNbOfPasses at -5, a training run
        // is refused with message 1959, while in test mode the same value passes. Zero is
        // accepted, being also the default.
        if (useMode == ZYR_USE_TRAINING) {
            if (maxNbOfPasses < 0)
                return assignException(pcvException, -1, cvMaxPasses, text(maxNbOfPasses));
            if (inFraction < 0)
                return assignException(pcvException, -1, cvInFraction, text(inFraction));
            if (outFraction < 0)
                return assignException(pcvException, -1, cvOutFraction, text(outFraction));
        }
        // Application is the one mode that insists on output data; training and test may go
        // without it.
        if (useMode == ZYR_USE_APPLICATION && registeredOutput == nullptr)
            return assignException(pcvException, -1, cvNoOutputData);
        // Output data brings two duties: a value field must be named, and it must not also be
        // listed as an output field. With the output fields A and V and the value field V, the
        // second test refuses V with message 1968.
        if (registeredOutput != nullptr) {
            if (valueField.empty())
                return assignException(pcvException, -1, cvNoValueField);
            if (contains(outputFields, valueField))
                return assignException(pcvException, -1, cvValueIsOutput, valueField);
        }
        // Training and test need to know which field is predicted. An application run may leave it
        // empty.
        if (useMode != ZYR_USE_APPLICATION && predictedField.empty())
            return assignException(pcvException, -1, cvNoPredictedField);
        // An input result must fit the prediction type: value prediction takes ZYR_PRE_RESULT, and
        // each other type takes ZYR_PRE_NEURAL_RESULT.
        const ZYR_ResultType wanted =
            type == ZYR_VALUE_PREDICTION ? ZYR_PRE_RESULT : ZYR_PRE_NEURAL_RESULT;
        if ((rc = checkInputResult(base, useMode, inputResultName, name, wanted,
                                   cvInputResultMissing, cvWrongResultType)) < 0)
            return rc;
        // Each of these names is a line of the parameter file and of the
        // mining-base text.
        if ((rc = noLineBreaks(activeFields)) < 0 || (rc = noLineBreaks(supplementaryFields)) < 0 ||
            (rc = noLineBreaks(outputFields)) < 0 ||
            (rc = noLineBreaks({predictedField, valueField, inputResultName, lowerQuantileField,
                                upperQuantileField})) < 0)
            return rc;
        // Runs last, and its code becomes the code of the whole check. A positive code from an
        // earlier step has been overwritten by then and does not reach the caller.
        return checkOutputFieldsHaveData(outputFields, registeredOutput);
    } catch (const std::exception& e) {
        // Severity -3 sets a caught exception apart from the -1 and -2 of refused values. Being
        // negative, it stops createChecked() and updateChecked() before anything is stored.
        return assignException(pcvException, -3, &e);
    }
}

// Mixes two sources: the type, output data, output fields and use mode come from the values
// already stored in the object, the rest from the caller's new set. It only judges; storing is
// left to the setter.
short ZYRPredictionSettings::checkValuePredParameters(ZYR_PredictionType type, ZYRData* outputData,
                                                      Strings outputFields, int useMode,
                                                      const std::string& regionNbField,
                                                      long minNbOfPasses, long maxNbOfCenters,
                                                      long minRegionSize, double accuracy,
                                                      const std::set<std::string>& values) {
    // As with the common numbers, the ranges count for training only. A minRegionSize of -1 gives
    // message 1962 in training and passes in the other modes.
    if (useMode == ZYR_USE_TRAINING) {
        if (minNbOfPasses < 0)
            return assignException(pcvException, -1, cvMinPasses, text(minNbOfPasses));
        if (maxNbOfCenters < 0)
            return assignException(pcvException, -1, cvMaxCenters, text(maxNbOfCenters));
        if (minRegionSize < 0)
            return assignException(pcvException, -1, cvMinRegionSize, text(minRegionSize));
        if (negative(accuracy))
            return assignException(pcvException, -1, cvAccuracy, text(accuracy));
    }
    // Names are tested for line breaks in each mode, and before the early return below, so a set
    // without output data is covered too.
    short rc = noLineBreaks({regionNbField});
    if (rc == 0)
        rc = noLineBreaks(Strings(values.begin(), values.end()));
    if (rc < 0)
        return rc;
    // Without output data there is no place for a region field, so neither its presence nor a
    // clash of names is examined.
    if (outputData == nullptr)
        return 0;
    ZYRData* registered = nullptr;
    if ((rc = outputData->originalPtr(registered, pcvException)) < 0)
        return rc;
    // Drops whatever message the lookup left in the session, so that an accepted set does not
    // appear to have failed. It must stay behind the test for a negative code, whose message the
    // caller still needs.
    ZYRException::clear(pcvException);
    if (registered == nullptr)
        return rc;
    // Only value prediction requires a region field. The other types may leave it empty, and the
    // next test then skips the comparison.
    if (type == ZYR_VALUE_PREDICTION && regionNbField.empty())
        return assignException(pcvException, -1, cvNoRegionField);
    // The same rule as for the value field: with the output fields A and R, the region field R is
    // refused with message 1972.
    if (!regionNbField.empty() && contains(outputFields, regionNbField))
        return assignException(pcvException, -1, cvRegionIsOutput, regionNbField);
    return rc;
}

// The unnamed parameters (use mode, network model, normalizing and feedback) are not examined.
// Unlike the value-prediction numbers, these ranges therefore hold in each use mode.
short ZYRPredictionSettings::checkNeuralPredParameters(int, ZYR_NetworkModel, long hidden1,
                                                       long hidden2, long hidden3, int,
                                                       double learnRate, double momentum,
                                                       double maxErrorRate, double avgErrorRate,
                                                       long windowsSize, long forecastHorizon,
                                                       ZYR_FeedbackType, double decayFactor) {
    // The hidden units, learning rate and momentum go first through a shared helper. A positive
    // code from it is not passed on, since the check ends with a plain 0.
    if (const short rc = checkNetwork(hidden1, hidden2, hidden3, learnRate, momentum); rc < 0)
        return rc;
    // Both error rates are held to the range from 0 to 100. A maximum of 150 gives message 1973,
    // while the defaults 0.2 and 0.1 lie well inside. The two rates are not compared with each
    // other.
    if (outside(maxErrorRate, 0.0, 100.0))
        return assignException(pcvException, -1, cvMaxErrorRate, text(maxErrorRate));
    if (outside(avgErrorRate, 0.0, 100.0))
        return assignException(pcvException, -1, cvAvgErrorRate, text(avgErrorRate));
    // Only negative numbers are refused here and for the horizon, so a window size of 0 passes
    // although the default is 1.
    if (windowsSize < 0)
        return assignException(pcvException, -1, cvWindowsSize, text(windowsSize));
    if (forecastHorizon < 0)
        return assignException(pcvException, -1, cvForecastHorizon, text(forecastHorizon));
    if (negative(decayFactor))
        return assignException(pcvException, -1, cvDecayFactor, text(decayFactor));
    return 0;
}

// --- parameter sets ---

short ZYRPredictionSettings::setValuePredParameters(std::string regionNbField, long minNbOfPasses,
                                                    long maxNbOfCenters, long minRegionSize,
                                                    double accuracy,
                                                    const std::set<std::string>& predictedValues) {
    // setChecked() turns an object away at once if it is already invalid. A refused set leaves the
    // old values in place but makes ivRc negative, so later getters and parameter-set setters
    // refuse too until an update succeeds.
    return setChecked(
        [&] {
            // The common values must be in place before this call, because the set is judged
            // against the type, use mode, output data and output fields stored at this moment.
            return checkValuePredParameters(ivPredictionType, getOutputData(), ivOutputFields,
                                            ivUseMode, regionNbField, minNbOfPasses, maxNbOfCenters,
                                            minRegionSize, accuracy, predictedValues);
        },
        [&] {
            ivRegionNbField = regionNbField;
            ivMinNbOfPasses = minNbOfPasses;
            ivMaxNbOfCenters = maxNbOfCenters;
            ivMinRegionSize = minRegionSize;
            ivAccuracy = accuracy;
            ivPredictedValues = predictedValues;
            return short(0);
        });
}

short ZYRPredictionSettings::getValuePredParameters(std::string& regionNbField, long& minNbOfPasses,
                                                    long& maxNbOfCenters, long& minRegionSize,
                                                    double& accuracy,
                                                    std::set<std::string>& predictedValues) const {
    // As in get(), the refusal comes before any assignment and leaves the caller's variables
    // alone.
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    regionNbField = ivRegionNbField;
    minNbOfPasses = ivMinNbOfPasses;
    maxNbOfCenters = ivMaxNbOfCenters;
    minRegionSize = ivMinRegionSize;
    accuracy = ivAccuracy;
    predictedValues = ivPredictedValues;
    return ivRc;
}

short ZYRPredictionSettings::setNeuralPredParameters(
    ZYR_NetworkModel model, long hidden1, long hidden2, long hidden3, int normalizeData,
    double learnRate, double momentum, double maxErrorRate, double avgErrorRate, long windowsSize,
    long forecastHorizon, ZYR_FeedbackType feedback, double decayFactor) {
    // Neither parameter-set setter looks at whether its set suits ivPredictionType, so an object
    // can hold both sets side by side. A refused set has the same effect as in
    // setValuePredParameters().
    return setChecked(
        [&] {
            return checkNeuralPredParameters(
                ivUseMode, model, hidden1, hidden2, hidden3, normalizeData, learnRate, momentum,
                maxErrorRate, avgErrorRate, windowsSize, forecastHorizon, feedback, decayFactor);
        },
        [&] {
            ivNetworkModel = model;
            ivNbHiddenUnits1 = hidden1;
            ivNbHiddenUnits2 = hidden2;
            ivNbHiddenUnits3 = hidden3;
            ivNormalizeData = normalizeData;
            ivLearnRate = learnRate;
            ivMomentum = momentum;
            ivMaxErrorRate = maxErrorRate;
            ivAvgErrorRate = avgErrorRate;
            ivWindowsSize = windowsSize;
            ivForecastHorizon = forecastHorizon;
            ivFeedbackType = feedback;
            ivDecayFactor = decayFactor;
            return short(0);
        });
}

short ZYRPredictionSettings::getNeuralPredParameters(
    ZYR_NetworkModel& model, long& hidden1, long& hidden2, long& hidden3, int& normalizeData,
    double& learnRate, double& momentum, double& maxErrorRate, double& avgErrorRate,
    long& windowsSize, long& forecastHorizon, ZYR_FeedbackType& feedback,
    double& decayFactor) const {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
    // The setter stores the model without a range test, so the number is narrowed on the way out:
    // a stored 5 is reported as 0, ZYR_DEFAULT_MODEL, and the member keeps the 5.
    model = static_cast<ZYR_NetworkModel>(
        ivNetworkModel >= 0 && ivNetworkModel <= 2 ? ivNetworkModel : 0);
    hidden1 = ivNbHiddenUnits1;
    hidden2 = ivNbHiddenUnits2;
    hidden3 = ivNbHiddenUnits3;
    normalizeData = ivNormalizeData;
    learnRate = ivLearnRate;
    momentum = ivMomentum;
    maxErrorRate = ivMaxErrorRate;
    avgErrorRate = ivAvgErrorRate;
    windowsSize = ivWindowsSize;
    forecastHorizon = ivForecastHorizon;
    feedback = static_cast<ZYR_FeedbackType>(ivFeedbackType);
    decayFactor = ivDecayFactor;
    return ivRc;
}

// --- single values ---

short ZYRPredictionSettings::setQuantileLimits(const std::vector<double>& limits) {
    // Rebuilt from nothing, with 0 and 100 added at the ends where the caller left them out: the
    // limits 10 and 50 become 0, 10, 50, 100.
    ivQuantileLimits.clear();
    // No limits means one range over everything. This return also guarantees that limits.back()
    // below has an element to look at.
    if (limits.empty()) {
        ivQuantileLimits = {0.0, 100.0};
        return 0;
    }
    for (size_t i = 0; i < limits.size(); ++i) {
        const double value = limits[i];
        // A value such as 120 discards the entire list. The object then holds the defaults, not
        // the limits it had before the call, and ivRc stays as it was.
        if (outside(value, 0.0, 100.0)) {
            ivQuantileLimits = cvDefaultLimits;
            return assignException(pcvException, -1, cvQuantileRange, text(value), ivName);
        }
        // The leading 0 is added only before a first value above 0. A list that starts with 0
        // itself, such as 0 and 50, becomes 0, 50, 100 without a double.
        if (i == 0 && value > 0.0)
            ivQuantileLimits.push_back(0.0);
        // Limits must rise strictly, so 20 followed by 20 is refused just like 20 followed by 10;
        // the message carries both neighbours. Written as a negated comparison, the test would
        // refuse a NaN as well.
        if (i > 0 && !(value > limits[i - 1])) {
            ivQuantileLimits = cvDefaultLimits;
            return assignException(pcvException, -1, cvQuantileOrder, text(limits[i - 1]),
                                   text(value));
        }
        ivQuantileLimits.push_back(value);
    }
    // The closing 100 is added only when it is absent, so 10 and 100 become 0, 10, 100.
    if (limits.back() < 100.0)
        ivQuantileLimits.push_back(100.0);
    return 0;
}

void ZYRPredictionSettings::setQuantileLimitDefaults() {
    ivQuantileLimits = cvDefaultLimits;
}

// Stores the type alone. It is not compared with the input result or the region field, and ivRc
// does not change.
short ZYRPredictionSettings::setPredictionType(ZYR_PredictionType type) {
    ivPredictionType = type;
    return 0;
}

// Replaces three values of the neural set and leaves the others as they are. The range tests of
// checkNeuralPredParameters() are not run here.
short ZYRPredictionSettings::setTimeSeriesSettings(long windowsSize, long forecastHorizon,
                                                   ZYR_FeedbackType feedback) {
    ivWindowsSize = windowsSize;
    ivForecastHorizon = forecastHorizon;
    ivFeedbackType = feedback;
    return 0;
}

// Differs from setTimeSeriesSettings() in one point: the feedback type keeps the value it had.
short ZYRPredictionSettings::setMovingAvgSettings(long windowsSize, long forecastHorizon) {
    ivWindowsSize = windowsSize;
    ivForecastHorizon = forecastHorizon;
    return 0;
}

// startRun() calls this before the parameter file is written, and it judges the stored members,
// whichever way they got there. Each list is looked at only while the code is still 0, so the
// first offending name determines the message.
short ZYRPredictionSettings::checkLineBreaks() const {
    short rc = noLineBreaks(ivActiveFields);
    if (rc == 0)
        rc = noLineBreaks(ivSupplementaryFields);
    if (rc == 0)
        rc = noLineBreaks(ivOutputFields);
    if (rc == 0)
        rc = noLineBreaks({ivPredictedField, ivValueField, ivRegionNbField, ivLowerQuantileField,
                           ivUpperQuantileField});
    // The predicted values are kept in a set, so they are copied into the vector form that
    // noLineBreaks() takes.
    if (rc == 0)
        rc = noLineBreaks(Strings(ivPredictedValues.begin(), ivPredictedValues.end()));
    return rc;
}

// The overload is picked by the static type of the pointer, so a caller that holds an untyped
// pointer has to cast it to this class first. The deletion itself is left to the object pattern.
void ZYRDelete(ZYRPredictionSettings* settings) {
    ZYRPredictionSettings::Pattern::zyrDelete(settings);
}
