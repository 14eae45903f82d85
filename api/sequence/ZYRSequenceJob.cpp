// ZYRSequence: the run as one job on the server. prepareRun writes the
// sequence parameter file, which holds every element's prepared call, and
// names the sequence runner with that file as the job's call.
//
// The file: the common header with algorithm "RepeatableSequence", then
//   stop-on-failure <0|1>
//   element-count <n>
// and per element
//   settings-name / <name> / mining-class-type <n> / kernel-call /
//   <processes> <call> / [copy-call / <call>] / message-file <name>
// and last the security-information count "0": no host, user or password
// is stored, the runner starts every element under its own identity.
#include "api/sequence/ZYRSequence.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYROFStream.h"

#include <algorithm>
#include <memory>

namespace {
// Keeps the session's exception across resets whose own messages are of no
// interest to the caller.
class KeepException {
public:
    KeepException() : pivSaved(ZYRBase::pcvException) { ZYRBase::pcvException = nullptr; }
    ~KeepException() {
        ZYRException::clear(ZYRBase::pcvException);
        ZYRBase::pcvException = pivSaved;
    }
    KeepException(const KeepException&) = delete;
    KeepException& operator=(const KeepException&) = delete;

private:
    ZYRException* pivSaved;
};
} // namespace

short ZYRSequence::prepareRun(std::string& kernelCall, std::string&, ZYROutputInfoSet& outputInfo,
                              long, long traceLevel, const std::vector<std::string>& callStack,
                              const std::string& lastMsgFile, const std::string& statusFile,
                              const std::string& settingsName, ZYR_MiningClass cls) {
    short rc = checkRc();
    if (rc < 0)
        return rc;
    short largest = rc;
    rc = prepareRunChecks(callStack);
    if (rc < 0)
        return rc;
    largest = std::max(largest, rc);

    ivLastMsgFileName = lastMsgFile;
    ivStatusFileName = statusFile;
    if (lastMsgFile.empty() || statusFile.empty()) {
        std::string result, par, out, err, lst, trc, sts;
        rc = ivResult.buildFileNames(result, par, out, err, lst, trc, sts);
        if (rc < 0) {
            KeepException keep;
            ZYRSettings::reset(0, 0);
            return rc;
        }
        if (lastMsgFile.empty())
            ivLastMsgFileName = lst;
        if (statusFile.empty())
            ivStatusFileName = sts;
    }
    std::string file;
    rc = createParameterFile(file, outputInfo, traceLevel, callStack, settingsName, cls);
    if (rc >= 0) {
        largest = std::max(largest, rc);
        rc = createKernelCall(kernelCall, file);
    }
    if (rc < 0) {
        KeepException keep;
        ZYRSettings::reset(0, 0);
        return rc;
    }
    return largest;
}

short ZYRSequence::createParameterFile(std::string& parameterFile, ZYROutputInfoSet& outputInfo,
                                       long traceLevel, const std::vector<std::string>& callStack,
                                       const std::string& settingsName, ZYR_MiningClass cls) {
    short rc = checkRc();
    if (rc < 0)
        return rc;
    std::vector<const ZYRSettings*> seen{this};
    rc = checkInternalSeqElements(this, seen);
    if (rc < 0)
        return rc;
    short largest = rc;
    ivRc = std::max(ivRc, rc);

    std::string result, out, err, lst, trc, sts;
    rc = ivResult.buildFileNames(result, parameterFile, out, err, lst, trc, sts);
    if (rc < 0)
        return rc;
    if (!ivLastMsgFileName.empty())
        lst = ivLastMsgFileName;
    if (!ivStatusFileName.empty())
        sts = ivStatusFileName;
    if (!callStack.empty())
        ivOutermostSequence = callStack.front();

    ZYROFStream* opened = nullptr;
    rc = openParameterFile(parameterFile, opened);
    if (rc < 0)
        return rc;
    std::unique_ptr<ZYROFStream> stream(opened);
    rc = writeParameterHeader(*stream, "RepeatableSequence", parameterFile, err, lst, trc,
                              traceLevel, sts, callStack,
                              settingsName.empty() ? ivName : settingsName,
                              cls == 0 ? ivClassType : cls, outputInfo, {}, "", nullptr);
    if (rc < 0) {
        stream->discard();
        return rc;
    }
    largest = std::max(largest, rc);

    std::vector<ZYRSettings*> runs;
    for (const InternalSeqElement& element : ivElements)
        if (runsElement(element) && settingsOf(element) != nullptr)
            runs.push_back(settingsOf(element));
    *stream << "stop-on-failure " << ivStopOnFailure << '\n'
            << "element-count " << runs.size() << '\n';

    std::vector<std::string> stack = callStack;
    stack.push_back(ivName);
    for (size_t i = 0; i < runs.size(); ++i) {
        ZYRSettings* settings = runs[i];
        settings->clearOutputDataUpdated();
        *stream << "settings-name\n"
                << settings->getName() << '\n'
                << "mining-class-type " << settings->getClassType() << '\n';
        std::string kernel, copy;
        rc = settings->prepareRun(kernel, copy, outputInfo, -2, traceLevel, stack, lst, sts, "", 0);
        if (rc < 0) {
            // No incomplete file reaches the server, and no element stays
            // prepared; an element refused for a job of its own keeps it.
            stream->discard();
            KeepException keep;
            for (size_t j = 0; j < i; ++j)
                runs[j]->reset(0, 0);
            if (settings->getRemoteJob() == nullptr)
                settings->reset(-1, 0);
            return rc;
        }
        largest = std::max(largest, rc);
        std::string msgFile, traceFile;
        settings->getMsgFileNames(msgFile, traceFile);
        *stream << "kernel-call\n" << settings->getActualNbProcesses() << ' ' << kernel << '\n';
        if (!copy.empty())
            *stream << "copy-call\n" << copy << '\n';
        *stream << "message-file " << msgFile << '\n';
    }
    *stream << "0\n";
    // A warning of an element stays the session's exception unless the
    // close fails.
    ZYRException* closing = nullptr;
    stream->close(closing);
    if (closing != nullptr) {
        const short severity = closing->getSeverity();
        ZYRException::clear(pcvException);
        ZYRException::move(closing, pcvException);
        return severity < 0 ? severity : -2;
    }
    return largest;
}

short ZYRSequence::createKernelCall(std::string& call, const std::string& parameterFile) {
    call = "zyrseqrun " + parameterFile;
    return 0;
}
