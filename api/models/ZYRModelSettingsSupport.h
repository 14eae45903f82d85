// What the classification and prediction settings share in their sources:
// the reading of positional mining-base lines, the real-number text, the
// line-break and finite-value checks, the look-up of the data objects and
// the input result, the field filter of the run, the
// frame of the kernel parameter file, the common part of the old form and
// the registration of their readers and typed-pointer deleters.
#ifndef ZYR_API_MODELS_ZYRMODELSETTINGSSUPPORT_H
#define ZYR_API_MODELS_ZYRMODELSETTINGSSUPPORT_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYROutputInfo.h"
#include "api/core/ZYRSettings.h"
#include "api/core/ZYRTypedPointer.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "api/rpc/ZYRRemoteJob.h"
#include "kernel/params/ZYRUseMode.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <istream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zyrmodels {

constexpr long cvLineBreak = 1017;

// Keeps the session's exception across a step whose own message does not
// count (the update marks); the kept one goes back when the guard ends.
class KeepException {
public:
    KeepException() : ivSaved(ZYRBase::pcvException) { ZYRBase::pcvException = nullptr; }
    ~KeepException() {
        ZYRException::clear(ZYRBase::pcvException);
        ZYRBase::pcvException = ivSaved;
    }
    KeepException(const KeepException&) = delete;
    KeepException& operator=(const KeepException&) = delete;

private:
    ZYRException* ivSaved;
};

// A real of a parameter file or a mining-base text: six significant digits
// where they hold the value, more where they would change it.
inline std::string real(double value) {
    return zyrParameterDouble(value);
}

// A value as the insert of a range message.
inline std::string text(double value) {
    return zyrParameterDouble(value);
}
inline std::string text(long value) {
    return std::to_string(value);
}

// Positional lines: a whole line; an empty or non-numeric line gives 0.
inline std::string line(std::istream& in) {
    std::string l;
    zyrReadLine(in, l);
    return l;
}
inline long longLine(std::istream& in) {
    long value = 0;
    const std::string l = line(in);
    std::vector<std::string> words = zyrWords(l);
    if (words.empty() || !zyrParseLong(words[0], value))
        return 0;
    return value;
}
inline double realOf(const std::string& word) {
    double value = 0;
    return zyrParseDouble(word, value) ? value : 0.0;
}
inline double realLine(std::istream& in) {
    std::vector<std::string> words = zyrWords(line(in));
    return words.empty() ? 0.0 : realOf(words[0]);
}
inline void stringList(std::istream& in, std::vector<std::string>& list) {
    list.clear();
    const long count = longLine(in);
    for (long i = 0; i < count && in; ++i)
        list.push_back(line(in));
}

// 1017 (-1) for the first text that holds a line break.
inline short noLineBreaks(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        if (t.find_first_of("\r\n") != std::string::npos)
            return assignException(ZYRBase::pcvException, -1, cvLineBreak, t);
    return 0;
}

// Below the lower bound, above the upper one, or not finite.
inline bool outside(double value, double low, double high) {
    return !std::isfinite(value) || value < low || value > high;
}
inline bool negative(double value) {
    return !std::isfinite(value) || value < 0.0;
}

// The checks of the network that both neural parameter sets have: the
// hidden units (1821), the learn rate (1822) and the momentum (1823), -1
// with the value refused.
inline short checkNetwork(long hidden1, long hidden2, long hidden3, double learnRate,
                          double momentum) {
    constexpr long cvHiddenUnits = 1821;
    constexpr long cvLearnRate = 1822;
    constexpr long cvMomentum = 1823;
    for (long units : {hidden1, hidden2, hidden3})
        if (units < 0)
            return assignException(ZYRBase::pcvException, -1, cvHiddenUnits, text(units));
    if (outside(learnRate, 0.0, 100.0))
        return assignException(ZYRBase::pcvException, -1, cvLearnRate, text(learnRate));
    if (negative(momentum))
        return assignException(ZYRBase::pcvException, -1, cvMomentum, text(momentum));
    return 0;
}

// The last common check: output fields without output data are a
// warning (1568, 1).
inline short checkOutputFieldsHaveData(const std::vector<std::string>& outputFields,
                                       ZYRData* registeredOutput) {
    constexpr long cvOutputFieldsWithoutData = 1568;
    if (!outputFields.empty() && registeredOutput == nullptr)
        return assignException(ZYRBase::pcvException, 1, cvOutputFieldsWithoutData);
    return 0;
}

// The names of list that are among fields, in their order.
inline std::vector<std::string> inTable(const std::vector<std::string>& list,
                                        const std::set<std::string>& fields) {
    std::vector<std::string> found;
    for (const std::string& name : list)
        if (fields.count(name) != 0)
            found.push_back(name);
    return found;
}

// A list of the mining-base text: its count, then a name a line.
inline void writeLines(std::ostream& out, const std::vector<std::string>& list) {
    out << list.size() << '\n';
    for (const std::string& name : list)
        out << name << '\n';
}

inline void writeList(std::ostream& out, const char* key, const std::vector<std::string>& list) {
    out << key << ' ' << list.size() << '\n';
    for (const std::string& name : list)
        out << name << '\n';
}

