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

// A settings object of class cls with its own result (unregistered).
class ZYRTestSettings : public ZYRSettings {
public:
    ZYRTestSettings(ZYRMiningBase* base, ZYR_MiningClass cls, const std::string& name);
    ~ZYRTestSettings() override;
    short checkRc() override;
    short save(std::ostream& out) override;
    void setRemoteJob(ZYRRemoteJob* job);
    void setCurrentSettingsFile(const std::string& file);
    static short load(std::istream& in, ZYRMiningBase* base, ZYR_MiningClass cls);

private:
    bool ivRegistered = false;
};

// A result (class 42), registered in base when registered is set. Its own
// line is its file name.
class ZYRTestResult : public ZYRResult {
public:
    ZYRTestResult(ZYRMiningBase* base, const std::string& name, const std::string& fileName,
                  bool registered = true);
    ~ZYRTestResult() override;
    short checkRc() override;
    short save(std::ostream& out) override;
    static short load(std::istream& in, ZYRMiningBase* base, ZYR_MiningClass cls);

private:
    bool ivRegistered;
};

// A result set (class 41) holding results that are not registered in the
// base; deleteObject queues their files and destroys everything.
class ZYRTestResultSet : public ZYRResultSet {
public:
    ZYRTestResultSet(ZYRMiningBase* base, const std::string& name);
    ~ZYRTestResultSet() override;
    short checkRc() override;
    short save(std::ostream& out) override;
    short deleteObject() override;
    void add(ZYRTestResult* result);
};

// Registers the stand-in readers for the classes given (results for 42,
// settings for the settings classes, plain objects otherwise); an empty
// list drops every reader.
void zyrTestRegisterLoaders(const std::vector<ZYR_MiningClass>& classes);
// The next readers of class cls return rc after reading.
void zyrTestLoaderResult(ZYR_MiningClass cls, short rc);

// New result-file names are built in this directory as "res<N>".
void zyrTestSetResultDirectory(const std::string& directory);
// The names given to ZYRResult::deleteResultFile and deleteResultFiles.
std::vector<std::string> zyrTestDeletedResultFiles();
// The order of the deferred reference resolutions ("c:<name>" for computed
// fields, "f:<name>" for data fields); rc is what the next ones return.
std::vector<std::string>& zyrTestResolutions();
void zyrTestResolutionResult(short rc);

#endif
