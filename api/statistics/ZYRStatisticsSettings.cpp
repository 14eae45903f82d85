// ZYRStatisticsSettings: the checks, run preparation, parameter file and
// mining-base lines that the six statistics settings classes share.
#include "api/statistics/ZYRStatisticsSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRPathNames.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/data/ZYRDataTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"

#include <cstdlib>
#include <exception>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace {
// Takes a settings object from checked values to a registered mining-base element and, for a run,
// to a kernel parameter file with its command line. Creation and loading end in registerCreated or
// registerLoaded, which attach the data objects before the element is registered and leave the
// outcome in ivRc. A run goes through handleFields, which rebuilds ivParamFields and lets the
// member narrow its run lists, and then finishPrepare, which writes the file from them.
// ivRunWarning carries a field warning from the first step to the end of the second. Failures
// travel as negative codes with the message in pcvException.
constexpr long cvEmptyName = 1001;
constexpr long cvLineBreak = 1017;
constexpr long cvNoMiningBase = 1102;
constexpr long cvInvalidInput = 1200;
constexpr long cvInvalidSelection = 1600;
} // namespace

ZYRStatisticsSettings::ZYRStatisticsSettings() = default;

ZYRStatisticsSettings::~ZYRStatisticsSettings() = default;

std::string ZYRStatisticsSettings::useModeWord(ZYR_UseMode mode) {
    switch (mode) {
    case ZYR_USE_TRAINING:
        return "training";
    case ZYR_USE_TEST:
        return "test";
    case ZYR_USE_APPLICATION:
        return "application";
    }
    // A mode outside the three cases yields an empty word, not an error.
    return "";
}

// --- checks ---

short ZYRStatisticsSettings::checkOpening(const std::string& name, ZYRData* input,
                                          ZYRData*& ownInput, const Selections& selections,
                                          ZYRData* output, ZYRData** ownOutput) {
    ownInput = nullptr;
    if (input != nullptr) {
        // originalPtr may succeed without supplying an object; the one passed in then serves as
        // the base's own.
        const short rc = input->originalPtr(ownInput, pcvException);
        if (rc < 0)
            return rc;
        if (ownInput == nullptr)
            ownInput = input;
    }
    // A null ownOutput marks a member without output data, and output is then ignored. Both
    // pointers are resolved before the name and selection tests, so they are already set when one
    // of those fails.
    if (ownOutput != nullptr) {
        *ownOutput = nullptr;
        if (output != nullptr) {
            const short rc = output->originalPtr(*ownOutput, pcvException);
            if (rc < 0)
                return rc;
            if (*ownOutput == nullptr)
                *ownOutput = output;
        }
    }
    if (name.empty())
        return assignException(pcvException, -1, cvEmptyName);
    // A null input is caught here, because ownInput has stayed null. A data object in a warning
    // state passes; only a negative state is refused.
    if (ownInput == nullptr || ownInput->getRc() < 0)
        return assignException(pcvException, -1, cvInvalidInput);
    for (const auto& conjunction : selections)
        for (const ZYRAtomicSelection& selection : conjunction)
            if (selection.getRc() < 0)
                return assignException(pcvException, -1, cvInvalidSelection);
    return 0;
}

short ZYRStatisticsSettings::checkTrainingResult(ZYRMiningBase* base, ZYR_UseMode mode,
                                                 const std::string& trainingResult,
                                                 ZYR_ResultType type, long message) {
    int loadState = 0;
    ZYR_PortState port = ZYR_PortNormal;
    if (ZYRQueryLoadState(base, loadState) < 0 || ZYRQueryPortState(base, port) < 0)
        return assignException(pcvException, -2, cvNoMiningBase);
    // In these cases the stored result is not looked up at all, so a missing one goes unreported
    // here.
    if (loadState != 0 || port == ZYR_PortImport || mode == ZYR_USE_TRAINING)
        return 0;
    ZYRResult* result = nullptr;
    const short rc = ZYRGetElement(base, trainingResult, result);
    if (rc < 0)
        return rc;
    // A result of another type is treated just like a missing one: same code, same message.
    if (result == nullptr || result->getResultType() != type)
        return assignException(pcvException, -1, message, trainingResult);
    return 0;
}

