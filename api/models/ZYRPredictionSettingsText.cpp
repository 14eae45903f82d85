// ZYRPredictionSettings: the object's lines in the mining-base text
// (current form, the form without quantile limits and outlier treatment,
// and the version-1 form), and the registration of its readers and its
// typed-pointer deleter.
#include "api/models/ZYRPredictionSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/data/ZYRData.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRModelSettingsSupport.h"
#include "api/results/ZYRResult.h"
#include "api/rpc/ZYRRemoteJob.h"

#include <exception>
#include <memory>
#include <new>
#include <ostream>

using namespace zyrmodels;

namespace {
// The constructor compares this for equality. Any other version text, "Version6" for example, is
// read as the form without quantile limits and outlier treatment.
const char* const cvCurrentVersion = "Version6.1.00";

// Constructing this static object does the registering, so it is needed although no code here
// refers to it.
const SettingsRegistration<ZYRPredictionSettings> cvRegistration;
} // namespace

// Writes one value per line without labels, so a line's position is its only meaning. The stream
// constructor must read in the same order, and a member added here needs its reading step at the
// same place. An empty string still takes its line.
void ZYRPredictionSettings::saveValues(std::ostream& out) const {
    writeLines(out, ivActiveFields);
    writeLines(out, ivSupplementaryFields);
    writeLines(out, ivOutputFields);
    out << ivPredictedField << '\n'
        << ivValueField << '\n'
        << ivInputResultName << '\n'
        << ivUseMode << '\n'
        << ivMaxNbOfPasses << '\n'
        << ivInFraction << '\n'
        << ivOutFraction << '\n'
        << static_cast<int>(ivPredictionType) << '\n'
        << ivProduceGainChart << '\n'
        << ivRegionNbField << '\n'
        << ivMinNbOfPasses << '\n'
        << ivMaxNbOfCenters << '\n'
        << ivMinRegionSize << '\n'
        << real(ivAccuracy) << '\n';
    // The count comes first because the values have no end mark; the reader takes exactly that
    // many lines.
    out << ivPredictedValues.size() << '\n';
    for (const std::string& value : ivPredictedValues)
        out << value << '\n';
    out << ivComputeQuantiles << '\n'
        << ivLowerQuantileField << '\n'
        << ivUpperQuantileField << '\n';
    out << ivQuantileLimits.size() << '\n';
    for (double limit : ivQuantileLimits)
        out << real(limit) << '\n';
    out << ivNetworkModel << '\n'
        << ivNbHiddenUnits1 << '\n'
        << ivNbHiddenUnits2 << '\n'
        << ivNbHiddenUnits3 << '\n'
        << ivNormalizeData << '\n'
        << real(ivLearnRate) << '\n'
        << real(ivMomentum) << '\n'
        << real(ivMaxErrorRate) << '\n'
        << real(ivAvgErrorRate) << '\n'
        << ivWindowsSize << '\n'
        << ivForecastHorizon << '\n'
        << ivFeedbackType << '\n'
        << real(ivDecayFactor) << '\n'
        << ivOutlierTreatment << '\n';
}