// The exception's message number (0 for none).
inline long numberOf(const ZYRException* e) {
    if (e == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long number = 0;
    e->get(type, number);
    return number;
}

// The registered objects of the input and output data (null stays null);
// the look-up's error is the result, and a successful one clears the
// session's exception.
inline short registeredData(ZYRData* input, ZYRData* output, ZYRData*& registeredInput,
                            ZYRData*& registeredOutput) {
    short rc = 0;
    if (input != nullptr && (rc = input->originalPtr(registeredInput, ZYRBase::pcvException)) < 0)
        return rc;
    if (output != nullptr &&
        (rc = output->originalPtr(registeredOutput, ZYRBase::pcvException)) < 0)
        return rc;
    ZYRException::clear(ZYRBase::pcvException);
    return 0;
}

// The start of the common checks: the registered data objects, then a
// name (else 1001, -1) and a valid input data object (else 1200, -1).
inline short registeredNamedInput(const std::string& name, ZYRData* input, ZYRData* output,
                                  ZYRData*& registeredInput, ZYRData*& registeredOutput) {
    constexpr long cvEmptyName = 1001;
    constexpr long cvNoInputData = 1200;
    const short rc = registeredData(input, output, registeredInput, registeredOutput);
    if (rc < 0)
        return rc;
    if (name.empty())
        return assignException(ZYRBase::pcvException, -1, cvEmptyName);
    if (registeredInput == nullptr || registeredInput->getRc() < 0)
        return assignException(ZYRBase::pcvException, -1, cvNoInputData);
    return 0;
}

// Outside a load or an import, a run other than training reads the named
// result: it must be there (else missing, -1, with its name) and of the
// wanted type (else wrongType, -1, with its name and the settings' name).
// 1102 (-2) when the mining base cannot be asked.
inline short checkInputResult(ZYRMiningBase* base, int useMode, const std::string& resultName,
                              const std::string& name, ZYR_ResultType wanted, long missing,
                              long wrongType) {
    constexpr long cvNoMiningBase = 1102;
    int loading = 0;
    ZYR_PortState port = ZYR_PortNormal;
    if (ZYRQueryLoadState(base, loading) != 0 || ZYRQueryPortState(base, port) != 0)
        return assignException(ZYRBase::pcvException, -2, cvNoMiningBase);
    if (loading != 0 || port == ZYR_PortImport || useMode == ZYR_USE_TRAINING)
        return 0;
    ZYRResult* result = nullptr;
    const short rc = ZYRResult::getElement(base, resultName, result);
    if (rc < 0)
        return rc;
    if (result == nullptr)
        return assignException(ZYRBase::pcvException, -1, missing, resultName);
    if (result->getResultType() != wanted)
        return assignException(ZYRBase::pcvException, -1, wrongType, resultName, name);
    return 0;
}

// Writes and closes the opened parameter file stream (taken over): the
// header, the output data's lines (noted in outputInfo as written to out),
// then the function's own parts. A failed part discards the file; a failed
// close gives -3 when the write itself failed, else -2.
template <class Header, class Body>
short writeParameterFile(ZYROFStream* stream, ZYRData* output, const std::string& out,
                         ZYROutputInfoSet& outputInfo, Header header, Body body) {
    constexpr long cvLocalWriteFailed = 1004;
    constexpr long cvServerWriteFailed = 219;
    auto fail = [stream](short code) {
        stream->discard();
        delete stream;
        return code;
    };
    short rc = header(*stream);
    if (rc < 0)
        return fail(rc);
    if (output != nullptr) {
        outputInfo.erase(ZYROutputInfo("I" + output->getName()));
        outputInfo.insert(ZYROutputInfo("I" + output->getName(), out));
        if ((rc = output->writeOutputParameters(*stream, out, ZYRBase::pcvException)) < 0)
            return fail(rc);
    }
    if ((rc = body(*stream)) < 0)
        return fail(rc);
    ZYRException::clear(ZYRBase::pcvException);
    stream->close(ZYRBase::pcvException);
    delete stream;
    if (ZYRBase::pcvException != nullptr) {
        const long number = numberOf(ZYRBase::pcvException);
        return number == cvLocalWriteFailed || number == cvServerWriteFailed ? -3 : -2;
    }
    return 0;
}

// The common part of one object of the old form, read with a reader object
// of T that belongs to no mining base and leaves nothing behind; handed is
// the line the common part reads past its own.
struct OldCommon {
    ZYRData* input = nullptr;
    ZYRData* output = nullptr;
    ZYRSettings::Selections selections;
    int outputDataUpdated = 0;
    std::unique_ptr<ZYRResult> result;
    std::unique_ptr<ZYRRemoteJob> job;
    std::string handed;

    template <class T> short read(ZYRIFStream& in, ZYRMiningBase* base) {
        ZYRResult* readResult = nullptr;
        ZYRRemoteJob* readJob = nullptr;
        short rc = 0;
        {
            T reader;
            rc = reader.loadCommonV1(in, base, input, selections, output, outputDataUpdated,
                                     readResult, readJob, handed, ZYRBase::pcvException);
        }
        result.reset(readResult);
        job.reset(readJob);
        return rc;
    }
    // The first field list, whose count is the handed line.
    std::vector<std::string> firstList(std::istream& in) const {
        std::vector<std::string> list;
        const std::vector<std::string> words = zyrWords(handed);
        long n = 0;
        if (!words.empty())
            zyrParseLong(words[0], n);
        for (long i = 0; i < n && in; ++i)
            list.push_back(line(in));
        return list;
    }
};

// The mining base's readers of T: the current section (with its version)
// and the old one, both under T::cvMiningClass.
template <class T> void registerVersionedReaders() {
    ZYRRegisterSectionLoader(T::cvMiningClass,
                             [](std::istream& in, ZYRMiningBase* base, const std::string& version,
                                long, long) { return T::load(in, base, version); });
    ZYRRegisterOldSectionLoader(T::cvMiningClass, T::loadV1);
}

// When the library is loaded: T's readers and its typed-pointer deleter.
template <class T> struct SettingsRegistration {
    SettingsRegistration() {
        T::registerLoaders();
        ZYRTypedPointer::registerDeleter(ZYRTypedPointerType<T>::value,
                                         [](void* object) { ZYRDelete(static_cast<T*>(object)); });
    }
};

} // namespace zyrmodels

#endif
