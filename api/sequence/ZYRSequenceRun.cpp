// ZYRSequence: the run in the client process (each element prepared,
// started as a job and waited for in turn, nested sequences recursively),
// the reset of a sequence and its elements, startAll and the result names
// of a run.
#include "api/sequence/ZYRSequence.h"

#include "api/core/ZYRApiException.h"
#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRTimeStamp.h"

#include <algorithm>
#include <exception>

namespace {
// cvElementStopped wraps the failure of one element, cvNoMessage stands in for an element that
// failed without leaving an exception, and the last two head the summary at the end of a run that
// went through to its last element.
constexpr long cvElementStopped = 3908;
constexpr long cvNoMessage = 3909;
constexpr long cvEndedWithWarnings = 3914;
constexpr long cvEndedWithFailures = 3915;

// Keeps the session's exception across a step whose own messages are of no
// interest to the caller.
class KeepException {
public:
    // Setting the session pointer to null hides the saved exception from the step, which would
    // otherwise be free to clear or replace it.
    KeepException() : pivSaved(ZYRBase::pcvException) { ZYRBase::pcvException = nullptr; }
    ~KeepException() {
        ZYRException::clear(ZYRBase::pcvException);
        ZYRBase::pcvException = pivSaved;
    }
    // A copy would restore twice: its destructor would clear the exception the first one had just
    // put back and then store that same pointer again.
    KeepException(const KeepException&) = delete;
    KeepException& operator=(const KeepException&) = delete;

private:
    ZYRException* pivSaved;
};

std::string messageFileOf(ZYRSettings& settings) {
    std::string msgFile, traceFile;
    // Asking for the names may raise messages of its own. The caller is often in the middle of
    // handling a failure, whose exception has to survive this call.
    KeepException keep;
    settings.getMsgFileNames(msgFile, traceFile);
    return msgFile;
}
} // namespace

