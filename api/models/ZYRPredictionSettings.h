// ZYRPredictionSettings: the settings of a prediction run (class 13): value
// prediction with radial basis functions or neural prediction of a field of
// an input data object in training, test or application mode, with the
// value-prediction and neural parameter sets and the quantile limits.
//
// ZYRPredictionSettings.cpp holds the members, checks and object
// operations, ZYRPredictionSettingsRun.cpp the run preparation and the
// function part of the kernel parameter file, ZYRPredictionSettingsText.cpp
// the mining-base text and the registration of the readers and the
// typed-pointer deleter.
//
// Operations return 0, 1 (warning) or a negative severity, with the message
// in the session's exception.
#ifndef ZYR_API_MODELS_ZYRPREDICTIONSETTINGS_H
#define ZYR_API_MODELS_ZYRPREDICTIONSETTINGS_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/core/ZYRSettings.h"
#include "api/models/ZYRModelSettingsT.h"
#include "api/models/ZYRModelWords.h"

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

// Holds in one object what a prediction run needs, whichever of the two prediction types is
// chosen. The common values come in through the constructor, createObject or update, while the
// value-prediction and neural sets each have their own setter, getter and static check. Both sets
// have their members in every object, so the type, not the class, tells which one applies. The
// write methods turn the stored state into the function part of the parameter file, the common
// part first. saveValues and the stream constructor carry the same object to and from the
// mining-base text.
class ZYRData;
class ZYRIFStream;
class ZYROFStream;

// 0 is refused by every check, other values by the run preparation.
enum ZYR_PredictionType : int { ZYR_VALUE_PREDICTION = 1, ZYR_NEURAL_PREDICTION = 2 };
// The base type is fixed to int, and the class keeps the choice in an int member. The enumerators
// convert to int by themselves, but the way back to ZYR_FeedbackType needs a cast.
enum ZYR_FeedbackType : int {
    ZYR_NO_FEEDBACK = 0,
    ZYR_FROM_1ST_HIDDEN_LAYER = 1,
    ZYR_FROM_OUTPUT_LAYER = 2
};

// The class passes itself to its base template, so the base can call this class's members and
// statics without a virtual call. Members the base template uses must keep their names and
// signatures, or its instantiation no longer compiles.
class ZYRPredictionSettings : public ZYRModelSettingsT<ZYRPredictionSettings> {
    // Lets the base template reach the protected and private members below. Without it, a call
    // from the base to a private member of this class would not compile.
    friend class ZYRModelSettingsT<ZYRPredictionSettings>;

public:
    using Pattern = ZYRObjectPatternT<ZYRPredictionSettings>;
    using Strings = std::vector<std::string>;
    static constexpr ZYR_MiningClass cvMiningClass = 13;
    static constexpr ZYR_MiningClass cvPatternClass = 13;
    static constexpr long cvInvalidObjectMsg = 1950;
    static constexpr long cvNotFoundMsg = 1951;
    static constexpr long cvCopyMsg = 1952;
    // One pointer shared by all objects of the class, not a value per object. It is not const, so
    // a change made through one object is seen by the others.
    static ZYRPredictionSettings* pcvOriginalPtr;

    // Takes no rc, so it has no way to report a failure, unlike the two constructors below.
    ZYRPredictionSettings();
    // A constructor cannot return a code, so the result comes back in rc and the caller has to
    // look at it before using the object. The three field lists are non-const references: they
    // must be real variables, not temporaries, and may come back changed.
    ZYRPredictionSettings(short& rc, ZYR_PredictionType type, std::string name, ZYRMiningBase* base,
                          ZYRData* inputData, const Selections& selection, ZYR_UseMode useMode,
                          Strings& activeFields, Strings& supplementaryFields,
                          std::string predictedField, ZYRData* outputData, Strings& outputFields,
                          std::string valueField, long maxNbOfPasses, long inFraction,
                          long outFraction, std::string inputResultName, int produceGainChart,
                          int computeQuantiles, std::string lowerQuantileField,
                          std::string upperQuantileField);
    // One object of the mining-base text ("Version6" or "Version6.1.00").
    ZYRPredictionSettings(short& rc, ZYRMiningBase* base, std::istream& in,
                          const std::string& version);
    // Overrides a virtual destructor, so deleting through a base pointer also releases the
    // strings, lists and sets held here.
    ~ZYRPredictionSettings() override;