// Reads the common lines, then the object's own lines in the order of saveValues, checks the
// values and only then ties the object to the base. The outcome goes to both rc and ivRc, and a
// negative one means the object was not registered successfully.
ZYRPredictionSettings::ZYRPredictionSettings(short& rc, ZYRMiningBase* base, std::istream& in,
                                             const std::string& version) {
    // Must come before the reading: for the older form nothing else sets the quantile limits and
    // the outlier treatment, which then keep their defaults.
    setDefaults();
    ZYRData* input = nullptr;
    ZYRData* output = nullptr;
    rc = loadCommon(in, base, input, output);
    if (rc < 0) {
        ivRc = rc;
        return;
    }
    // Kept aside because rc is overwritten by the check and the registration below.
    const short warning = rc;
    const bool current = version == cvCurrentVersion;

    stringList(in, ivActiveFields);
    stringList(in, ivSupplementaryFields);
    stringList(in, ivOutputFields);
    ivPredictedField = line(in);
    ivValueField = line(in);
    ivInputResultName = line(in);
    ivUseMode = static_cast<int>(longLine(in));
    ivMaxNbOfPasses = longLine(in);
    ivInFraction = longLine(in);
    ivOutFraction = longLine(in);
    ivPredictionType = static_cast<ZYR_PredictionType>(longLine(in));
    ivProduceGainChart = static_cast<int>(longLine(in));
    ivRegionNbField = line(in);
    ivMinNbOfPasses = longLine(in);
    ivMaxNbOfCenters = longLine(in);
    ivMinRegionSize = longLine(in);
    ivAccuracy = realLine(in);
    ivPredictedValues.clear();
    // The count is read once, in the loop's initialization. Testing the stream ends the loop when
    // the text runs out, so a count larger than the remaining lines does not keep it going; zero
    // or a negative count adds nothing.
    for (long i = 0, n = longLine(in); i < n && in; ++i)
        ivPredictedValues.insert(line(in));
    ivComputeQuantiles = static_cast<int>(longLine(in));
    ivLowerQuantileField = line(in);
    ivUpperQuantileField = line(in);
    // The older form has no count line here. Reading one would take the network model for the
    // count and shift all lines after it.
    if (current) {
        ivQuantileLimits.clear();
        for (long i = 0, n = longLine(in); i < n && in; ++i)
            ivQuantileLimits.push_back(realLine(in));
    }
    ivNetworkModel = static_cast<int>(longLine(in));
    ivNbHiddenUnits1 = longLine(in);
    ivNbHiddenUnits2 = longLine(in);
    ivNbHiddenUnits3 = longLine(in);
    ivNormalizeData = static_cast<int>(longLine(in));
    ivLearnRate = realLine(in);
    ivMomentum = realLine(in);
    ivMaxErrorRate = realLine(in);
    ivAvgErrorRate = realLine(in);
    ivWindowsSize = longLine(in);
    ivForecastHorizon = longLine(in);
    ivFeedbackType = static_cast<int>(longLine(in));
    ivDecayFactor = realLine(in);
    if (current)
        ivOutlierTreatment = static_cast<int>(longLine(in));

    ZYRData* registeredInput = nullptr;
    ZYRData* registeredOutput = nullptr;
    rc = checkCommonParameters(ivPredictionType, ivName, base, input, ivSelections, ivUseMode,
                               ivActiveFields, ivSupplementaryFields, ivPredictedField, output,
                               ivOutputFields, ivValueField, ivMaxNbOfPasses, ivInFraction,
                               ivOutFraction, ivInputResultName, ivProduceGainChart,
                               ivComputeQuantiles, ivLowerQuantileField, ivUpperQuantileField,
                               registeredInput, registeredOutput);
    const short checked = rc;
    if (rc >= 0) {
        // Set only once the check has passed, and before relateAndRegister.
        pivMiningBase = base;
        ivResult.setMiningBase(base);
        // A plain 0 from the registration gives way to the result of the check, so a positive code
        // from the check is not lost. Any other code from the registration stands.
        rc = relateAndRegister(base, registeredInput, registeredOutput);
        if (rc == 0)
            rc = checked;
    }
    // The warning from the common lines fills in only when nothing else was reported: 1 from
    // loading and 0 from the later steps give 1, while an error stays an error.
    if (rc == 0 && warning == 1)
        rc = 1;
    ivRc = rc;
}

// Reads a count and then that many objects, each with its lines in the fixed order of version 1.
// The first failure ends the loop and is returned; objects made before it are not taken back here.
// Otherwise the code of the last object is returned, or 0 for a count of zero.
short ZYRPredictionSettings::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    const long count = longLine(in);
    short last = 0;
    for (long k = 0; k < count; ++k) {
        const std::string name = line(in);
        OldCommon old;
        const short common = old.read<ZYRPredictionSettings>(in, base);
        if (common < 0)
            return common;
        Strings active = old.firstList(in);
        Strings supplementary;
        Strings outputs;
        stringList(in, supplementary);
        stringList(in, outputs);
        const std::string predictedField = line(in);
        // Reads a line whose content is not used; without this the value field and all later
        // values would be taken one line too early.
        line(in);
        const std::string valueField = line(in);
        const std::string regionNbField = line(in);
        const long useMode = longLine(in);
        const long maxPasses = longLine(in);
        const long minPasses = longLine(in);
        const long maxCenters = longLine(in);
        const long minRegionSize = longLine(in);
        const double accuracy = realLine(in);
        const long inFraction = longLine(in);
        const long outFraction = longLine(in);
        const std::string inputResultName = line(in);

        short made = 0;
        // Version 1 text names no prediction type, so value prediction is fixed here. A use mode
        // outside 0 to 2 becomes 0 for the constructor, while adoptOld gets the number as read: 7
        // is passed as 0 here and as 7 there. The nothrow form gives a null pointer when memory
        // runs out, which adoptOld receives as well.
        auto* settings = new (std::nothrow) ZYRPredictionSettings(
            made, ZYR_VALUE_PREDICTION, name, base, old.input, old.selections,
            static_cast<ZYR_UseMode>(useMode >= 0 && useMode <= 2 ? useMode : 0), active,
            supplementary, predictedField, old.output, outputs, valueField, maxPasses, inFraction,
            outFraction, inputResultName, 0, 0, "", "");
        if ((made = adoptOld(settings, made, old, base, useMode)) < 0)
            return made;
        // The constructor has no parameters for these five values, so they are set afterwards, and
        // only once adoptOld has accepted the object.
        settings->ivRegionNbField = regionNbField;
        settings->ivMinNbOfPasses = minPasses;
        settings->ivMaxNbOfCenters = maxCenters;
        settings->ivMinRegionSize = minRegionSize;
        settings->ivAccuracy = accuracy;
        last = made;
    }
    return last;
}
