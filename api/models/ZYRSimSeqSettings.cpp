// ZYRSimSeqSettings: construction and checks, the object operations, the
// run preparation with the "time-series" function part, and the
// mining-base texts (current and old format).
#include "api/models/ZYRSimSeqSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRPathNames.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRModelSettingsSupport.h"
#include "api/rpc/ZYRRemoteJob.h"
#include "api/rules/ZYRRuleSettingsInternal.h"
#include "api/rules/ZYRTaxonomy.h"

#include <exception>
#include <memory>
#include <new>

using namespace zyrruleset;
using zyrrules::readLine;
using zyrrules::readNumber;

// Holds the settings of a search for similar time sequences, checks them, keeps them as text and
// turns them into a program call. Both filled constructors and update pass their values through
// simCheckParameters before the object is registered or changed. For a run, prepareRun tests the
// input fields, lets createParameterFiles write the parameter file through writeParameters, and
// builds the command line from the file names it gets back. The base's field strings carry this
// class's fields: ivItemIdField the value field, ivCustomerIdField the sequence id,
// ivTransactionIdField the time field. The text written by save is read back by the stream
// constructor, so the two must keep the same order.
ZYRSimSeqSettings* ZYRSimSeqSettings::pcvOriginalPtr = nullptr;

// Sets just the class number. The search parameters keep their defaults of zero, and a window size
// of 0.0 is a value simCheckParameters refuses, so such an object does not yet hold valid
// settings.
ZYRSimSeqSettings::ZYRSimSeqSettings() {
    ivClassType = cvMiningClass;
}

ZYRSimSeqSettings::ZYRSimSeqSettings(short& rc, const std::string& name, ZYRMiningBase* base,
                                     ZYRData* data, const Selections& selections,
                                     const std::string& sequenceIdField,
                                     const std::string& timeField, const std::string& valueField,
                                     const std::string& timeFormat, double epsilon, long gap,
                                     double windowSize, double matchingFraction) {
    ivClassType = cvMiningClass;
    constructWith(rc, [&]() -> short {
        // Filled by the check and used from there on in place of the caller's data pointer.
        ZYRData* registered = nullptr;
        short result =
            simCheckParameters(name, data, selections, sequenceIdField, timeField, valueField,
                               timeFormat, epsilon, gap, windowSize, matchingFraction, registered);
        // Negative codes are errors and stop the chain; zero and positive codes let it go on.
        if (result >= 0)
            result = takeOver(name, base, registered, nullptr, selections, {});
        // The fields are stored before registerNew, so the object is already complete when it gets
        // registered.
        if (result >= 0) {
            ivItemIdField = valueField;
            ivCustomerIdField = sequenceIdField;
            ivTransactionIdField = timeField;
            ivTimeFormat = timeFormat;
            ivEpsilon = epsilon;
            ivGap = gap;
            ivWindowSize = windowSize;
            ivMatchingFraction = matchingFraction;
            result = registerNew(base, false);
            if (result >= 0)
                result = setUpdateMarks();
        }
        return result;
    });
}

// Reads the text in the order save writes it: the common part first, then epsilon, gap, window
// size and matching fraction, one per line. The names, selections and time format checked below
// come from loadCommonMis.
ZYRSimSeqSettings::ZYRSimSeqSettings(short& rc, ZYRMiningBase* base, std::istream& in) {
    ivClassType = cvMiningClass;
    constructWith(rc, [&]() -> short {
        ZYRData* data = nullptr;
        ZYRTaxonomy* ignored = nullptr;
        // A code of zero or more is kept and handed to registerRead at the end, so a warning from
        // the common part is not lost behind the later steps.
        const short warning = loadCommonMis(in, base, data, ignored);
        if (warning < 0)
            return warning;
        ivEpsilon = readReal(readLine(in));
        ivGap = readNumber(in);
        ivWindowSize = readReal(readLine(in));
        ivMatchingFraction = readReal(readLine(in));
        ZYRData* registered = nullptr;
        // Text from a mining base gets the same range checks as arguments from a caller, so a
        // hand-edited epsilon of 1.5 makes the construction fail.
        short result = simCheckParameters(
            ivName, data, ivSelections, ivCustomerIdField, ivTransactionIdField, ivItemIdField,
            ivTimeFormat, ivEpsilon, ivGap, ivWindowSize, ivMatchingFraction, registered);
        if (result >= 0)
            result = registerRead(base, registered, nullptr, warning);
        return result;
    });
}

