// ZYRSettings: run preparation, start, monitoring and run end.
//
// The number of processes comes from the input data: the partition files of
// a flat file, or the database partitions of a relational table that the
// partition probe counts. After a run the output data object takes the
// table that the program describes in its output-parameter file.
#include "api/core/ZYRSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRMessageCatalogue.h"
#include "api/core/ZYRRemoteSystemCall.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRFlatFileTable.h"
#include "api/data/ZYRVantraTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rpc/ZYRRemoteJob.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iostream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {
constexpr long cvNoMemory = 1003;
constexpr long cvNotRunning = 1507;
constexpr long cvStillRunning = 1510;
constexpr long cvInvalidSettings = 1512;
constexpr long cvNoParallelPlatform = 1551;
constexpr long cvDataNeedsParallel = 1552;
constexpr long cvOtherSequence = 1554;
constexpr long cvOutputInputOnly = 1555;
constexpr long cvStatusUnreadable = 1562;
constexpr long cvStatusDamaged = 1566;
constexpr long cvResultExists = 1565;
constexpr long cvNotStarted = 1567;
constexpr long cvReadOnlyBase = 1569;
constexpr long cvResultInProduction = 1571;
constexpr long cvOutputIsInput = 1572;
constexpr long cvSameSource = 1573;
constexpr long cvNoConnection = 201;
constexpr long cvServerCallFailed = 204;

constexpr ZYR_TableType cvFlatFileTable = 0;
constexpr ZYR_TableType cvDatabaseTable = 2;

// Keeps the session's exception across a step whose own failures are of no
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

void debugLine(const std::string& text) {
    if (ZYRBase::debugMode() == 1)
        std::cout << text << std::endl;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

ZYR_TableType tableType(const ZYRData& data, short& rc) {
    ZYR_TableType kind = -1;
    rc = data.getDataTable().getTableType(kind);
    return kind;
}

// The word after the first occurrence of option, empty when there is none.
std::string optionValue(const std::string& options, const std::string& option) {
    std::istringstream words(options);
    for (std::string word; words >> word;) {
        if (word == option) {
            std::string value;
            words >> value;
            return value;
        }
    }
    return "";
}
} // namespace

// --- preparation ---

short ZYRSettings::prepareMiningExec(long requested, ZYR_KernelType& kernelType, long& number) {
    // Nothing of an earlier run or an older exception may decide this one.
    kernelType = 0;
    number = 0;
    if (requested == -2)
        requested = ivNbProcessesToStart;
    if (requested == 1)
        requested = 0;
    if ((requested == -1 || requested > 1) && !parallelPlatform())
        return assignException(pcvException, -2, cvNoParallelPlatform);

    short rc = 0;
    ZYRData* input = getInputData();
    if ((requested == -1 || requested > 1) && input != nullptr) {
        const ZYR_TableType kind = tableType(*input, rc);
        if (rc < 0)
            return rc;
        if (kind == cvDatabaseTable)
            return prepareDatabaseExec(*input, requested, kernelType, number);
        if (kind == cvFlatFileTable) {
            std::string nodes;
            rc = ivResult.nodesFileName(nodes);
            if (rc < 0)
                return rc;
            auto& dataTable = const_cast<ZYRDataTable&>(input->getDataTable());
            auto* flat = static_cast<ZYRFlatFileTable*>(
                const_cast<ZYRStaticTable*>(dataTable.getStaticTable()));
            if (requested == -1) {
                rc = flat->determineNbProcesses(nodes, number, kernelType);
            } else {
                int onUlvarn = 0;
                rc = dataTable.isUlvarnTable(nodes, 0, onUlvarn, pcvException);
                if (rc >= 0 && onUlvarn == 0) {
                    kernelType = 1;
                    number = requested;
                } else if (rc >= 0) {
                    long partitions = 0;
                    ZYR_KernelType ignored = 0;
                    rc = flat->determineNbProcesses(nodes, partitions, ignored);
                    number = std::min(requested, partitions);
                    kernelType = 2;
                }
            }
            if (rc < 0)
                return rc;
            if (number > 1 && !parallelPlatform())
                rc = assignException(pcvException, -2, cvDataNeedsParallel);
        }
    }
    ivActualNbProcesses = number;
    return rc;
}