    // Takes the constructor's values in the same order, but returns the code directly and hands
    // the object back through created. Keep the parameter list in step with the constructor, get,
    // update and checkCommonParameters when a common value is added.
    static short createObject(ZYR_PredictionType type, std::string name, ZYRMiningBase* base,
                              ZYRData* inputData, const Selections& selection, ZYR_UseMode useMode,
                              Strings& activeFields, Strings& supplementaryFields,
                              std::string predictedField, ZYRData* outputData,
                              Strings& outputFields, std::string valueField, long maxNbOfPasses,
                              long inFraction, long outFraction, std::string inputResultName,
                              int produceGainChart, int computeQuantiles,
                              std::string lowerQuantileField, std::string upperQuantileField,
                              ZYRPredictionSettings*& created);
    // The object itself stays unchanged; each result goes into a variable of the caller. The
    // mining base and the two data objects come back as plain pointers, which carry no ownership
    // in their type.
    short get(ZYR_PredictionType& type, std::string& name, ZYRMiningBase*& base,
              ZYRData*& inputData, Selections& selection, ZYR_UseMode& useMode,
              Strings& activeFields, Strings& supplementaryFields, std::string& predictedField,
              ZYRData*& outputData, Strings& outputFields, std::string& valueField,
              long& maxNbOfPasses, long& inFraction, long& outFraction,
              std::string& inputResultName, int& produceGainChart, int& computeQuantiles,
              std::string& lowerQuantileField, std::string& upperQuantileField) const;
    // Has no mining base parameter, so a caller cannot ask here for a move to another base.
    // Neighbouring arguments of one type, such as maxNbOfPasses, inFraction and outFraction, can
    // be swapped without the compiler noticing.
    short update(ZYR_PredictionType type, std::string name, ZYRData* inputData,
                 const Selections& selection, ZYR_UseMode useMode, Strings& activeFields,
                 Strings& supplementaryFields, std::string predictedField, ZYRData* outputData,
                 Strings& outputFields, std::string valueField, long maxNbOfPasses, long inFraction,
                 long outFraction, std::string inputResultName, int produceGainChart,
                 int computeQuantiles, std::string lowerQuantileField,
                 std::string upperQuantileField);

    // The object's own lines of the mining-base text, after the common part.
    void saveValues(std::ostream& out) const;

    // --- parameter sets ---
    short setValuePredParameters(std::string regionNbField, long minNbOfPasses, long maxNbOfCenters,
                                 long minRegionSize, double accuracy,
                                 const std::set<std::string>& predictedValues);
    short getValuePredParameters(std::string& regionNbField, long& minNbOfPasses,
                                 long& maxNbOfCenters, long& minRegionSize, double& accuracy,
                                 std::set<std::string>& predictedValues) const;
    // The counts and the four rates stand in runs of the same type, so their order matters:
    // learnRate, momentum, maxErrorRate, avgErrorRate. The getter below uses the same order.
    short setNeuralPredParameters(ZYR_NetworkModel model, long hidden1, long hidden2, long hidden3,
                                  int normalizeData, double learnRate, double momentum,
                                  double maxErrorRate, double avgErrorRate, long windowsSize,
                                  long forecastHorizon, ZYR_FeedbackType feedback,
                                  double decayFactor);
    short getNeuralPredParameters(ZYR_NetworkModel& model, long& hidden1, long& hidden2,
                                  long& hidden3, int& normalizeData, double& learnRate,
                                  double& momentum, double& maxErrorRate, double& avgErrorRate,
                                  long& windowsSize, long& forecastHorizon,
                                  ZYR_FeedbackType& feedback, double& decayFactor) const;

    // --- single values, unchecked ---
    short setQuantileLimits(const std::vector<double>& limits);
    // Returns nothing, so unlike setQuantileLimits it cannot report a failure to its caller.
    void setQuantileLimitDefaults();
    // Gives a reference to the member, not a copy. It is valid only as long as the object lives,
    // and it shows later changes of the limits, so copy the vector to keep an earlier state.
    const std::vector<double>& getQuantileLimits() const { return ivQuantileLimits; }
    short setPredictionType(ZYR_PredictionType type);
    ZYR_PredictionType getPredictionType() const { return ivPredictionType; }
    short setTimeSeriesSettings(long windowsSize, long forecastHorizon, ZYR_FeedbackType feedback);
    // There is no feedback argument here, so a caller who needs to choose one uses
    // setTimeSeriesSettings.
    short setMovingAvgSettings(long windowsSize, long forecastHorizon);
    // Reports success and changes no member. If ivWindowsSize is 5 before the call, it is still 5
    // afterwards.
    short setLogRegressionSettings() { return 0; }
    std::string getInputResultName() const override { return ivInputResultName; }
    // createObject, get and update have no parameter for this value, so this getter is the way to
    // read it from outside.
    int getOutlierTreatment() const { return ivOutlierTreatment; }
    int getUseModeValue() const { return ivUseMode; }

