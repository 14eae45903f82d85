// ZYRDescQuantSampleSettings: construction, the checks, get and update,
// the sort order and the object operations, and the settings that
// older clustering objects of use mode 1 become.
#include "api/models/ZYRDescQuantSampleSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRClusSettingsInternal.h"
#include "api/rpc/ZYRRemoteJob.h"

#include <cmath>
#include <exception>
#include <new>

using namespace zyrclus;

ZYRDescQuantSampleSettings* ZYRDescQuantSampleSettings::pcvOriginalPtr = nullptr;

namespace {
// Numbers that checkParameters() hands to assignException() together with its return code. The
// code carries the severity and the number names the case: cvOutputWithoutData goes out with 1, a
// warning, and the others of this group with -1, a refusal.
constexpr long cvNoValidInput = 1200;
constexpr long cvOutputWithoutData = 1568;
constexpr long cvNegativeExtremes = 1851;
constexpr long cvSampleSize = 1852;
constexpr long cvQuantileRange = 1853;
constexpr long cvQuantilesWithoutStats = 1861;
constexpr long cvNothingToDo = 1862;
constexpr long cvQuantileOrder = 1863;
} // namespace

// The bounds test covers both ends, so 12 answers "explore-sample" while -1 and 13 answer null.
// Callers have to test for null before they stream the result, as prepareRun() does before the
// parameter file is written.
const char* ZYRDescQuantSampleSettings::sampleTypeWord(long type) {
    // The position in the table is the sample type itself. save() writes that number, not the
    // word, to the mining-base text, so reordering the entries would change the meaning of saved
    // objects. The bound 13 below has to grow with the table.
    static const char* const words[] = {"no-sampling",
                                        "first-records",
                                        "last-records",
                                        "first-last-records",
                                        "every-nth-record",
                                        "random-percent-rep",
                                        "random-percent-nonrep",
                                        "random-nth-rep",
                                        "random-nth-nonrep",
                                        "random-fixed-size-rep",
                                        "random-fixed-size-nonrep",
                                        "browse-sample",
                                        "explore-sample"};
    return type >= 0 && type < 13 ? words[type] : nullptr;
}

// This body neither checks nor registers anything, unlike the two constructors that take rc.
ZYRDescQuantSampleSettings::ZYRDescQuantSampleSettings() {
    ivClassType = cvMiningClass;
}

// Works in three stages: checkParameters() tests the arguments without touching the object,
// store() copies them into the members, and Pattern::createElement() registers the result. Errors
// are reported through rc and ivRc, not thrown from the body, so after a negative rc the object
// still exists, is invalid and has to be deleted by whoever made it.
ZYRDescQuantSampleSettings::ZYRDescQuantSampleSettings(
    short& rc, std::string name, ZYRMiningBase* miningBase, ZYRData* inputData,
    const Selections& filter, const Strings& statsFields, std::string bivarStatField,
    int computeFTest, const Strings& quantileFields, const std::vector<double>& quantileLimits,
    long nbExtremeValues, ZYRData* outputData, const Strings& outputFields,
    const Strings& sampleFields, long sampleSize, ZYR_SampleType sampleType) {
    ivClassType = cvMiningClass;
    try {
        ZYRData* input = nullptr;
        ZYRData* output = nullptr;
        const short checked = checkParameters(
            name, miningBase, inputData, filter, statsFields, bivarStatField, computeFTest,
            quantileFields, quantileLimits, nbExtremeValues, outputData, outputFields, sampleFields,
            sampleSize, sampleType, input, output);
        // Only negative codes stop the construction. A positive one is a warning and is kept in
        // checked until the end.
        if (checked < 0) {
            rc = ivRc = checked;
            return;
        }
        ivName = name;
        pivMiningBase = miningBase;
        ivResult.setMiningBase(miningBase);
        const short stored = store(input, filter, statsFields, std::move(bivarStatField),
                                   computeFTest, quantileFields, quantileLimits, nbExtremeValues,
                                   output, outputFields, sampleFields, sampleSize, sampleType);
        if (stored < 0) {
            rc = ivRc = stored;
            return;
        }
        // From here on the object counts as valid; a negative ivRc would make get() refuse it. A
        // failed registration below sets it negative again.
        ivRc = 0;
        const short registered = Pattern::createElement(miningBase, this);
        if (registered < 0) {
            rc = ivRc = registered;
            return;
        }
        const short marked = setUpdateMarks();
        // A nonzero code from the marks wins, otherwise the result of the checks is passed on.
        // Output fields without output data thus give a finished object with rc 1.
        rc = ivRc = marked != 0 ? marked : checked;
    } catch (const std::exception& e) {
        rc = ivRc = assignException(pcvException, -3, &e);
    }
}