short ZYRSettings::prepareDatabaseExec(ZYRData& input, long requested, ZYR_KernelType& kernelType,
                                       long& number) {
    std::string nodes;
    short rc = ivResult.nodesFileName(nodes);
    if (rc < 0)
        return rc;
    if (ivLastMsgFileName.empty()) {
        rc = ivResult.lastMsgFileName(ivLastMsgFileName);
        if (rc < 0)
            return rc;
    }
    auto& dataTable = const_cast<ZYRDataTable&>(input.getDataTable());
    auto* vantra =
        static_cast<ZYRVantraTable*>(const_cast<ZYRStaticTable*>(dataTable.getStaticTable()));
    // Only the probe's own failure may stand in the holder afterwards.
    ZYRException::clear(pcvException);
    long counted = 0;
    long probeExit = 0;
    rc = vantra->determineNbProcesses(nodes, ivLastMsgFileName, counted, probeExit);
    if (rc < 0 || probeExit != 0) {
        if (pcvException != nullptr)
            return rc;
        ZYRException* local = nullptr;
        const short outcome = getKernelException(probeExit, local);
        if (outcome != 0) {
            ZYRException::clear(local);
            return outcome;
        }
        if (local != nullptr) {
            const short severity = local->getSeverity();
            ZYRException::move(local, pcvException);
            return severity;
        }
        return rc;
    }
    number = requested == -1 ? counted : std::min(requested, counted);
    if (number > 1) {
        kernelType = 1;
        if (ZYRData* output = getOutputData()) {
            int onUlvarn = 0;
            rc = const_cast<ZYRDataTable&>(output->getDataTable())
                     .isUlvarnTable(nodes, 1, onUlvarn, pcvException);
            if (rc >= 0 && onUlvarn != 0)
                kernelType = 2;
        }
        if (rc >= 0 && !parallelPlatform())
            rc = assignException(pcvException, -2, cvDataNeedsParallel);
    }
    ivActualNbProcesses = number;
    return rc;
}

short ZYRSettings::prepareRunChecks(const std::vector<std::string>& callStack) {
    short rc = checkRc();
    if (rc < 0)
        return rc;
    if (pivJob != nullptr) {
        ZYR_JobState state = ZYR_JobUndefined;
        int exitCode = 0;
        char* errorText = nullptr;
        const int query = pivJob->getState(state, exitCode, &errorText);
        if (query == 0 && state == ZYR_JobRunning)
            return assignException(pcvException, -2, cvStillRunning, getName());
        reset(query == 0 && state == ZYR_JobExited ? exitCode : -1, 1);
    }
    const std::string outermost = callStack.empty() ? std::string() : callStack.front();
    if (!ivOutermostSequence.empty() && ivOutermostSequence != outermost)
        return assignException(pcvException, -2, cvOtherSequence, getName(), ivOutermostSequence);
    if (ivCreatesResult == 1 && !ivResultName.empty()) {
        ZYRResult* existing = nullptr;
        rc = ZYRGetElement(pivMiningBase, ivResultName, existing);
        if (rc < 0)
            return rc;
        if (existing != nullptr) {
            if (ivReplaceResult == 0 && existing->getFileMissing() == 0)
                return assignException(pcvException, -2, cvResultExists, getName(), ivResultName);
            if (ZYRSettings* producer = existing->getUsingSettings())
                return assignException(pcvException, -2, cvResultInProduction, getName(),
                                       ivResultName, producer->getName());
        }
    }
    ivOutermostSequence = outermost;
    return 0;
}