ZYRSimSeqSettings::~ZYRSimSeqSettings() {
    Pattern::destroy(*this);
}

short ZYRSimSeqSettings::createObject(const std::string& name, ZYRMiningBase* base, ZYRData* data,
                                      const Selections& selections,
                                      const std::string& sequenceIdField,
                                      const std::string& timeField, const std::string& valueField,
                                      const std::string& timeFormat, double epsilon, long gap,
                                      double windowSize, double matchingFraction,
                                      ZYRSimSeqSettings*& settings) {
    // The pattern takes the result pointer first; the other arguments follow in the order the
    // constructor expects after its rc.
    return Pattern::createObject(settings, name, base, data, selections, sequenceIdField, timeField,
                                 valueField, timeFormat, epsilon, gap, windowSize,
                                 matchingFraction);
}

namespace {
// A value in [0, 1]; NaN is outside.
bool fraction(double value) {
    return value >= 0.0 && value <= 1.0;
}
} // namespace

// Static, so it can run before an object has its values. The first failed test decides the
// message. Whether the named fields exist in the data and have usable types is not tested here but
// in checkArgFields, when a run is prepared.
short ZYRSimSeqSettings::simCheckParameters(
    const std::string& name, ZYRData* data, const Selections&, const std::string& sequenceIdField,
    const std::string& timeField, const std::string& valueField, const std::string& timeFormat,
    double epsilon, long gap, double windowSize, double matchingFraction, ZYRData*& registered) {
    const short rc = registeredData(data, registered);
    if (rc < 0)
        return rc;
    if (name.empty())
        return assignException(pcvException, -1, cvEmptyName);
    if (registered == nullptr || registered->getRc() < 0)
        return assignException(pcvException, -1, cvDataInvalid);
    if (timeFormat.empty())
        return assignException(pcvException, -1, cvNoTimeFormat);
    // Each of these goes into one line of the parameter file and of the
    // mining-base text.
    for (const std::string* text : {&sequenceIdField, &timeField, &valueField, &timeFormat})
        if (zyrrules::hasLineBreak(*text))
            return assignException(pcvException, -1, cvLineBreak);
    // Both ends are allowed: 0 and 1 pass, 1.01 fails, and the message carries the refused value.
    if (!fraction(epsilon))
        return assignException(pcvException, -1, cvEpsilonRange, zyrTextDouble(epsilon));
    if (!fraction(matchingFraction))
        return assignException(pcvException, -1, cvFractionRange, zyrTextDouble(matchingFraction));
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes;
    // windowSize <= 0.0 would let NaN through.
    if (!(windowSize > 0.0))
        return assignException(pcvException, -1, cvWindowRange, zyrTextDouble(windowSize));
    // A gap of 0 is valid; only negative values are refused.
    if (gap < 0)
        return assignException(pcvException, -1, cvGapRange, std::to_string(gap));
    return 0;
}

// Stops at the first problem and reports it in holder with the caller's severity. It can change
// the table: a numeric field of undecided kind is given a fixed type, which is why the table is
// not const.
short ZYRSimSeqSettings::checkArgFields(ZYRDataTable& table, const std::string& sequenceIdField,
                                        const std::string& timeField, const std::string& valueField,
                                        const std::string& settingsName, short severity,
                                        ZYRException*& holder) {
    std::set<std::string> names;
    const short rc = table.getFieldNames(names);
    if (rc < 0)
        return rc;
    // Presence is tested on the name set first, so a missing field and a field of the wrong type
    // give different messages.
    if (names.count(sequenceIdField) == 0)
        return assignException(holder, severity, cvNoSequenceField);
    ZYRDataField* field = table.getField(sequenceIdField);
    if (field == nullptr || field->getFieldType() != 0)
        return assignException(holder, severity, cvSequenceNotCategorical, sequenceIdField,
                               settingsName);
    // Numeric fields of undecided kind (4) take the kind the program reads.
    struct Numeric {
        const std::string* name;
        long missing;
        ZYR_FieldType wanted;
        long wrongType;
    };
    // One row per numeric field: the message if it is missing, the type it must have, and the
    // message if the type is wrong. The rows point at the parameters, which outlive the loop.
    for (const Numeric& n : {Numeric{&timeField, cvNoTimeField, 2, cvTimeNotDiscrete},
                             Numeric{&valueField, cvNoValueField, 1, cvValueNotContinuous}}) {
        if (names.count(*n.name) == 0)
            return assignException(holder, severity, n.missing);
        field = table.getField(*n.name);
        // A time field of type 4 is set to 2 and passes. If setting fails, the type still differs
        // from the wanted one and the next test reports it. A time field of type 1 is not
        // converted and gives cvTimeNotDiscrete.
        if (field != nullptr && field->getFieldType() == 4 && field->setFieldType(n.wanted) >= 0)
            continue;
        if (field == nullptr || field->getFieldType() != n.wanted)
            return assignException(holder, severity, n.wrongType, *n.name, settingsName);
    }
    return 0;
}

