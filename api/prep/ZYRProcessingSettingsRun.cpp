// ZYRProcessingSettings: the run of a data-preparation function. The
// parameter file holds the kernel header, the common part the executor
// reads (connection, input, output, remark) and the member's lines; it may
// carry the database password, so every open of it is owner-only. The call
// is "zyrprepfn -f <code> -p <file>".
#include "api/prep/ZYRProcessingSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYROFStream.h"
#include "kernel/base/ZYRUNLS.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {
// Writes the parameter file of a run and builds the command line that names it. prepareRun is the
// entry: it stores the run's file names in the object, has createParameterFile write the file,
// then builds the calls, and it stops at the first negative result. createParameterFile goes over
// the same file with several streams in turn, so a part must be closed before the next is
// appended. The session's exception is shared state: closeStream clears it, which is why a warning
// travels in a local variable until the end.
constexpr long cvNoMemory = 1003;
constexpr long cvCommentCut = 4694;
constexpr long cvCannotOpen = 4702;
constexpr ZYR_MiningClass cvCopyRecordsToFile = 15;

const char* const cvFileTag = "BBB2ABB4AFAFB3";
const char* const cvFileVersion = "Version 0.3";

// Closes a parameter-file stream: the failure the close leaves in the
// session's exception gives -3.
short closeStream(ZYROFStream* stream) {
    // Cleared first, so that an exception found after the close can only come from the close
    // itself. An older exception would otherwise be taken for a write failure.
    ZYRException::clear(ZYRBase::pcvException);
    stream->close(ZYRBase::pcvException);
    delete stream;
    return ZYRBase::pcvException != nullptr ? -3 : 0;
}
} // namespace

short ZYRProcessingSettings::prepareRun(std::string& kernelCall, std::string& copyCall,
                                        ZYROutputInfoSet& outputInfo, long, long traceLevel,
                                        const std::vector<std::string>& callStack,
                                        const std::string& lastMsgFile,
                                        const std::string& statusFile,
                                        const std::string& settingsName, ZYR_MiningClass cls) {
    // The checks run before a file name is stored or a file is opened, so a refused run leaves
    // both untouched.
    short rc = prepareRunChecks(callStack);
    if (rc < 0)
        return rc;
    std::string result, par, out, err, lst, trc, sts;
    rc = ivResult.buildFileNames(result, par, out, err, lst, trc, sts);
    if (rc < 0)
        return rc;
    // createParameterFile and createKernelCall read these fields, not the local names, so the
    // fields must be set before either is called.
    ivParameterFile = par;
    ivOutParmFile = out;
    ivMessageFile = err;
    // A name given by the caller wins over the one built from the result: "x.lst" is kept as it
    // is, an empty string gives the built name.
    ivLastMsgFileName = lastMsgFile.empty() ? lst : lastMsgFile;
    ivTraceFile = trc;
    ivStatusFileName = statusFile.empty() ? sts : statusFile;
    ivTraceLevel = traceLevel;
    std::string file;
    rc = createParameterFile(file, traceLevel, callStack, settingsName, cls, outputInfo);
    if (rc < 0)
        return rc;
    rc = createKernelCall(kernelCall, file);
    if (rc < 0)
        return rc;
    return createCopyCall(copyCall);
}