short ZYRSettings::checkOutputData(ZYROutputInfoSet& outputInfo) {
    ZYRData* output = getOutputData();
    if (output == nullptr)
        return 0;
    short rc = 0;
    if (output->getDataUseMode() == 1) {
        rc = assignException(pcvException, -1, cvOutputInputOnly, output->getName());
    } else if (output->getDataUseMode() == 2) {
        output->setTmpInputOnly();
        auto listed = outputInfo.find(ZYROutputInfo("I" + output->getName()));
        if (listed != outputInfo.end()) {
            ZYROutputInfo record = *listed;
            record.ivFlag = 1;
            outputInfo.erase(listed);
            outputInfo.insert(record);
        }
    }
    ZYRData* input = getInputData();
    if (output == input)
        rc = assignException(pcvException, -2, cvOutputIsInput, getName(), output->getName());
    if (rc < 0)
        return rc;
    if (input != nullptr && input->referencesSameSource(*output))
        return assignException(pcvException, -2, cvSameSource, getName(), input->getName(),
                               output->getName());
    return 0;
}

short ZYRSettings::checkResultFile() {
    ivResult.setMiningBase(pivMiningBase);
    return ivResult.refresh();
}

int ZYRSettings::checkForVantraTables() {
    ZYRData* input = getInputData();
    if (input == nullptr)
        return 0;
    short rc = 0;
    const ZYR_TableType kind = tableType(*input, rc);
    return rc >= 0 && kind == cvDatabaseTable ? 1 : 0;
}

short ZYRSettings::getMsgFileNames(std::string& msgFile, std::string& traceFile) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidSettings, getName(),
                               classNameAsString(ivClassType));
    std::string result, par, out, lst, sts;
    return ivResult.buildFileNames(result, par, out, msgFile, lst, traceFile, sts);
}

short ZYRSettings::createCopyCall(std::string& copyCall) {
    copyCall.clear();
    return 0;
}

short ZYRSettings::miningExecPrefix(long kernelType, std::string& prefix) {
    prefix = kernelType == 1 ? "kmr " : "";
    return 0;
}

void ZYRSettings::decomposeKernelCall(const std::string& call, std::string& prefix,
                                      std::string& rest) {
    std::istringstream words(call);
    std::string first;
    words >> first;
    if (first == "kmr") {
        prefix = "kmr ";
        const auto at = call.find("kmr") + 3;
        const auto next = call.find_first_not_of(' ', at);
        rest = next == std::string::npos ? "" : call.substr(next);
    } else {
        prefix.clear();
        rest = call;
    }
}

// --- start ---

short ZYRSettings::start(int wait, long requested, long traceLevel) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidSettings, getName(),
                               classNameAsString(ivClassType));
    // Only 0 and 1 have a meaning; every other value waits.
    wait = wait != 0 ? 1 : 0;
    if (requested == 1)
        requested = 0;
    ivStartTimeStamp.refresh();
    if (wait == 1 && ivClassType == cvSequenceClass) {
        if (pcvSynchronousStart == nullptr) {
            const std::runtime_error refusal("settings sequences cannot be run yet");
            return assignException(pcvException, -2, &refusal);
        }
        return pcvSynchronousStart(*this, traceLevel);
    }

    std::string kernelCall, copyCall;
    ZYROutputInfoSet outputInfo;
    short rc =
        prepareRun(kernelCall, copyCall, outputInfo, requested, traceLevel, {}, "", "", "", 0);
    if (rc < 0) {
        // A job still held here is a run in progress that the checks
        // refused to replace (1510): it keeps its bookkeeping.
        if (pivJob == nullptr) {
            KeepException keep;
            reset(-1, 0);
        }
        return rc;
    }

    const std::string program = optionValue(ivOptions.getText(), "-exec");
    if (!program.empty()) {
        const auto blank = kernelCall.find(' ');
        kernelCall = program + " " +
                     (blank == std::string::npos ? std::string() : kernelCall.substr(blank + 1));
    }

    rc = startRun(wait, kernelCall);
    if (wait == 0 && rc >= 0) {
        cvRunningSettings.push_back(this);
        if (pivMiningBase != nullptr)
            ZYRAddRunningSettings(*pivMiningBase, this);
    }
    return rc;
}