ZYRDescQuantSampleSettings::~ZYRDescQuantSampleSettings() {
    // Called in this destructor because the members of this class still exist here, which no
    // longer holds once a base-class destructor runs.
    Pattern::destroy(*this);
}

// The object owns these two relations. Setting the pointers to null makes a second call harmless,
// since deleting a null pointer does nothing.
void ZYRDescQuantSampleSettings::deleteUseRelations() {
    delete pivInputData;
    pivInputData = nullptr;
    delete pivOutputData;
    pivOutputData = nullptr;
}

// Expects values that have passed checkParameters() and the registered data pointers which that
// function delivered, because nothing is tested again here. The constructor and update() share it
// so that both fill the same set of members.
short ZYRDescQuantSampleSettings::store(ZYRData* registeredInput, const Selections& filter,
                                        const Strings& statsFields, std::string bivarStatField,
                                        int computeFTest, const Strings& quantileFields,
                                        const std::vector<double>& quantileLimits,
                                        long nbExtremeValues, ZYRData* registeredOutput,
                                        const Strings& outputFields, const Strings& sampleFields,
                                        long sampleSize, ZYR_SampleType sampleType) {
    // The two data objects are set first because only they can be refused with a code. If either
    // fails, the field lists, limits and sample values keep their former contents. A positive code
    // from them is not passed on: success is 0.
    short rc = setInputData(registeredInput);
    if (rc >= 0)
        rc = setOutputData(registeredOutput);
    if (rc < 0)
        return rc;
    ivSelections = filter;
    ivStatsFields = statsFields;
    ivBivarStatField = std::move(bivarStatField);
    ivComputeFTest = computeFTest;
    ivQuantileFields = quantileFields;
    ivQuantileLimits = quantileLimits;
    ivNbExtremeValues = nbExtremeValues;
    ivOutputFields = outputFields;
    ivSampleFields = sampleFields;
    ivSampleSize = sampleSize;
    ivSampleType = sampleType;
    return 0;
}

short ZYRDescQuantSampleSettings::createObject(
    std::string name, ZYRMiningBase* miningBase, ZYRData* inputData, const Selections& filter,
    const Strings& statsFields, std::string bivarStatField, int computeFTest,
    const Strings& quantileFields, const std::vector<double>& quantileLimits, long nbExtremeValues,
    ZYRData* outputData, const Strings& outputFields, const Strings& sampleFields, long sampleSize,
    ZYR_SampleType sampleType, ZYRDescQuantSampleSettings*& created) {
    // The arguments after created stand in the same order as the constructor's arguments after rc;
    // a change to one list has to be made in the other.
    return Pattern::createObject(created, std::move(name), miningBase, inputData, filter,
                                 statsFields, std::move(bivarStatField), computeFTest,
                                 quantileFields, quantileLimits, nbExtremeValues, outputData,
                                 outputFields, sampleFields, sampleSize, sampleType);
}