short ZYRSimSeqSettings::get(std::string& name, ZYRMiningBase*& base, ZYRData*& data,
                             Selections& selections, std::string& sequenceIdField,
                             std::string& timeField, std::string& valueField,
                             std::string& timeFormat, double& epsilon, long& gap,
                             double& windowSize, double& matchingFraction) const {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvSimInvalid);
    // Copying the strings and selections can throw, in which case the caller's variables may be
    // partly filled; the exception becomes a -2 return. The base and the data are handed out as
    // pointers, not as copies.
    try {
        name = ivName;
        base = pivMiningBase;
        data = getInputData();
        selections = ivSelections;
        sequenceIdField = ivCustomerIdField;
        timeField = ivTransactionIdField;
        valueField = ivItemIdField;
        timeFormat = ivTimeFormat;
        epsilon = ivEpsilon;
        gap = ivGap;
        windowSize = ivWindowSize;
        matchingFraction = ivMatchingFraction;
        return ivRc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRSimSeqSettings::update(const std::string& name, ZYRData* data,
                                const Selections& selections, const std::string& sequenceIdField,
                                const std::string& timeField, const std::string& valueField,
                                const std::string& timeFormat, double epsilon, long gap,
                                double windowSize, double matchingFraction) {
    try {
        ZYRData* registered = nullptr;
        // Runs before anything is assigned, so refused arguments leave the object as it was.
        const short checked =
            simCheckParameters(name, data, selections, sequenceIdField, timeField, valueField,
                               timeFormat, epsilon, gap, windowSize, matchingFraction, registered);
        if (checked < 0)
            return checked;
        const short renamed = updateCommon(name, registered, nullptr, selections, {});
        if (renamed < 0)
            return renamed;
        // Same mapping onto the base's field strings as in the constructor; a new parameter has to
        // be added in both places.
        ivItemIdField = valueField;
        ivCustomerIdField = sequenceIdField;
        ivTransactionIdField = timeField;
        ivTimeFormat = timeFormat;
        ivEpsilon = epsilon;
        ivGap = gap;
        ivWindowSize = windowSize;
        ivMatchingFraction = matchingFraction;
        setUpdateMarks();
        // Clears an earlier error or warning code, so get and checkRc accept the object again.
        ivRc = 0;
        return renamed;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRSimSeqSettings::deleteObject() {
    const short refused = deleteRefusal(cvSimInvalid);
    if (refused < 0)
        return refused;
    return Pattern::deleteObject(*this);
}

short ZYRSimSeqSettings::checkRc() {
    // Warnings, which are positive, count as valid here and give 0.
    if (ivRc >= 0)
        return 0;
    return assignException(pcvException, -2, cvSpsInvalid, ivName);
}

// --- run preparation ---

short ZYRSimSeqSettings::prepareRun(std::string& kernelCall, std::string& copyCall,
                                    ZYROutputInfoSet& outputInfo, long, long traceLevel,
                                    const std::vector<std::string>& callStack,
                                    const std::string& lastMsgFile, const std::string& statusFile,
                                    const std::string& settingsName, ZYR_MiningClass cls) {
    // Every step returns early on a negative code, and kernelCall is set only after the parameter
    // file has been written and closed.
    try {
        short rc = prepareRunChecks(callStack);
        if (rc < 0)
            return rc;
        // The program reads the time format as one word.
        if (ivTimeFormat.find_first_of(" \t\r\n") != std::string::npos)
            return assignException(pcvException, -2, cvNoTimeFormat);
        rc = checkResultFile();
        if (rc < 0)
            return rc;
        ZYRData* data = getInputData();
        // When the input was already written by an earlier step, the fields are not tested again
        // and a null data pointer is not refused here.
        if (!inputWrittenEarlier(outputInfo)) {
            if (data == nullptr)
                return assignException(pcvException, -2, cvDataInvalid);
            // The const is cast away because the check may fix the type of an undecided numeric
            // field in the data's own table.
            rc = checkArgFields(const_cast<ZYRDataTable&>(data->getDataTable()), ivCustomerIdField,
                                ivTransactionIdField, ivItemIdField, getName(), -2, pcvException);
            if (rc < 0)
                return rc;
        }
        rc = collectParamFields();
        if (rc < 0)
            return rc;
        ivResult.setResultType(ZYR_SIM_RESULT);

        std::string parameterFile, sortFile;
        rc = createParameterFiles(traceLevel, lastMsgFile, statusFile, callStack,
                                  settingsName.empty() ? getName() : settingsName, cls, outputInfo,
                                  parameterFile, sortFile, pcvException);
        if (rc < 0)
            return rc;
        ZYR_KernelType kernelType = 0;
        long number = 0;
        rc = prepareMiningExec(0, kernelType, number);
        if (rc < 0)
            return rc;
        // Must stay the same condition as in createParameterFiles, which sets the sort file name
        // only in that case. With sort file s and parameter file p the call is "zyrsort s
        // zyrsimseq -par p", without sorting "zyrsimseq -par p".
        const bool sortStep = ivSortInput != 0 && checkForVantraTables() == 0;
        kernelCall = (sortStep ? "zyrsort " + sortFile + " " : std::string()) + "zyrsimseq -par " +
                     parameterFile;
        // Emptied so that no text from the caller remains; this function has no copy step.
        copyCall.clear();
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRSimSeqSettings::createParameterFiles(long traceLevel, const std::string& lastMsgFile,
                                              const std::string& statusFile,
                                              const std::vector<std::string>& callStack,
                                              const std::string& settingsName, ZYR_MiningClass cls,
                                              ZYROutputInfoSet& outputInfo,
                                              std::string& parameterFile, std::string& sortFile,
                                              ZYRException*& holder) {
    // File names derived from the result; the caller's message and status file names take
    // precedence over them when not empty.
    std::string result, par, out, err, lst, trc, sts;
    short rc = ivResult.buildFileNames(result, par, out, err, lst, trc, sts);
    if (rc < 0)
        return rc;
    ivLastMsgFileName = lastMsgFile.empty() ? lst : lastMsgFile;
    ivStatusFileName = statusFile.empty() ? sts : statusFile;
    rc = saveSettingsInString();
    if (rc < 0)
        return rc;
    // Stays empty when no sort step is planned, and is passed to the header and back to the caller
    // that way.
    std::string srt;
    if (ivSortInput != 0 && checkForVantraTables() == 0)
        ZYRSortFileName(par, srt);
    // Sequence id first, then time, so that the points of one sequence stand together and are
    // ordered by time within it.
    const std::vector<ZYRSortSpec> sorts{ZYRSortSpec(ivCustomerIdField, 1),
                                         ZYRSortSpec(ivTransactionIdField, 1)};
    ZYROFStream* stream = nullptr;
    rc = openParameterFile(par, stream);
    if (rc < 0)
        return rc;
    rc = writeParameterHeader(*stream, "time-series", result, err, ivLastMsgFileName, trc,
                              traceLevel, ivStatusFileName, callStack, settingsName, cls,
                              outputInfo, sorts, srt, nullptr);
    if (rc >= 0)
        rc = writeParameters(*stream, holder);
    // The stream belongs to this method from the open onwards, so each way out after it must
    // delete it. Here the half-written content is discarded first.
    if (rc < 0) {
        stream->discard();
        delete stream;
        return rc;
    }
    // Emptied before the close, so that a holder that is not null afterwards can only come from
    // the close. An exception left by an earlier step would otherwise look like a failed write.
    ZYRException::clear(holder);
    stream->close(holder);
    delete stream;
    if (holder != nullptr) {
        // Failed writes, local or on the server, give -3; other close errors give -2.
        const long number = messageOf(holder);
        return number == cvLocalWriteFailed || number == cvServerWriteFailed ? -3 : -2;
    }
    // The output names are set only on success, once the file is complete.
    parameterFile = par;
    sortFile = srt;
    return 0;
}

short ZYRSimSeqSettings::writeParameters(std::ostream& out, ZYRException*&) {
    // Field names get a line of their own because they may contain blanks; only line breaks are
    // refused. The time format shares a line with its keyword, which works because prepareRun has
    // ruled out blanks in it.
    out << "sequence-id-field\n" << ivCustomerIdField << '\n';
    out << "time-field\n" << ivTransactionIdField << '\n';
    out << "value-field\n" << ivItemIdField << '\n';
    out << "time-format " << ivTimeFormat << '\n';
    out << "epsilon " << zyrTextDouble(ivEpsilon) << '\n';
    out << "gap " << ivGap << '\n';
    out << "window-size " << zyrTextDouble(ivWindowSize) << '\n';
    out << "matching-fraction " << zyrTextDouble(ivMatchingFraction) << '\n';
    std::string resultFile;
    // A failure here comes after most of the text has been written; the caller then discards the
    // whole file.
    const short rc = prepareResultFile(resultFile);
    if (rc < 0)
        return rc;
    // The reader takes the line after the result file as the program's
    // options; this class passes none.
    out << "result-file " << resultFile << "\n\n";
    return 0;
}

short ZYRSimSeqSettings::saveSettingsInString() {
    return saveSettingsText(cvMiningClass);
}

// --- mining-base texts ---

short ZYRSimSeqSettings::save(std::ostream& out) {
    const short rc = saveCommonMis(out);
    // Any code other than zero stops here, positive ones included, and the four numbers are then
    // not written.
    if (rc != 0)
        return rc;
    // One value per line, in the order the stream constructor reads them. Adding or moving a line
    // here needs the same change there.
    out << textReal(ivEpsilon) << '\n'
        << ivGap << '\n'
        << textReal(ivWindowSize) << '\n'
        << textReal(ivMatchingFraction) << '\n';
    return 0;
}

short ZYRSimSeqSettings::load(std::istream& in, ZYRMiningBase* base) {
    return loadObject(in, base);
}

// Reads a count and then that many objects in the old layout. An error ends the loop, and objects
// built in earlier rounds are not removed here. A count of zero returns 0.
short ZYRSimSeqSettings::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    const long count = readNumber(in);
    short last = 0;
    for (long i = 0; i < count; ++i) {
        const std::string name = readLine(in);
        zyrmodels::OldCommon old;
        short rc = old.read<ZYRSimSeqSettings>(in, base);
        if (rc < 0)
            return rc;
        // In the old layout the value field is part of the common block, so it comes out of old
        // and not from a line of its own. The reference is valid until old ends with this round.
        const std::string& valueField = old.handed;
        const std::string sequenceIdField = readLine(in);
        const std::string timeField = readLine(in);
        const std::string timeFormat = readLine(in);
        // Not a constructor argument, so it is kept until adoptOldRead sets it after construction.
        const int sortInput = static_cast<int>(readNumber(in));
        const double epsilon = readReal(readLine(in));
        const long gap = readNumber(in);
        const double windowSize = readReal(readLine(in));
        const double matchingFraction = readReal(readLine(in));
        // Two lines of the old layout that are not used. They must still be consumed, or the next
        // round would read the first of them as an object name.
        readLine(in);
        readLine(in);
        // The nothrow form gives null when there is no memory for the object, which becomes -3
        // below. The constructor reports its own outcome through rc.
        auto* settings = new (std::nothrow)
            ZYRSimSeqSettings(rc, name, base, old.input, old.selections, sequenceIdField, timeField,
                              valueField, timeFormat, epsilon, gap, windowSize, matchingFraction);
        if (settings == nullptr)
            return assignException(pcvException, -3, cvNoMemory);
        if (rc < 0) {
            delete settings;
            return rc;
        }
        // The job's ownership passes on through release, while the result is lent by pointer and
        // stays owned by old.
        settings->adoptOldRead(sortInput, old.result.get(), base, old.job.release());
        last = rc;
    }
    return last;
}

void ZYRSimSeqSettings::registerLoaders() {
    zyrruleset::registerSettingsClass<ZYRSimSeqSettings>();
}

void ZYRDelete(ZYRSimSeqSettings* settings) {
    // Deleting a null pointer does nothing, so null is accepted.
    delete settings;
}

namespace {
// Defined at namespace scope, so its constructor runs during static initialization without being
// called. Nothing refers to it by name, so with a static library it takes effect only if this
// object file is linked in.
const zyrruleset::SettingsRegistration<ZYRSimSeqSettings> cvRegistration;
} // namespace