short ZYRSettings::startRun(int wait, const std::string& kernelCall) {
    return startRun(wait, "", kernelCall, pcvException);
}

short ZYRSettings::startRun(int wait, const std::string& extraParams, const std::string& kernelCall,
                            ZYRException*& holder) {
    const std::string host = getHostName();
    if (!ivLastMsgFileName.empty() && ZYRRemoteFileExists(ivLastMsgFileName, host, holder) == 1)
        ZYRRemoveRemoteFile(ivLastMsgFileName, host, holder);
    ZYRException::clear(holder);

    std::string program, parameters;
    const auto blank = kernelCall.find(' ');
    if (blank == std::string::npos) {
        program = kernelCall;
        parameters = extraParams;
    } else {
        program = kernelCall.substr(0, blank);
        parameters = kernelCall.substr(blank + 1) + " " + extraParams;
    }
    parameters = trimmed(parameters);
    ivOutputDataUpdated = 0;
    debugLine(program + " " + parameters);

    if (wait == 1) {
        debugLine("API: zyrcset startRun before ZYRRemoteSystemCallWithNodes: ");
        debugLine("    API: newKernelCall: " + program);
        debugLine("    API: newKernelParams: " + parameters);
        debugLine("    API: ivActualNbProcesses: " + std::to_string(ivActualNbProcesses));
        long exitCode = 0;
        short rc = ZYRRemoteSystemCallWithNodes(program, parameters, ivActualNbProcesses, host,
                                                exitCode, holder);
        debugLine("API: zyrcset startRun after ZYRRemoteSystemCallWithNodes: ");
        if (rc != 0) {
            debugLine("call failed");
            KeepException keep;
            reset(-1, 1);
            return rc;
        }
        debugLine("call terminated with exit code " + std::to_string(exitCode));
        if (parallelRun()) {
            std::string msgFile, traceFile;
            getMsgFileNames(msgFile, traceFile);
            const std::string gatherParams = ivLastMsgFileName + " " + msgFile;
            debugLine("API: zyrcset startRun before ZYRRemoteSystemCallWithNodes: ");
            debugLine("    API: error collect: zyrerrgather");
            debugLine("    API: Params: " + gatherParams);
            debugLine("    API: ivActualNbProcesses: " + std::to_string(ivActualNbProcesses));
            long gatherExit = 0;
            ZYRException* local = nullptr;
            ZYRRemoteSystemCallWithNodes("zyrerrgather", gatherParams, ivActualNbProcesses, host,
                                         gatherExit, local);
            ZYRException::clear(local);
            debugLine("API: zyrcset startRun after ZYRRemoteSystemCallWithNodes:");
        }
        rc = getKernelException(exitCode, holder);
        if (exitCode != 0)
            rc = holder != nullptr ? holder->getSeverity() : -2;
        debugLine("API: zyrcset startrun before reset with kernelRC " + std::to_string(exitCode));
        const short resetRc = reset(exitCode, 1);
        if (rc == 0)
            rc = resetRc;
        debugLine("API: zyrcset startrun after reset ");
        return rc;
    }

    int constructed = 0;
    pivJob = new (std::nothrow) ZYRRemoteJob(constructed, host, program, parameters, getUserId(),
                                             getPassword(), 1, ivActualNbProcesses);
    if (pivJob == nullptr) {
        reset(-1, 0);
        return assignException(holder, -3, cvNoMemory);
    }
    if (constructed != 0) {
        reset(-1, 0);
        return assignException(holder, -3, constructed);
    }
    char* errorText = nullptr;
    const int started = pivJob->start(&errorText);
    if (started != 0) {
        const std::string text = errorText != nullptr ? errorText : "";
        delete pivJob;
        pivJob = nullptr;
        debugLine("starting mining run failed ");
        reset(-1, 0);
        if (started == cvNoConnection || started == cvServerCallFailed)
            return assignException(holder, -2, started, text);
        return assignException(holder, -3, started, program, text);
    }

    // One second after the start the job must have left the not-started
    // state; a job that has ended in another way by then has left it.
    ZYR_JobState state = ZYR_JobNotStarted;
    int query = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int exitCode = 0;
        char* text = nullptr;
        query = pivJob->getState(state, exitCode, &text);
        if (query != 0 || state == ZYR_JobExited || state == ZYR_JobStopped ||
            state == ZYR_JobAborted || std::chrono::steady_clock::now() >= deadline)
            break;
    }
    if (query == 0 && state == ZYR_JobNotStarted) {
        delete pivJob;
        pivJob = nullptr;
        debugLine("starting mining run failed ");
        reset(-1, 0);
        return assignException(holder, -2, cvNotStarted, program);
    }
    debugLine("starting mining run succeeded ");
    return 0;
}

