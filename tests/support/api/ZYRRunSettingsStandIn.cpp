// The run preparation of the test settings class: the steps every settings
// class takes, ending in the parameter file of the test kernel.
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"

#include "api/core/ZYROFStream.h"

// Checks the settings, chooses the file names, writes the parameter file and only then builds the
// command that runs the test kernel on it. A negative result from a step ends the run preparation
// at once, while a positive one lets it continue and is not passed on. The fields gathered by the
// selection check feed the parameter fields, and the names built from the result feed the later
// steps.
short ZYRTestSettings::prepareRun(std::string& kernelCall, std::string& copyCall,
                                  ZYROutputInfoSet& outputInfo, long requested, long traceLevel,
                                  const std::vector<std::string>& callStack,
                                  const std::string& lastMsgFile, const std::string& statusFile,
                                  const std::string& settingsName, ZYR_MiningClass cls) {
    short rc = prepareRunChecks(callStack);
    if (rc < 0)
        return rc;
    std::set<std::string> fields;
    rc = checkSelections(fields);
    if (rc < 0)
        return rc;
    addParamFields(fields);
    long number = 0;
    rc = prepareMiningExec(requested, ivKernelType, number);
    if (rc < 0)
        return rc;
    rc = checkResultFile();
    if (rc < 0)
        return rc;
    rc = checkOutputData(outputInfo);
    if (rc < 0)
        return rc;
    std::string result, par, out, err, lst, trc, sts;
    rc = ivResult.buildFileNames(result, par, out, err, lst, trc, sts);
    if (rc < 0)
        return rc;
    // A name given by the caller wins; an empty one falls back to the name built from the result.
    ivLastMsgFileName = lastMsgFile.empty() ? lst : lastMsgFile;
    ivStatusFileName = statusFile.empty() ? sts : statusFile;
    std::string resultFile;
    rc = prepareResultFile(resultFile);
    if (rc < 0)
        return rc;

    ZYROFStream* stream = nullptr;
    rc = openParameterFile(par, stream);
    if (rc < 0)
        return rc;
    rc = writeParameterHeader(*stream, "zyrt-run", resultFile, err, ivLastMsgFileName, trc,
                              traceLevel, ivStatusFileName, callStack,
                              settingsName.empty() ? getName() : settingsName, cls, outputInfo, {},
                              "", nullptr);
    if (rc < 0) {
        // The stream belongs to this method once opened, so this early return has to delete it as
        // well.
        stream->discard();
        delete stream;
        return rc;
    }
    *stream << "result-file " << resultFile << '\n';
    // Cleared first, so that an exception found after close can only come from closing.
    ZYRException::clear(pcvException);
    stream->close(pcvException);
    delete stream;
    // A failed close always returns a negative value: severity -1 is passed on, while 0 or above
    // becomes -2.
    if (pcvException != nullptr)
        return pcvException->getSeverity() < 0 ? pcvException->getSeverity() : -2;
    createCopyCall(copyCall);
    // Type 0 with parameter file p gives "zyrt_runkernel p"; any other type gives "zyrt_runkernelp
    // p".
    kernelCall = std::string(ivKernelType == 0 ? "zyrt_runkernel" : "zyrt_runkernelp") + " " + par;
    return 0;
}