short ZYRProcessingSettings::createParameterFile(std::string&, long,
                                                 const std::vector<std::string>& callStack,
                                                 const std::string& settingsName,
                                                 ZYR_MiningClass cls,
                                                 ZYROutputInfoSet& outputInfo) {
    // The kernel header.
    ZYROFStream* stream = nullptr;
    if (openParameterFile(ivParameterFile, stream) != 0)
        return assignException(pcvException, -2, cvCannotOpen);
    const short head = writeParameterHeader(
        *stream, ivFunctionName, ivParameterFile, ivMessageFile, ivLastMsgFileName, ivTraceFile,
        ivTraceLevel, ivStatusFileName, callStack, settingsName.empty() ? getName() : settingsName,
        cls, outputInfo, {}, "", nullptr);
    if (head < 0) {
        stream->discard();
        delete stream;
        return head;
    }
    // Closing flushes the header to the file before the parts below are appended behind it.
    if (closeStream(stream) < 0)
        return -3;

    short first = head;
    // For this class the member's lines stand between the header and the common part; for the
    // others they follow the common part.
    if (ivClassType == cvCopyRecordsToFile) {
        first = appendParameterFile();
        if (first < 0)
            return first;
    }

    // The common part the executor reads.
    stream = new (std::nothrow)
        ZYROFStream(ivParameterFile, getHostName(), ZYR_OPEN_APPEND, pcvException, 1);
    if (stream == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (!stream->is_open() || stream->fail()) {
        stream->discard();
        delete stream;
        return assignException(pcvException, -2, cvCannotOpen);
    }
    std::string user, password;
    ZYRVantraServerUserPair pair;
    // A nonzero return means that a user pair is registered for this server; otherwise the
    // session-wide user and password apply.
    if (getVantraServerUser(ivServerName, pair) != 0) {
        user = pair.getUserId();
        password = pair.getPassword();
    } else {
        user = getVantraUserId();
        password = getVantraPassword();
    }
    ZYROFStream& out = *stream;
    out << cvFileTag << '\n' << cvFileVersion << '\n';
    // The first line of the block counts the lines after it: 1 for the server alone, 2 with a
    // user, 3 with a user and an encoded password. A password without a user is left out, so that
    // case also gives 1.
    if (user.empty()) {
        out << "1\n" << ivServerName << '\n';
    } else if (password.empty()) {
        out << "2\n" << ivServerName << '\n' << user << '\n';
    } else {
        // When the encoding gives null an empty line is written, so the announced three lines
        // still follow.
        char* encoded = ZYRUNLS::encodeNLS(password.c_str());
        out << "3\n"
            << ivServerName << '\n'
            << user << '\n'
            << (encoded != nullptr ? encoded : "") << '\n';
        if (encoded != nullptr) {
            explicit_bzero(encoded, std::strlen(encoded));
            delete[] encoded;
        }
    }
    explicit_bzero(password.data(), password.size());
    out << ivFunctionName << '\n'
        << ivInputSchema << '\n'
        << ivInputName << '\n'
        << ivOutputType << '\n'
        << ivOutputSchema << '\n'
        << ivOutputName << '\n'
        << "4\n"
        << ivOutputOption << '\n'
        << ivOutputComment.size() << '\n';
    // An empty remark has only its length line, 0; "a'b" gives 3 and then the text.
    if (!ivOutputComment.empty())
        out << ivOutputComment << '\n';
    // Written even when empty, so the number of lines after the remark stays fixed. A table space
    // counts for output type 0 only.
    out << (ivOutputType == 0 ? ivTableSpaceName : std::string()) << '\n'
        << ivDatabaseName << '\n'
        << '\n';
    if (closeStream(stream) < 0)
        return -3;

    // The member's own lines, and the table the run writes.
    if (ivClassType != cvCopyRecordsToFile) {
        const short member = appendParameterFile();
        if (member < 0)
            return member;
        const ZYROutputInfo written("D\"" + ivServerName + "\"+\"" + ivOutputSchema + "\"+\"" +
                                    ivOutputName + "\"");
        // Erased first, so that an equal entry from an earlier run gives way to the new one.
        outputInfo.erase(written);
        outputInfo.insert(written);
    }
    // A warning of the part before the common part stands after the member
    // part has been written too, so the run has a complete file.
    if (first == 1)
        return assignException(pcvException, 1, cvCommentCut, "254");
    return first;
}

short ZYRProcessingSettings::createKernelCall(std::string& call, std::string&) {
    ivResult.setResultType(static_cast<ZYR_ResultType>(0));
    call = std::string(cvProgramName) + " -f " + usesKey() + " -p " + ivParameterFile;
    return 0;
}
