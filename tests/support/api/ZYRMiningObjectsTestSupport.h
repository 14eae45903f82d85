// Stand-in objects for a mining base, until the object classes land: a
// plain object of any class, a settings object and a result, each written
// as its common head and one line of its own, and readers for every class
// that a test registers with the mining base.
//
// What the real classes keep in their own members (a settings object's job,
// current file and result; a result's file name and pending flag; a result
// set's results) the stand-ins keep in side tables keyed by the object.
#ifndef ZYR_TESTS_SUPPORT_API_ZYRMININGOBJECTSTESTSUPPORT_H
#define ZYR_TESTS_SUPPORT_API_ZYRMININGOBJECTSTESTSUPPORT_H

#include "api/core/ZYRSettings.h"
#include "api/results/ZYRResult.h"
#include "api/results/ZYRResultSet.h"

#include <string>
#include <vector>

class ZYRMiningBase;
class ZYRRemoteJob;

// A plain object of class cls, registered in base (when base is given).
// Its own line is a number; in the export states class 1 writes the
// description entries "#zyr-data-object-name" and its name, and reads them
// back while importing.
class ZYRTestObject : public ZYRMiningClass {
public:
    ZYRTestObject(ZYRMiningBase* base, ZYR_MiningClass cls, const std::string& name,
                  double value = 0);
    ~ZYRTestObject() override;
    short checkRc() override;
    short save(std::ostream& out) override;
    short registerIn(ZYRMiningBase* base);
    double value() const { return ivValue; }

    // Reads the head and the line into a new object, which registers itself.
    static short load(std::istream& in, ZYRMiningBase* base, ZYR_MiningClass cls);

private:
    double ivValue;
    bool ivRegistered = false;
};

// A settings object of class cls on the real settings base, with its own
// result part (unregistered). Its runs start the test kernel: prepareRun
// goes through the base's steps and writes the algorithm "zyrt-run", then
// a function part of one line, "result-file" and the run's result file.
class ZYRTestSettings : public ZYRSettings {
public:
    ZYRTestSettings(ZYRMiningBase* base, ZYR_MiningClass cls, const std::string& name);
    ~ZYRTestSettings() override;
    short checkRc() override;
    short save(std::ostream& out) override;
    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long requested, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override;
    void setRemoteJob(ZYRRemoteJob* job);
    static short load(std::istream& in, ZYRMiningBase* base, ZYR_MiningClass cls);

    // What the settings classes set themselves.
    void setSettingsText(const std::string& text) { ivSettingsText = text; }
    void setCreatesResult(int flag) { ivCreatesResult = flag; }
    void setStoredProcesses(long processes) { ivNbProcessesToStart = processes; }
    void setOutermostSequence(const std::string& name) { ivOutermostSequence = name; }
    void setActualProcesses(long processes) { ivActualNbProcesses = processes; }
    void setLastMsgFile(const std::string& name) { ivLastMsgFileName = name; }
    void setStatusFile(const std::string& name) { ivStatusFileName = name; }
    // The run preparation's step that names and prepares the result.
    using ZYRSettings::prepareResultFile;
    // The kernel type and number of the last prepareRun.
    ZYR_KernelType lastKernelType() const { return ivKernelType; }

protected:
    ZYRTypedPointer typedSelf() override;

private:
    bool ivRegistered = false;
    ZYR_KernelType ivKernelType = 0;
};

// A result (class 42) of the real result class whose data file is given
// rather than allocated, registered in base when registered is set. Its
// file counts as stored (new-file flag 0), like a result read from a saved
// mining base.
class ZYRTestResult : public ZYRResult {
public:
    ZYRTestResult(ZYRMiningBase* base, const std::string& name, const std::string& fileName,
                  bool registered = true);
};

// A result set (class 41) of the real class, registered in base.
class ZYRTestResultSet : public ZYRResultSet {
public:
    ZYRTestResultSet(ZYRMiningBase* base, const std::string& name);
    // Takes an unregistered result into the set.
    void add(ZYRTestResult* result);
};

// Registers the stand-in readers for the classes given (settings for the
// settings classes, plain objects otherwise); an empty list drops every
// reader. Results and result sets (41, 42) always keep their real readers.
void zyrTestRegisterLoaders(const std::vector<ZYR_MiningClass>& classes);
// The next readers of class cls return rc after reading.
void zyrTestLoaderResult(ZYR_MiningClass cls, short rc);

// The result directory becomes <directory>/zyrres (ZYR_RES_DIR, its cache
// dropped): new data files are "<directory>/zyrres/res<N>.dat".
void zyrTestSetResultDirectory(const std::string& directory);
// The deferred references of computed fields resolved so far ("c:<name>");
// rc is what the next ones return.
std::vector<std::string>& zyrTestResolutions();
void zyrTestResolutionResult(short rc);
// Records a resolution in that list and returns the result set for it.
short zyrTestRecordResolution(const std::string& resolution);

#endif
