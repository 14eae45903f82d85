// ZYRSettings: base of every settings class of the object model (classes 8
// to 40 and 44).
//
// It holds what every settings object has: the input and output data
// objects, the record selections, the options, the name and comment of the
// result a run produces, the bookkeeping of the current run and the run's
// result part, which names the run's files. It prepares and starts runs of
// the settings' program, watches them, turns the program's exit code and
// last-message file into one exception, and writes its common part into
// the mining-base text of every settings object.
//
// ZYRSettings.cpp holds the members and the common part, ZYRSettingsHeader.cpp
// the kernel parameter-file header, ZYRSettingsRun.cpp run preparation,
// start, monitoring and end, ZYRSettingsOutcome.cpp the program's outcome
// and the result file.
//
// Operations return 0, 1 (warning) or a negative severity, with the message
// in the session's exception.
#ifndef ZYR_API_CORE_ZYRSETTINGS_H
#define ZYR_API_CORE_ZYRSETTINGS_H

#include "api/core/ZYRAtomicSelection.h"
#include "api/core/ZYRJobState.h"
#include "api/core/ZYRLastMessageFile.h"
#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYROutputInfo.h"
#include "api/core/ZYRText.h"
#include "api/core/ZYRTimeStamp.h"
#include "api/core/ZYRTypedPointer.h"
#include "api/prep/ZYRSortSpec.h"
#include "api/results/ZYRResult.h"

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

class ZYRData;
class ZYRIFStream;
class ZYROFStream;
class ZYRRemoteJob;
class ZYRTaxonomy;
class ZYRUseRel;
class ZYRValueMapping;

typedef int ZYR_KernelType;

class ZYRSettings : public ZYRMiningClass {
public:
    using Selections = std::vector<std::vector<ZYRAtomicSelection>>;

    // Name empty, no mining base, construction state -2.
    ZYRSettings();
    // The settings belong to the mining base. No base: 1102 (-2) into the
    // holder; an empty name: 1001 (-1); the construction state is the
    // severity.
    ZYRSettings(const std::string& name, ZYRMiningBase* base, ZYRException*& holder);
    ZYRSettings(const ZYRSettings&) = delete;
    ZYRSettings& operator=(const ZYRSettings&) = delete;
    ~ZYRSettings() override;

    // --- run end (ZYRSettingsRun.cpp) ---
    // Finishes the current run: records the result's state, takes over the
    // output data the program described, restores the output data's use
    // mode, disposes of the job and leaves the running lists.
    virtual short reset(long exitCode, int finished);
    // Prepares a run: checks, process count, parameter file; kernelCall
    // receives the program and its arguments.
    virtual short prepareRun(std::string& kernelCall, std::string& copyCall,
                             ZYROutputInfoSet& outputInfo, long requested, long traceLevel,
                             const std::vector<std::string>& callStack,
                             const std::string& lastMsgFile, const std::string& statusFile,
                             const std::string& settingsName, ZYR_MiningClass cls) = 0;
    virtual std::set<ZYRValueMapping*> getValueMappings();
    virtual short optimizeForTime(int flag);
    virtual std::string getInputResultName() const;
    // A name holding a line break: 1017 (-1); the input result's name: 1575.
    virtual short setResultName(const std::string& name, int replace);

    // --- members and checks (ZYRSettings.cpp) ---
    short set(const std::string& comment, const std::string& options, const std::string& resultName,
              int replace, int optimize, long processes);
    short get(ZYR_MiningClass& cls, std::string& name, std::string& comment, std::string& created,
              std::string& changed, std::string& options, std::string& resultName, int& replace,
              int& optimize, long& processes) const;
    short get(ZYR_MiningClass& cls, std::string& name, std::string& comment, ZYRTimeStamp& created,
              ZYRTimeStamp& changed, std::string& options, std::string& resultName, int& replace,
              int& optimize, long& processes) const;
    short setOptions(const std::string& options);
    short setResultComment(const std::string& comment);
    short setSelection(const Selections& selections);
    const Selections* getSelection() const { return &ivSelections; }
    const Selections* getSelectionPointer() const { return &ivSelections; }
    // The settings' own result part: its file and type. A run that names a
    // result (getResultName()) writes the mining-base result of that name,
    // which ZYRGetElement gives; this part then holds no data file.
    ZYRResult* getResult() { return &ivResult; }
    ZYRResult* getResultPointer() { return &ivResult; }
    void addParamField(const std::string& field);
    void addParamFields(const std::set<std::string>& fields);
    void addParamFields(const std::vector<std::string>& fields);
    const std::set<std::string>& getParamFields() const { return ivParamFields; }
    short checkSelections(std::set<std::string>& fields);
    static short checkResultNames(const std::string& inputResultName, const std::string& name,
                                  const std::string& settingsName);
    short initializeMiningBase(ZYRMiningBase* base);