    // --- checks ---
    static short checkCommonParameters(
        ZYR_PredictionType type, const std::string& name, ZYRMiningBase* base, ZYRData* inputData,
        const Selections& selection, int useMode, const Strings& activeFields,
        const Strings& supplementaryFields, const std::string& predictedField, ZYRData* outputData,
        const Strings& outputFields, const std::string& valueField, long maxNbOfPasses,
        long inFraction, long outFraction, const std::string& inputResultName, int produceGainChart,
        int computeQuantiles, const std::string& lowerQuantileField,
        const std::string& upperQuantileField, ZYRData*& registeredInput,
        ZYRData*& registeredOutput);
    // Static, so proposed values can be tested without an object. outputFields comes by value,
    // which gives the check its own copy to work on while the caller's list stays as it was.
    static short checkValuePredParameters(ZYR_PredictionType type, ZYRData* outputData,
                                          Strings outputFields, int useMode,
                                          const std::string& regionNbField, long minNbOfPasses,
                                          long maxNbOfCenters, long minRegionSize, double accuracy,
                                          const std::set<std::string>& predictedValues);
    // Gets neither the prediction type nor the output data, unlike the value-prediction check, so
    // conditions that depend on those must be tested elsewhere.
    static short checkNeuralPredParameters(int useMode, ZYR_NetworkModel model, long hidden1,
                                           long hidden2, long hidden3, int normalizeData,
                                           double learnRate, double momentum, double maxErrorRate,
                                           double avgErrorRate, long windowsSize,
                                           long forecastHorizon, ZYR_FeedbackType feedback,
                                           double decayFactor);

    // --- run (ZYRPredictionSettingsRun.cpp) ---
    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long requested, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override;
    // The common part, then the value-prediction or the neural part.
    short writeFunctionParts(ZYROFStream& out, ZYROutputInfoSet& outputInfo);
    // Of the three part writers only this one receives outputInfo; the two below can add nothing
    // to it.
    short writeParameters(ZYROFStream& out, ZYROutputInfoSet& outputInfo);
    short writeValuePredParameters(ZYROFStream& out);
    short writeNeuralPredParameters(ZYROFStream& out);
    // The sort order of "-orderby <field>" for value prediction
    // over a database table; empty otherwise.
    std::vector<ZYRSortSpec> sortOrder() const;

    // --- mining-base text (ZYRPredictionSettingsText.cpp) ---
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base);

protected:
    // Here this has the type ZYRPredictionSettings*, so the typed pointer is built from the
    // concrete class and not from a base pointer.
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    // Apart from ivUnfiltered, the numeric and enum members below have no initializer. Until they
    // are assigned, their values are indeterminate and must not be read, so a new one needs a
    // start value too.
    void setDefaults();
    // The checked common values before and after the output data.
    void storeInputValues(ZYR_PredictionType type, const Selections& selection, int useMode,
                          const Strings& activeFields, const Strings& supplementaryFields);
    // Neither store method receives the name, the predicted field or the data objects, so the
    // caller has to set those itself.
    void storeOutputValues(const Strings& outputFields, const std::string& valueField,
                           long maxNbOfPasses, long inFraction, long outFraction,
                           const std::string& inputResultName, int produceGainChart,
                           int computeQuantiles, const std::string& lowerQuantileField,
                           const std::string& upperQuantileField);
    // This check and the next read the stored members, not arguments, so the values must be in the
    // object first. Both are const and can only report, not repair.
    short checkLineBreaks() const;
    short checkWords() const;

    int ivUseMode;
    Strings ivActiveFields;
    Strings ivSupplementaryFields;
    std::string ivPredictedField;
    Strings ivOutputFields;
    std::string ivValueField;
    long ivMaxNbOfPasses;
    // Whole numbers, as is ivOutFraction: a double passed for them loses its decimals, so 0.5
    // would arrive as 0.
    long ivInFraction;
    long ivOutFraction;
    std::string ivInputResultName;
    ZYR_PredictionType ivPredictionType;
    int ivProduceGainChart;
    int ivComputeQuantiles;
    std::string ivLowerQuantileField;
    std::string ivUpperQuantileField;
    // Not among the values of createObject or update; a caller changes the limits with
    // setQuantileLimits or setQuantileLimitDefaults.
    std::vector<double> ivQuantileLimits;
    std::string ivRegionNbField;
    long ivMinNbOfPasses;
    long ivMaxNbOfCenters;
    long ivMinRegionSize;
    double ivAccuracy;
    // A set keeps its values sorted and once each: "b", "a", "b" is held as "a", "b". The order in
    // which the caller listed them is lost.
    std::set<std::string> ivPredictedValues;
    int ivNetworkModel;
    // Three separate members give room for at most three layers; a fourth would change the neural
    // setter, getter and check together.
    long ivNbHiddenUnits1;
    long ivNbHiddenUnits2;
    long ivNbHiddenUnits3;
    int ivNormalizeData;
    double ivLearnRate;
    double ivMomentum;
    double ivMaxErrorRate;
    double ivAvgErrorRate;
    long ivWindowsSize;
    long ivForecastHorizon;
    int ivFeedbackType;
    double ivDecayFactor;
    int ivOutlierTreatment;
    // Whether the last field checks left the lists of the function part
    // unfiltered, and the field names of the input table they used.
    bool ivUnfiltered = false;
    // A snapshot from those checks, which does not follow later changes of the table by itself.
    std::set<std::string> ivTableFields;
};

// An overload chosen by the pointer's static type. The pointer comes by value, so the caller's own
// variable keeps its old address after the call.
void ZYRDelete(ZYRPredictionSettings* settings);

#endif