// Ends the elements' runs first and the sequence's own last. A failure does not stop the loop, so
// the remaining elements are still reset. The last negative code wins, otherwise the largest one:
// codes 0, -2, 1, -1 give -1, and 0, 1, 0 give 1. Only the sequence itself receives exitCode; its
// elements get 0.
short ZYRSequence::reset(long exitCode, int finished) {
    short last = 0;
    short largest = 0;
    auto note = [&](short rc) {
        if (rc < 0)
            last = rc;
        largest = std::max(largest, rc);
    };
    try {
        for (const InternalSeqElement& element : ivElements) {
            ZYRSettings* settings = settingsOf(element);
            // An element with a job of its own runs outside this sequence:
            // its run is not this sequence's to end.
            if (settings == nullptr || !runsElement(element) || settings->getRemoteJob() != nullptr)
                continue;
            note(settings->reset(0, finished));
        }
        note(ZYRSettings::reset(exitCode, finished));
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
    return last < 0 ? last : largest;
}

short ZYRSequence::startAll(int wait, long traceLevel) {
    ivStartAll = 1;
    // The code is held in rc so that the flag can be lowered again before returning; a later plain
    // start then finds it at 0.
    const short rc = start(wait, -2, traceLevel);
    ivStartAll = 0;
    return rc;
}

// Turns an element's code into the one the run goes on with and remembers the message file of the
// first failure and of the first warning. With ivStopOnFailure 0 a code of -2 becomes 1: the run
// continues, but the file is still noted as a failed one, which decides the closing message. Codes
// above 1 pass through and leave no file name.
short ZYRSequence::processRunRc(short code, ZYRSettings* element) {
    if (code < 0) {
        if (ivStopOnFailure == 0)
            code = 1;
        if (ivFirstFailedMsgFile.empty() && element != nullptr)
            ivFirstFailedMsgFile = messageFileOf(*element);
    } else if (code == 1) {
        if (ivFirstWarningMsgFile.empty() && element != nullptr)
            ivFirstWarningMsgFile = messageFileOf(*element);
    }
    return code;
}

// Replaces the session's exception by one that names the element and the path to it and carries
// the number and text of the original. A call stack of A and B gives the path [1] "A" [2] "B".
void ZYRSequence::processSeqException(short code, const std::vector<std::string>& callStack,
                                      const std::string& settingsName) {
    std::string path;
    for (size_t i = 0; i < callStack.size(); ++i) {
        if (i > 0)
            path += ' ';
        path += "[" + std::to_string(i + 1) + "] \"" + callStack[i] + "\"";
    }
    ZYR_ExceptionType type;
    long number = cvNoMessage;
    std::string text;
    if (pcvException != nullptr) {
        // Number and text are copied out before assignException below is given the same pointer to
        // fill.
        pcvException->get(type, number, text);
    } else {
        ZYRApiException none(4, cvNoMessage, code);
        none.get(type, number, text);
    }
    assignException(pcvException, code, cvElementStopped, settingsName, path,
                    std::to_string(number), text);
}

short ZYRSequence::synchronousStart(long traceLevel, const std::vector<std::string>& callStack,
                                    const std::string& lastMsgFile, const std::string& statusFile) {
    short rc = checkRc();
    // Cleared before the first return, because an enclosing sequence reads both names even when
    // this call fails; names left from an earlier run would be taken for this one's.
    ivFirstFailedMsgFile.clear();
    ivFirstWarningMsgFile.clear();
    ZYROutputInfoSet outputInfo;
    if (rc < 0)
        return rc;
    rc = prepareRunChecks(callStack);
    if (rc < 0)
        return rc;
    std::vector<const ZYRSettings*> seen{this};
    rc = checkInternalSeqElements(this, seen);
    if (rc < 0) {
        ivRc = rc;
        KeepException keep;
        ZYRSettings::reset(0, 1);
        return rc;
    }
    short largest = rc;
    ivRc = std::max(ivRc, rc);

    ivLastMsgFileName = lastMsgFile;
    ivStatusFileName = statusFile;
    if (lastMsgFile.empty() || statusFile.empty()) {
        std::string result, par, out, err, lst, trc, sts;
        rc = ivResult.buildFileNames(result, par, out, err, lst, trc, sts);
        if (rc < 0) {
            KeepException keep;
            ZYRSettings::reset(0, 1);
            return rc;
        }
        if (lastMsgFile.empty())
            ivLastMsgFileName = lst;
        if (statusFile.empty())
            ivStatusFileName = sts;
    }
    // An empty call stack means that no other sequence started this one.
    if (callStack.empty())
        ivOutermostSequence = ivName;
    std::vector<std::string> stack = callStack;
    stack.push_back(ivName);

    // A failure of the whole run: the sequence's run state ends, the
    // failure's exception stays.
    auto endRun = [this](short code) {
        // The base class's reset is called by name: ZYRSequence::reset would go through the
        // elements as well.
        KeepException keep;
        ZYRSettings::reset(0, 1);
        return code;
    };

    for (const InternalSeqElement& element : ivElements) {
        if (!runsElement(element))
            continue;
        ZYRSettings* settings = settingsOf(element);
        if (settings == nullptr)
            continue;
        short code = 0;
        std::string copyCall;
        if (settings->getClassType() == cvMiningClass) {
            auto* nested = static_cast<ZYRSequence*>(settings);
            // The nested sequence gets this run's message and status files, so all levels share
            // them. It reports a failing element itself, with its own longer stack, which is why
            // no second processSeqException follows here.
            code = nested->synchronousStart(traceLevel, stack, ivLastMsgFileName, ivStatusFileName);
            // Taken over before processRunRc, which fills only an empty name: the file of the
            // element that really failed goes before that of the nested sequence.
            if (ivFirstFailedMsgFile.empty())
                ivFirstFailedMsgFile = nested->ivFirstFailedMsgFile;
            if (ivFirstWarningMsgFile.empty())
                ivFirstWarningMsgFile = nested->ivFirstWarningMsgFile;
        } else {
            std::string kernelCall;
            code = settings->prepareRun(kernelCall, copyCall, outputInfo, -2, traceLevel, stack,
                                        ivLastMsgFileName, ivStatusFileName, "", 0);
            // A refused preparation ends the run whatever ivStopOnFailure says; only failures of
            // startRun can be lowered to a warning.
            if (code < 0) {
                processSeqException(code, stack, settings->getName());
                // The element leaves the run too, unless the refusal was
                // its own job still running.
                if (settings->getRemoteJob() == nullptr) {
                    KeepException keep;
                    settings->reset(-1, 0);
                }
                return endRun(code);
            }
            code = settings->startRun(1, kernelCall);
            // This has to come before processRunRc, while the code is still the element's own.
            // When the run is to continue, the exception is not wrapped.
            if (code < 0 && ivStopOnFailure != 0)
                processSeqException(code, stack, settings->getName());
        }
        code = processRunRc(code, settings);
        largest = std::max(largest, code);
        // The copy call follows only if the kernel call has not stopped the run, and its code is
        // judged by the same rules.
        if (code >= 0 && !copyCall.empty()) {
            code = settings->startRun(1, copyCall);
            if (code < 0 && ivStopOnFailure != 0)
                processSeqException(code, stack, settings->getName());
            code = processRunRc(code, settings);
            largest = std::max(largest, code);
        }
        if (code < 0)
            return endRun(code);
    }

    short resetRc = 0;
    {
        // KeepException would not do here, since it restores in every case. If the reset succeeds,
        // its messages are dropped and the run's exception returns; if it fails, the run's
        // exception is released instead.
        ZYRException* kept = pcvException;
        pcvException = nullptr;
        resetRc = ZYRSettings::reset(0, 1);
        if (resetRc >= 0) {
            ZYRException::clear(pcvException);
            pcvException = kept;
        } else {
            ZYRException::clear(kept);
        }
    }
    if (!ivFirstFailedMsgFile.empty() || !ivFirstWarningMsgFile.empty()) {
        ZYRTimeStamp now;
        now.refresh();
        // A failure outranks a warning, even if the warning came first.
        const bool failed = !ivFirstFailedMsgFile.empty();
        assignException(pcvException, 1, failed ? cvEndedWithFailures : cvEndedWithWarnings,
                        failed ? ivFirstFailedMsgFile : ivFirstWarningMsgFile,
                        ivStartTimeStamp.asString(), now.asString());
    }
    return resetRc < 0 ? resetRc : largest;
}

// Collects the result names in the order of the elements, those of a nested sequence at its place
// in the list. If checkRc refuses, names keeps what the caller had in it. Elements without a
// result name are left out.
short ZYRSequence::getSeqResults(std::vector<std::string>& names) {
    const short rc = checkRc();
    if (rc < 0)
        return rc;
    names.clear();
    try {
        for (const InternalSeqElement& element : ivElements) {
            ZYRSettings* settings = settingsOf(element);
            if (settings == nullptr || element.enabled != 1)
                continue;
            if (settings->getClassType() == cvMiningClass) {
                std::vector<std::string> nested;
                static_cast<ZYRSequence*>(settings)->getSeqResults(nested);
                names.insert(names.end(), nested.begin(), nested.end());
            } else if (!settings->getResultName().empty()) {
                names.push_back(settings->getResultName());
            }
        }
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
    return 0;
}