    // The data objects; the use relations name self as their user.
    short setInputData(ZYRData* data);
    short setOutputData(ZYRData* data);
    ZYRData* getInputData() const;
    // Whether another settings object of the run already writes the input
    // (by name, or as the same database table): then its fields go
    // unchecked and the parameter file lists them all.
    bool inputWrittenEarlier(const ZYROutputInfoSet& outputInfo) const;
    ZYRData* getOutputData() const;

    // Common part of the mining-base text.
    short saveCommon(std::ostream& out);
    short loadCommon(std::istream& in, ZYRMiningBase* base, ZYRData*& input, ZYRData*& output);
    short loadCommonV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRData*& input,
                       Selections& selections, ZYRData*& output, int& outputDataUpdated,
                       ZYRResult*& result, ZYRRemoteJob*& job, std::string& line,
                       ZYRException*& holder);

    // --- kernel parameter file (ZYRSettingsHeader.cpp) ---
    // Opens a run's parameter file on the session's host for output, owner
    // only (it may carry a password and the texts of the run's objects).
    short openParameterFile(const std::string& fileName, ZYROFStream*& stream);
    short writeParameterHeader(ZYROFStream& out, const std::string& algorithm,
                               const std::string& resultFile, const std::string& msgFile,
                               const std::string& lastMsgFile, const std::string& traceFile,
                               long traceLevel, const std::string& statusFile,
                               const std::vector<std::string>& callStack,
                               const std::string& settingsName, ZYR_MiningClass cls,
                               ZYROutputInfoSet& outputInfo, const std::vector<ZYRSortSpec>& sorts,
                               const std::string& dataSource, ZYRTaxonomy* taxonomy);

    // --- run preparation and start (ZYRSettingsRun.cpp) ---
    short prepareMiningExec(long requested, ZYR_KernelType& kernelType, long& number);
    short prepareRunChecks(const std::vector<std::string>& callStack);
    short checkOutputData(ZYROutputInfoSet& outputInfo);
    short checkResultFile();
    int checkForVantraTables();
    short getMsgFileNames(std::string& msgFile, std::string& traceFile);
    short createCopyCall(std::string& copyCall);
    static short miningExecPrefix(long kernelType, std::string& prefix);
    static void decomposeKernelCall(const std::string& call, std::string& prefix,
                                    std::string& rest);
    short start(int wait, long requested, long traceLevel);
    short startRun(int wait, const std::string& kernelCall);
    short startRun(int wait, const std::string& extraParams, const std::string& kernelCall,
                   ZYRException*& holder);
    static std::vector<ZYRSettings*> getRunningSettings();
    static void removeSettings(const ZYRSettings* settings);
    int elapsedTimeSinceStart(long& days, long& hours, long& minutes, long& seconds) const;

    // --- monitoring (ZYRSettingsRun.cpp) ---
    short getState(ZYR_JobState& state, long& exitCode, ZYRException*& holder);
    short stop();
    short getStatusInfo(std::vector<std::string>& callStack, ZYR_MiningClass& cls,
                        std::string& phase, long& iteration, double& progress,
                        std::string& qualityMeasure, double& quality, std::string& info);
    short getStatusInfo(std::vector<std::string>& callStack, std::string& cls, std::string& phase,
                        long& iteration, double& progress, std::string& qualityMeasure,
                        double& quality, std::string& info);
    short updateOutputDataObject();
    ZYRResult* getOutputResult() const;

    // --- outcome (ZYRSettingsOutcome.cpp) ---
    short getKernelException(long& exitCode, ZYRException*& holder);
    static short readLastMessageFile(ZYRIFStream& in, long exitCode, ZYRException*& holder);
    // The result file of the settings' last or current run, and the call
    // that names a finished run's result: the data file of the mining-base
    // result named by getResultName() (empty while the base holds no result
    // of that name), or, for settings that create no named result, the file
    // of their own result part. It only asks: no file is removed, and no
    // result is made the settings' output.
    short getResultFile(std::string& fileName) const;

    // --- what the mining base asks ---
    // The job of a run started without waiting, or null.
    ZYRRemoteJob* getRemoteJob() const { return pivJob; }
    // The result file of the current run, empty when none runs.
    std::string getCurrentSettingsFile() const;

    // --- plain values ---
    const ZYRText& getOptions() const { return ivOptions; }
    const std::string& getResultName() const { return ivResultName; }
    long getActualNbProcesses() const { return ivActualNbProcesses; }
    long getNbProcessesToStart() const { return ivNbProcessesToStart; }
    const std::string& getLastMsgFileName() const { return ivLastMsgFileName; }
    const std::string& getStatusFileName() const { return ivStatusFileName; }
    const std::string& getOutermostSequence() const { return ivOutermostSequence; }
    int getOutputDataUpdated() const { return ivOutputDataUpdated; }
    // A sequence job clears it for each element it prepares.
    void clearOutputDataUpdated() { ivOutputDataUpdated = 0; }
    int getCreatesResult() const { return ivCreatesResult; }
    int getReplaceResult() const { return ivReplaceResult; }
    const std::string& getSettingsText() const { return ivSettingsText; }

    // The run the sequence class registers for a waiting start of a
    // sequence (class 14); without one such a start is refused.
    typedef short (*SynchronousStart)(ZYRSettings& sequence, long traceLevel);
    static void registerSynchronousStart(SynchronousStart hook);

    static constexpr ZYR_MiningClass cvSequenceClass = 14;