// Texts are tested before lists, and the first offender is the one reported. A field name "A\nB"
// would be written as two lines; readText would return "A", and the next read would get "B" in
// place of the value that belongs there.
short ZYRStatisticsSettings::checkLines(std::initializer_list<const std::string*> texts,
                                        std::initializer_list<const ZYRStringList*> lists) {
    auto broken = [](const std::string& text) {
        return text.find_first_of("\r\n") != std::string::npos;
    };
    for (const std::string* text : texts)
        if (broken(*text))
            return assignException(pcvException, -1, cvLineBreak, *text);
    for (const ZYRStringList* list : lists)
        for (const std::string& text : *list)
            if (broken(text))
                return assignException(pcvException, -1, cvLineBreak, text);
    return 0;
}

// --- construction, loading, update ---

short ZYRStatisticsSettings::registerCreated(const std::string& name, ZYRMiningBase* base,
                                             ZYRData* input, const Selections& selections,
                                             ZYRData* output, short checkRc) {
    ivName = name;
    pivMiningBase = base;
    ivResult.setMiningBase(base);
    ivSelections = selections;
    ivRc = 0;
    short rc = setInputData(input);
    if (rc >= 0)
        rc = setOutputData(output);
    // The element is registered only once both data objects are attached, and the update marks are
    // set only for a registered element.
    if (rc >= 0) {
        rc = createElement(base, this);
        if (rc >= 0)
            rc = setUpdateMarks();
    }
    // The check's warning must not hide a registration code: rc 0 with checkRc 1 gives 1, while rc
    // -2 stays -2.
    if (rc == 0)
        rc = checkRc;
    ivRc = rc;
    return rc;
}

// Unlike registerCreated, this sets neither ivName nor ivSelections, so the caller must have
// filled them. The name is needed below, for the import.
short ZYRStatisticsSettings::registerLoaded(ZYRMiningBase* base, ZYRData* input, ZYRData* output,
                                            short checkRc, short loadWarning) {
    ivResult.setMiningBase(base);
    short rc = setInputData(input);
    if (rc >= 0)
        rc = setOutputData(output);
    ZYR_PortState port = ZYR_PortNormal;
    if (rc >= 0)
        rc = ZYRQueryPortState(base, port);
    if (rc >= 0) {
        // On an import the name is noted as it stands before the registration call.
        if (port == ZYR_PortImport) {
            ivImported = 1;
            ivImportName = ivName;
        }
        rc = ZYRCreateElementWithName(base, *this, port);
    }
    // The check's code goes before the load warning, and both give way to a nonzero registration
    // code: 0, 0 and 1 end as 1, but -2, 0 and 1 end as -2.
    if (rc == 0)
        rc = checkRc != 0 ? checkRc : loadWarning;
    ivRc = rc;
    return rc;
}