// Static, so that it can run before an object has any members set. A negative code refuses the
// values, 1 means output fields without output data, and otherwise the larger code of the two data
// lookups comes back. The filter, the F-test flag and the sample type are not tested here; the
// type is checked only when a run is prepared.
short ZYRDescQuantSampleSettings::checkParameters(
    const std::string& name, ZYRMiningBase* miningBase, ZYRData* inputData, const Selections&,
    const Strings& statsFields, const std::string& bivarStatField, int,
    const Strings& quantileFields, const std::vector<double>& quantileLimits, long nbExtremeValues,
    ZYRData* outputData, const Strings& outputFields, const Strings& sampleFields, long sampleSize,
    ZYR_SampleType, ZYRData*& registeredInput, ZYRData*& registeredOutput) {
    // Both results start as null because the lookups below are skipped for null arguments, and the
    // later tests and store() read null as "no such data".
    registeredInput = nullptr;
    registeredOutput = nullptr;
    try {
        short rc = 0;
        if (inputData != nullptr &&
            (rc = inputData->originalPtr(registeredInput, pcvException)) < 0)
            return rc;
        // Remembers the input lookup's code before the output lookup overwrites rc. With 0 for the
        // input and 1 for the output, lookedUp ends as 1.
        short lookedUp = rc;
        if (outputData != nullptr &&
            (rc = outputData->originalPtr(registeredOutput, pcvException)) < 0)
            return rc;
        if (rc > lookedUp)
            lookedUp = rc;
        if (name.empty())
            return assignException(pcvException, -1, cvEmptyNameMsg);
        // Every name below is a line of the parameter file and of the
        // mining-base text.
        for (const Strings* list : {&statsFields, &quantileFields, &outputFields, &sampleFields})
            for (const std::string& field : *list)
                if ((rc = zyrCheckNoLineBreak(field)) < 0)
                    return rc;
        if ((rc = zyrCheckNoLineBreak(name)) < 0 || (rc = zyrCheckNoLineBreak(bivarStatField)) < 0)
            return rc;
        // Missing input data arrives here too: its lookup was skipped, so registeredInput is still
        // null.
        if (registeredInput == nullptr || registeredInput->getRc() < 0)
            return assignException(pcvException, -1, cvNoValidInput);
        if (miningBase == nullptr)
            return assignException(pcvException, -2, cvNoMiningBaseMsg);
        if (nbExtremeValues < 0)
            return assignException(pcvException, -1, cvNegativeExtremes,
                                   std::to_string(nbExtremeValues), name);
        // The size matters only when there are sample fields. fromOldClustering() relies on this,
        // since it passes size 0 with an empty list.
        if (!sampleFields.empty() && sampleSize < 1)
            return assignException(pcvException, -1, cvSampleSize, std::to_string(sampleSize),
                                   name);
        // At least one of the four field lists has to be filled. A bivariate field, quantile
        // limits or a number of extreme values alone do not count as work.
        if (statsFields.empty() && quantileFields.empty() && sampleFields.empty() &&
            outputFields.empty())
            return assignException(pcvException, -1, cvNothingToDo);
        if (!quantileFields.empty() && statsFields.empty())
            return assignException(pcvException, -1, cvQuantilesWithoutStats);
        // The limits are percentages from 0 to 100, both included, in strictly ascending order.
        // 25, 50, 75 passes; 50, 50 is refused at i = 1 because 50 > 50 is false, and the message
        // then names both values. An empty list passes, even with quantile fields.
        for (size_t i = 0; i < quantileLimits.size(); ++i) {
            const double q = quantileLimits[i];
            // NaN compares false with every bound: it is refused by name.
            if (!std::isfinite(q) || q < 0.0 || q > 100.0)
                return assignException(pcvException, -1, cvQuantileRange, zyrParameterDouble(q),
                                       name);
            if (i > 0 && !(q > quantileLimits[i - 1]))
                return assignException(pcvException, -1, cvQuantileOrder,
                                       zyrParameterDouble(quantileLimits[i - 1]),
                                       zyrParameterDouble(q));
        }
        // Stands last so that each refusal above takes precedence over this warning. The message
        // is recorded, but 1 is not negative, so the callers go on and keep the output fields.
        if (!outputFields.empty() && registeredOutput == nullptr) {
            assignException(pcvException, 1, cvOutputWithoutData);
            return 1;
        }
        return lookedUp;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

short ZYRDescQuantSampleSettings::get(std::string& name, ZYRMiningBase*& miningBase,
                                      ZYRData*& inputData, Selections& filter, Strings& statsFields,
                                      std::string& bivarStatField, int& computeFTest,
                                      Strings& quantileFields, std::vector<double>& quantileLimits,
                                      long& nbExtremeValues, ZYRData*& outputData,
                                      Strings& outputFields, Strings& sampleFields,
                                      long& sampleSize, ZYR_SampleType& sampleType) {
    // Refused before any argument is changed, so name still holds the caller's text for the
    // message.
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg, name);
    try {
        name = ivName;
        miningBase = pivMiningBase;
        inputData = getInputData();
        filter = ivSelections;
        statsFields = ivStatsFields;
        bivarStatField = ivBivarStatField;
        computeFTest = ivComputeFTest;
        quantileFields = ivQuantileFields;
        quantileLimits = ivQuantileLimits;
        nbExtremeValues = ivNbExtremeValues;
        outputData = getOutputData();
        outputFields = ivOutputFields;
        sampleFields = ivSampleFields;
        sampleSize = ivSampleSize;
        sampleType = ivSampleType;
        // Not negative at this point, so it is 0 or the warning left from construction or loading.
        return ivRc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

// Replaces the whole set of values, not single ones. All checks run before the first change, so
// refused arguments leave the object as it was. The mining base is not an argument: the object
// stays in the one it has.
short ZYRDescQuantSampleSettings::update(std::string name, ZYRData* inputData,
                                         const Selections& filter, const Strings& statsFields,
                                         std::string bivarStatField, int computeFTest,
                                         const Strings& quantileFields,
                                         const std::vector<double>& quantileLimits,
                                         long nbExtremeValues, ZYRData* outputData,
                                         const Strings& outputFields, const Strings& sampleFields,
                                         long sampleSize, ZYR_SampleType sampleType) {
    try {
        ZYRData* input = nullptr;
        ZYRData* output = nullptr;
        const short checked = checkParameters(
            name, pivMiningBase, inputData, filter, statsFields, bivarStatField, computeFTest,
            quantileFields, quantileLimits, nbExtremeValues, outputData, outputFields, sampleFields,
            sampleSize, sampleType, input, output);
        if (checked < 0)
            return checked;
        // The rename comes before store(), so a refused name leaves the stored settings untouched.
        const short renamed = renameAsValid(name);
        if (renamed < 0)
            return renamed;
        const short stored = store(input, filter, statsFields, std::move(bivarStatField),
                                   computeFTest, quantileFields, quantileLimits, nbExtremeValues,
                                   output, outputFields, sampleFields, sampleSize, sampleType);
        if (stored < 0)
            return stored;
        setUpdateMarks();
        // Makes get() answer again even if ivRc was negative before. A warning from the checks
        // goes to this caller only and is not kept in ivRc.
        ivRc = 0;
        return renamed != 0 ? renamed : checked;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

short ZYRDescQuantSampleSettings::getSortSpec(std::vector<ZYRSortSpec>& sorts) const {
    sorts = ivSortSpec;
    return 0;
}

// Replaces the whole list without checking it. An empty list removes the sort step from later
// runs.
short ZYRDescQuantSampleSettings::setSortSpec(const std::vector<ZYRSortSpec>& sorts) {
    ivSortSpec = sorts;
    return 0;
}

// The active fields become the statistics fields; there is no bivariate field, F-test, quantile,
// extreme value or sample. The new object is not handed back, only its code: the constructor has
// already registered it in the mining base.
short ZYRDescQuantSampleSettings::fromOldClustering(
    const std::string& name, ZYRMiningBase* miningBase, ZYRData* inputData,
    const Selections& selection, const Strings& activeFields, ZYRData* outputData,
    const Strings& outputFields, int outputDataUpdated, ZYRResult* result,
    std::unique_ptr<ZYRRemoteJob>& job) {
    short rc = 0;
    // With nothrow a failed allocation gives a null pointer, which is answered with a code like
    // the other errors.
    auto* object = new (std::nothrow)
        ZYRDescQuantSampleSettings(rc, name, miningBase, inputData, selection, activeFields, "", 0,
                                   {}, {}, 0, outputData, outputFields, {}, 0, 0);
    if (object == nullptr)
        return assignException(pcvException, -3, cvNoMemoryMsg);
    if (rc < 0) {
        // The constructor reports errors through rc and returns normally, so a complete object
        // exists even now and would leak without this delete.
        delete object;
        return rc;
    }
    object->ivOutputDataUpdated = outputDataUpdated;
    if (result != nullptr) {
        object->ivResult = *result;
        // Set again after the copy, because the assignment may replace the mining base that the
        // constructor put into ivResult.
        object->ivResult.setMiningBase(miningBase);
    }
    // The job changes hands only on this path. After any error above, the caller's unique_ptr
    // still owns it.
    object->pivJob = job.release();
    return rc;
}

void ZYRDelete(ZYRDescQuantSampleSettings* settings) {
    ZYRDescQuantSampleSettings::Pattern::zyrDelete(settings);
}