std::vector<ZYRSettings*> ZYRSettings::getRunningSettings() {
    return cvRunningSettings;
}

void ZYRSettings::removeSettings(const ZYRSettings* settings) {
    auto found = std::find(cvRunningSettings.begin(), cvRunningSettings.end(), settings);
    if (found != cvRunningSettings.end())
        cvRunningSettings.erase(found);
}

int ZYRSettings::elapsedTimeSinceStart(long& days, long& hours, long& minutes,
                                       long& seconds) const {
    ivStartTimeStamp.elapsedTime(days, hours, minutes, seconds);
    return pivJob != nullptr ? 1 : 0;
}

// --- monitoring ---

short ZYRSettings::getState(ZYR_JobState& state, long& exitCode, ZYRException*& holder) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidSettings, getName(),
                               classNameAsString(ivClassType));
    ZYRException::clear(holder);
    if (pivJob == nullptr) {
        exitCode = -1;
        debugLine("API: getState has been called for not running settings object " + getName());
        return assignException(pcvException, -2, cvNotRunning);
    }
    int code = 0;
    char* errorText = nullptr;
    const int query = pivJob->getState(state, code, &errorText);
    exitCode = code;
    if (query != 0)
        return assignException(pcvException, -2, query, pivJob->getProgram());
    switch (state) {
    case ZYR_JobRunning:
        return 0;
    case ZYR_JobExited: {
        if (parallelRun()) {
            std::string msgFile, traceFile;
            getMsgFileNames(msgFile, traceFile);
            long gatherExit = 0;
            ZYRException* local = nullptr;
            ZYRRemoteSystemCallWithNodes("zyrerrgather", ivLastMsgFileName + " " + msgFile,
                                         ivActualNbProcesses, getHostName(), gatherExit, local);
            ZYRException::clear(local);
        }
        getKernelException(exitCode, holder);
        debugLine("API: reset will be called with exitcode " + std::to_string(exitCode));
        const short rc = reset(exitCode, 1);
        debugLine("API: getState will be left with rc= " + std::to_string(rc));
        return rc;
    }
    case ZYR_JobUndefined:
    case ZYR_JobNotStarted:
    case ZYR_JobStopped:
    case ZYR_JobAborted:
        debugLine("API: getState: job stopped, aborted or not started. settings object " +
                  getName());
        return reset(-1, 1);
    }
    return 0;
}