short ZYRStatisticsSettings::updateCommon(const std::string& name, ZYRData* input,
                                          const Selections& selections, ZYRData* output,
                                          bool hasOutput) {
    // ivRc is 0 only while setName runs; the earlier state is put back whether the renaming
    // succeeds or fails.
    const short state = ivRc;
    ivRc = 0;
    const short rc = setName(name);
    ivRc = state;
    if (rc < 0)
        return rc;
    try {
        // An existing link to a data object is updated in place; one is set up only where there
        // was none.
        if (pivInputData != nullptr)
            pivInputData->update(input);
        else if (setInputData(input) < 0)
            return -3;
        if (hasOutput) {
            if (pivOutputData != nullptr)
                pivOutputData->update(output);
            else if (setOutputData(output) < 0)
                return -3;
        }
        // Replaced last, so a failure with the data objects keeps the earlier selections.
        ivSelections = selections;
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
    return rc;
}

// --- run preparation ---

short ZYRStatisticsSettings::handleFields(
    const ZYROutputInfoSet& outputInfo,
    const std::function<short(const std::set<std::string>&)>& restrict) {
    ZYRData* input = getInputData();
    // The input's fields are not read in this case, so ivParamFields and the member's run lists
    // keep what they held.
    if (inputWrittenEarlier(outputInfo))
        return 0;
    try {
        std::set<std::string> used;
        short rc = checkSelections(used);
        if (rc < 0)
            return rc;
        // Cleared for each run, or fields of an earlier run would remain among the parameter
        // fields. The selections' fields go in first; restrict adds those of the lists.
        ivParamFields.clear();
        addParamFields(used);
        std::set<std::string> names;
        if (input != nullptr) {
            rc = input->getDataTable().getFieldNames(names);
            if (rc < 0)
                return rc;
        }
        // Without input data names is empty here, so a required field or list fails. The call
        // stays inside the try so that an exception from the member's function also becomes -3.
        return restrict(names);
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
}

// Duplicates in the list survive: AGE, SEX, AGE against the existing name AGE gives AGE, AGE.
ZYRStringList ZYRStatisticsSettings::restrictList(const ZYRStringList& list,
                                                  const std::set<std::string>& names) {
    ZYRStringList kept;
    for (const std::string& name : list)
        if (names.count(name) != 0)
            kept.push_back(name);
    addParamFields(kept);
    return kept;
}

short ZYRStatisticsSettings::requireField(const std::string& field,
                                          const std::set<std::string>& names, long message) {
    if (names.count(field) == 0)
        return assignException(pcvException, -2, message);
    addParamField(field);
    return 0;
}

// A list that was empty from the start fails as well, and run is overwritten even when the message
// is returned.
short ZYRStatisticsSettings::restrictRequired(ZYRStringList& run,
                                              const std::set<std::string>& names, long message) {
    run = restrictList(run, names);
    return run.empty() ? assignException(pcvException, -2, message) : 0;
}

void ZYRStatisticsSettings::restrictOptional(ZYRStringList& run, const std::set<std::string>& names,
                                             long message) {
    // Separates a list that was set empty, which gives no warning, from one that loses its last
    // field below.
    if (run.empty())
        return;
    run = restrictList(run, names);
    if (run.empty())
        noteWarning(message);
}

// One number is kept, so a later warning replaces an earlier one. It is stored beside the
// exception because later steps may overwrite that.
void ZYRStatisticsSettings::noteWarning(long message) {
    ivRunWarning = message;
    assignException(pcvException, 1, message);
}

short ZYRStatisticsSettings::finishPrepare(
    std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo, long traceLevel,
    const std::vector<std::string>& callStack, const std::string& lastMsgFile,
    const std::string& statusFile, const std::string& settingsName, ZYR_MiningClass cls,
    ZYR_ResultType type, bool checksOutput, const ZYRStringList& orderedBy, const char* method,
    const std::function<short(std::string&)>& functionPart) {
    // The statistics program runs serially whatever was asked.
    ZYR_KernelType kernelType = 0;
    long number = 0;
    short rc = prepareMiningExec(0, kernelType, number);
    if (rc < 0)
        return rc;
    ivResult.setResultType(type);
    rc = checkResultFile();
    if (rc < 0)
        return rc;
    if (checksOutput) {
        rc = checkOutputData(outputInfo);
        if (rc < 0)
            return rc;
    }

    std::string out, err, lst, trc, sts;
    rc = ivResult.buildFileNames(ivRunResultDataFile, ivParameterFile, out, err, lst, trc, sts);
    if (rc < 0)
        return rc;
    // A file name given by the caller wins over the one built from the result.
    ivLastMsgFileName = lastMsgFile.empty() ? lst : lastMsgFile;
    ivStatusFileName = statusFile.empty() ? sts : statusFile;

    std::vector<ZYRSortSpec> sorts;
    for (const std::string& field : orderedBy) {
        sorts.emplace_back(field, 1);
        sorts.back().byValue = 1;
    }
    // Over a table the order is the query's ORDER BY; flat files are sorted
    // by the sort driver in front of the program, whose control file the
    // header writes.
    std::string sortFile;
    // A sort step needs both a requested order and input that is not in tables; otherwise sortFile
    // stays empty and the call has no sort driver.
    const bool sortStep = !sorts.empty() && checkForVantraTables() == 0;
    if (sortStep && (rc = ZYRSortFileName(ivParameterFile, sortFile)) < 0)
        return rc;

    // The stream belongs to this method from here on: each return before the close must go through
    // fail, which discards and deletes it.
    ZYROFStream* stream = nullptr;
    rc = openParameterFile(ivParameterFile, stream);
    if (rc < 0)
        return rc;
    // Nothing of a failed file reaches the host.
    auto fail = [&stream](short code) {
        stream->discard();
        delete stream;
        return code;
    };
    rc = writeParameterHeader(*stream, "statistics-algo", ivRunResultDataFile, err,
                              ivLastMsgFileName, trc, traceLevel, ivStatusFileName, callStack,
                              settingsName.empty() ? getName() : settingsName, cls, outputInfo,
                              sorts, sortFile, nullptr);
    if (rc < 0)
        return fail(rc);
    ZYRData* output = checksOutput ? getOutputData() : nullptr;
    if (output != nullptr) {
        const ZYROutputInfo record("I" + output->getName(), out);
        // A set keeps an equal element it already holds, so inserting alone could leave the file
        // name of an earlier run under this key. Later elements of the sequence recognise their
        // input by the "I" key.
        outputInfo.erase(record);
        outputInfo.insert(record);
        rc = output->writeOutputParameters(*stream, out, pcvException);
        if (rc < 0)
            return fail(rc);
    }
    // The member's part is collected in a string and reaches the stream only when it is complete,
    // after the header and the output part.
    std::string text;
    rc = functionPart(text);
    if (rc < 0)
        return fail(rc);
    *stream << text;
    // A warning of the field handling stays the session's message unless
    // the closing fails.
    ZYRException* closing = nullptr;
    stream->close(closing);
    delete stream;
    if (closing != nullptr) {
        long message = 0;
        ZYR_ExceptionType kind;
        closing->get(kind, message);
        // The old exception is released before the session takes over the one from close. Message
        // 1004 or 219 then gives -3, any other number -2.
        ZYRException::clear(pcvException);
        pcvException = closing;
        return message == 1004 || message == 219 ? -3 : -2;
    }
    // With parameter file p, method 3 and sort file s the call is "zyrsort s zyrstats p 3";
    // without a sort step it is "zyrstats", two blanks, "p 3".
    kernelCall = (sortStep ? "zyrsort " + sortFile + " zyrstats " : "zyrstats  ") +
                 ivParameterFile + " " + method;
    copyCall.clear();
    // The steps after the field handling may have replaced its warning.
    if (ivRunWarning != 0)
        assignException(pcvException, 1, ivRunWarning);
    // A noted warning does not show in the code; it is left only in the session's exception.
    return 0;
}

// --- function part ---

void ZYRStatisticsSettings::putList(std::ostream& out, const ZYRStringList& list) {
    out << list.size() << '\n';
    for (const std::string& name : list)
        out << name << '\n';
}

// Unlike checkTrainingResult, this does not compare the result's type, and a missing result is -2
// here, not -1. On failure file is left empty.
short ZYRStatisticsSettings::trainingResultFile(const std::string& name, long message,
                                                std::string& file) {
    file.clear();
    ZYRResult* result = nullptr;
    const short rc = ZYRGetElement(pivMiningBase, name, result);
    if (rc < 0)
        return rc;
    if (result == nullptr)
        return assignException(pcvException, -2, message, name);
    file = result->getFileName();
    return 0;
}

// --- mining-base lines ---

ZYRStatisticsSettings::ClassicNumbers::ClassicNumbers(std::ostream& out)
    : ivOut(out), ivOld(out.imbue(std::locale::classic())) {}

// Restores the locale on every way out of the scope, exceptions included; the stream must outlive
// this object. Under a locale that groups digits 7205 could be written as "7,205", which readLong
// would read back as 7.
ZYRStatisticsSettings::ClassicNumbers::~ClassicNumbers() {
    ivOut.imbue(ivOld);
}

void ZYRStatisticsSettings::saveList(std::ostream& out, const ZYRStringList& list) {
    putList(out, list);
}

// The whole line is consumed whatever it holds, so the next read starts on the next line; "12abc"
// gives 12.
long ZYRStatisticsSettings::readLong(std::istream& in) {
    std::string line;
    std::getline(in, line);
    // Digits are the same in every locale; a line without a leading
    // number reads as 0.
    return std::strtol(line.c_str(), nullptr, 10);
}

double ZYRStatisticsSettings::readDouble(std::istream& in) {
    std::string line;
    std::getline(in, line);
    // Parsing a copy of the line keeps a bad number from setting the fail state of in, which would
    // stop the reads that follow.
    std::istringstream text(line);
    text.imbue(std::locale::classic());
    double value = 0;
    text >> value;
    return text.fail() ? 0.0 : value;
}

std::string ZYRStatisticsSettings::readText(std::istream& in) {
    std::string line;
    std::getline(in, line);
    return line;
}

ZYRStringList ZYRStatisticsSettings::readList(std::istream& in) {
    const long count = readLong(in);
    ZYRStringList list;
    // The test of the stream ends the loop when the text is shorter than its count says; a zero or
    // negative count gives an empty list.
    for (long i = 0; i < count && in; ++i)
        list.push_back(readText(in));
    return list;
}

// Meant for values that a stream's default of six digits would round, as 0.1234567 to 0.123457.
std::string ZYRStatisticsSettings::realText(double value) {
    return zyrParameterDouble(value);
}