protected:
    // The user that the data-object use relations name; each class gives
    // its own typed pointer.
    virtual ZYRTypedPointer typedSelf() = 0;
    // Parallel runs are possible on platforms 4, 5, 8 and 9.
    static bool parallelPlatform();
    // A run counts as parallel when it uses more than one process.
    bool parallelRun() const { return ivActualNbProcesses > 1; }
    void disposeJob();
    // prepareMiningExec for input data in a relational table: the
    // database partitions that the partition probe counts.
    short prepareDatabaseExec(ZYRData& input, long requested, ZYR_KernelType& kernelType,
                              long& number);
    // A step of the run preparation only, taken where the function part
    // names the result file: refreshes the named result (a new data file,
    // the old one gone) or creates it, and makes it the output result of
    // these settings, which the run's end releases.
    short prepareResultFile(std::string& fileName);

    int ivOutputDataUpdated = 0;
    ZYRUseRel* pivInputData = nullptr;
    ZYRUseRel* pivOutputData = nullptr;
    Selections ivSelections;
    ZYRRemoteJob* pivJob = nullptr;
    ZYRResult ivResult;
    std::set<std::string> ivParamFields;
    ZYRText ivOptions;
    int ivOptimizeForTime = 0;
    std::string ivResultName;
    int ivCreatesResult = 1;
    int ivReplaceResult = 0;
    ZYRText ivResultComment;
    long ivLastExitCode = 0;
    std::string ivLastMsgFileName;
    std::string ivStatusFileName;
    long ivNbProcessesToStart = 0;
    long ivActualNbProcesses = 0;
    std::string ivOutermostSequence;
    std::string ivSettingsText;
    ZYRTimeStamp ivStartTimeStamp;

    static std::vector<ZYRSettings*> cvRunningSettings;
    static SynchronousStart pcvSynchronousStart;
};

// What a result asks of the settings object that produces it.
short zyrStopSettings(ZYRSettings& settings);
std::string zyrGetSettingsName(ZYRSettings& settings);
ZYR_MiningClass zyrGetSettingsClassType(ZYRSettings& settings);

#endif