short ZYRSettings::stop() {
    if (pivJob == nullptr) {
        debugLine("API ZYRSettings::stop() called when job is not running, settings object " +
                  getName());
        return assignException(pcvException, 1, cvNotRunning);
    }
    debugLine("API ZYRSettings::stop() called when job is still running, settings object " +
              getName());
    ZYR_Permission permission = 0;
    if (pivMiningBase != nullptr)
        ZYRQueryPermission(pivMiningBase, permission);
    if (permission == 0 && pivJob->getReleaseAtReset() == 0) {
        const short rc = assignException(pcvException, 1, cvReadOnlyBase, getName());
        KeepException keep;
        reset(-1, 1);
        return rc;
    }
    char* errorText = nullptr;
    const int aborted = pivJob->abort(&errorText);
    if (aborted == cvNoConnection || aborted == cvServerCallFailed) {
        // The job may still run: the run stays until a later stop, getState
        // or start finishes it, so no second run can write its result.
        return assignException(pcvException, 1, aborted, errorText != nullptr ? errorText : "");
    }
    reset(-1, 1);
    if (aborted == 0)
        return 0;
    return assignException(pcvException, 1, aborted);
}

short ZYRSettings::reset(long exitCode, int finished) {
    short rc = 0;
    const bool success = exitCode == 0 || exitCode == 1;
    if (ZYRResult* output = getOutputResult()) {
        output->setUsingSettings(nullptr);
        if (!success) {
            int exists = 0;
            if (finished == 1) {
                ZYRException* local = nullptr;
                exists = ZYRRemoteFileExists(output->getFileName(), getHostName(), local) == 1;
                ZYRException::clear(local);
            }
            if (exists == 0)
                output->setFileMissing(1);
        }
        if (pivMiningBase != nullptr)
            ZYRAddUsedSettingsFile(*pivMiningBase, ivResult.getFileName());
    }
    const bool taken = finished != 0 && (success || !ivOutermostSequence.empty());
    // The update takes the temporary mark off the data object: whether the
    // run switched it to mode 1 is asked before.
    const bool switched = getOutputData() != nullptr && getOutputData()->getTmpInputOnly() != 0;
    if (taken)
        rc = updateOutputDataObject();
    if (ZYRData* output = getOutputData()) {
        if (!(taken && rc >= 0)) {
            output->resetTmpInputOnly();
        } else if (output->getDataUseMode() == 1 && switched) {
            output->resetTmpInputOnly();
            output->setDataUseMode(2);
        }
    }
    if (pivJob != nullptr) {
        disposeJob();
        removeSettings(this);
        if (pivMiningBase != nullptr)
            ZYRRemoveRunningSettings(*pivMiningBase, this);
    }
    ivOutermostSequence.clear();
    return rc;
}

short ZYRSettings::updateOutputDataObject() {
    ZYRData* output = getOutputData();
    if (output == nullptr || ivOutputDataUpdated == 1)
        return 0;
    std::string name;
    ZYRMiningBase* base = nullptr;
    ZYRDataTable table;
    ZYR_DataUseMode mode = 0;
    short rc = output->get(name, base, table, mode);
    ZYRException* local = nullptr;
    if (rc >= 0) {
        std::string paramFile;
        rc = ivResult.outParamFileName(paramFile);
        if (rc >= 0) {
            ZYRIFStream in(paramFile, getHostName(), local);
            if (local != nullptr || !in.is_open()) {
                rc = -2;
            } else {
                std::string line;
                std::getline(in, line);
                std::getline(in, name);
                std::getline(in, line);
                const ZYR_TableType kind = static_cast<ZYR_TableType>(std::atol(line.c_str()));
                if (kind == cvFlatFileTable || kind == cvDatabaseTable) {
                    ZYRStaticTable* loaded = nullptr;
                    if (kind == cvFlatFileTable) {
                        ZYRFlatFileTable* flat = nullptr;
                        rc = ZYRFlatFileTable::load(in, base, flat, 1);
                        loaded = flat;
                    } else {
                        ZYRVantraTable* vantra = nullptr;
                        rc = ZYRVantraTable::load(in, base, vantra, 1);
                        loaded = vantra;
                    }
                    if (rc >= 0 && loaded != nullptr) {
                        rc = table.update(loaded);
                        if (rc >= 0) {
                            rc = output->update(name, table, mode);
                            if (rc >= 0)
                                ivOutputDataUpdated = 1;
                        }
                    }
                    delete loaded;
                } else {
                    std::cerr << "unsupported output data type " << kind << std::endl;
                }
                in.close();
            }
        }
    }
    if (rc < 0 && local == nullptr && pcvException != nullptr) {
        // The failure's exception went to the session holder.
        ZYRException::move(pcvException, local);
    }
    if (!ivOutermostSequence.empty()) {
        ZYRException::clear(local);
        return 0;
    }
    if (rc < 0 && local != nullptr) {
        ZYRException::clear(pcvException);
        ZYRException::move(local, pcvException);
    }
    ZYRException::clear(local);
    return rc;
}

short ZYRSettings::getStatusInfo(std::vector<std::string>& callStack, ZYR_MiningClass& cls,
                                 std::string& phase, long& iteration, double& progress,
                                 std::string& qualityMeasure, double& quality, std::string& info) {
    ZYRIFStream in(ivStatusFileName, getHostName(), pcvException);
    if (pcvException != nullptr || !in.is_open() || in.fail())
        return assignException(pcvException, -2, cvStatusUnreadable, getName(), ivStatusFileName);
    long lineNo = 0;
    auto nextLine = [&in, &lineNo]() {
        std::string line;
        if (std::getline(in, line))
            ++lineNo;
        return line;
    };
    auto number = [&]() { return std::atol(nextLine().c_str()); };
    // At the line given, or else at the first line that is missing.
    auto damaged = [&](long at = 0) {
        in.close();
        return assignException(pcvException, -2, cvStatusDamaged, getName(), ivStatusFileName,
                               std::to_string(at > 0 ? at : lineNo + 1));
    };
    auto real = [&]() {
        std::istringstream value(nextLine());
        value.imbue(std::locale::classic());
        double v = 0;
        value >> v;
        return v;
    };
    auto text = [](long id, const std::string* inserts) {
        if (id < 1)
            return std::string();
        std::string message;
        long n = id;
        if (inserts == nullptr)
            ZYRMessageCatalogue::getMessageText(n, message);
        else
            ZYRMessageCatalogue::getMessageText(n, message, inserts[0], inserts[1], inserts[2],
                                                inserts[3], inserts[4], inserts[5], inserts[6],
                                                inserts[7], inserts[8]);
        return message;
    };
    callStack.clear();
    // The depth counts the lines that follow it: a damaged one must not
    // make up entries the file does not hold.
    long depth = 0;
    {
        const std::string line = nextLine();
        const char* end = line.data() + line.size();
        const auto parsed = std::from_chars(line.data(), end, depth);
        if (lineNo != 1)
            return damaged();
        if (parsed.ec != std::errc() || parsed.ptr != end || depth < 0)
            return damaged(1);
    }
    for (long i = 0; i < depth; ++i) {
        const long before = lineNo;
        std::string entry = nextLine();
        if (lineNo == before) {
            callStack.clear();
            return damaged();
        }
        callStack.push_back(std::move(entry));
    }
    cls = static_cast<ZYR_MiningClass>(number());
    phase = text(number(), nullptr);
    iteration = number();
    progress = real();
    qualityMeasure = text(number(), nullptr);
    quality = real();
    const long infoId = number();
    std::string inserts[9];
    for (std::string& insert : inserts)
        insert = nextLine();
    // The writer always puts the seven figures and the nine inserts.
    if (lineNo != 1 + depth + 7 + 9) {
        callStack.clear();
        return damaged();
    }
    info = text(infoId, inserts);
    in.close();
    return 0;
}

short ZYRSettings::getStatusInfo(std::vector<std::string>& callStack, std::string& cls,
                                 std::string& phase, long& iteration, double& progress,
                                 std::string& qualityMeasure, double& quality, std::string& info) {
    ZYR_MiningClass number = 0;
    const short rc =
        getStatusInfo(callStack, number, phase, iteration, progress, qualityMeasure, quality, info);
    cls = classTypeAsString(number);
    return rc;
}
