// Stand-ins for the object classes that a mining base holds and calls:
// plain objects, settings, the item-category counter and the
// deferred field references; and results and result sets of the real
// classes with given data files.
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/data/ZYRComputedField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rpc/ZYRRemoteJob.h"
#include "api/rules/ZYRItemCategory.h"

#include <cstdio>
#include <istream>
#include <map>
#include <ostream>
#include <unistd.h>
#include <utility>

namespace {

// Supplies the objects that a mining base holds in tests and the readers that rebuild them from
// saved text. Each save() writes the common head and then one line; the matching load() reads them
// in that order into an unregistered object and registers it last. The destructors of plain
// objects and settings withdraw a registration that succeeded. The process-wide State holds the
// return codes injected by tests and the recorded resolutions; zyrTestRegisterLoaders resets the
// loader codes but keeps the resolutions and their code.
struct State {
    std::map<ZYR_MiningClass, short> loaderResults;
    std::vector<std::string> resolutions;
    short resolutionResult = 0;
};

State& state() {
    static State all;
    return all;
}

short loaderResult(ZYR_MiningClass cls) {
    auto found = state().loaderResults.find(cls);
    return found == state().loaderResults.end() ? 0 : found->second;
}

// Without a base the state counts as normal, so objects that belong to no base save and load
// without the import and export extras.
ZYR_PortState portState(ZYRMiningBase* base) {
    ZYR_PortState port = ZYR_PortNormal;
    if (base != nullptr)
        ZYRQueryPortState(base, port);
    return port;
}

bool isSettingsClass(ZYR_MiningClass cls) {
    // For example, 8, 40 and 44 are read as settings, while 7, 41 and 43 are not.
    return (cls >= 8 && cls <= 40) || cls == 44;
}

// A section loader is called without a class number, so the class is fixed as the template
// argument and each class gets a function of its own.
template <int C>
short loadClass(std::istream& in, ZYRMiningBase* base, const std::string&, long, long) {
    if (isSettingsClass(C))
        return ZYRTestSettings::load(in, base, C);
    return ZYRTestObject::load(in, base, C);
}

// Turns a run-time class into one of the loadClass instantiations: the fold compares cls with each
// C and keeps the address of the match. With C running from 0 to 44, cls 8 yields loadClass<8>,
// and 45 yields null.
template <int... C> constexpr ZYRSectionLoader loaderOf(int cls, std::integer_sequence<int, C...>) {
    ZYRSectionLoader loader = nullptr;
    ((cls == C ? (loader = &loadClass<C>, 0) : 0), ...);
    return loader;
}

// Registration under the import rules: a taken name is retried with a
// suffix while importing.
short registerObject(ZYRMiningBase* base, ZYRMiningClass& object) {
    return ZYRCreateElementWithName(base, object, portState(base));
}

} // namespace

// --- plain objects ---

ZYRTestObject::ZYRTestObject(ZYRMiningBase* base, ZYR_MiningClass cls, const std::string& name,
                             double value)
    : ivValue(value) {
    ivRc = 0;
    ivClassType = cls;
    ivName = name;
    if (base != nullptr)
        registerIn(base);
}

ZYRTestObject::~ZYRTestObject() {
    // An object whose registration failed must not be withdrawn, since deleteElement raises an
    // exception for an object that the base does not hold.
    if (ivRegistered)
        deleteElement(pivMiningBase, this);
}

short ZYRTestObject::registerIn(ZYRMiningBase* base) {
    pivMiningBase = base;
    const short rc = registerObject(base, *this);
    ivRegistered = rc >= 0;
    return rc;
}

short ZYRTestObject::checkRc() {
    return ivRc < 0 ? assignException(pcvException, -2, 1200) : 0;
}

short ZYRTestObject::save(std::ostream& out) {
    ZYR_PortState port = portState(pivMiningBase);
    ZYROFStream* des = nullptr;
    // The two lines written here go to the separate description stream, not to out. load() reads
    // two lines back from its counterpart while importing, so both sides must change together.
    if ((port == ZYR_PortExport || port == ZYR_PortExportWithoutResults) && ivClassType == 1 &&
        ZYRGetDesOutFile(pivMiningBase, des) == 0 && des != nullptr)
        *des << "#zyr-data-object-name\n" << ivName << '\n';
    saveBasic(out);
    out << ivValue << '\n';
    return 0;
}

short ZYRTestObject::load(std::istream& in, ZYRMiningBase* base, ZYR_MiningClass cls) {
    // The null base keeps the constructor from registering the object while its name is still
    // empty.
    auto* object = new ZYRTestObject(nullptr, cls, "");
    object->loadBasic(in);
    std::string line;
    std::getline(in, line);
    // An empty or missing line counts as 0; std::stod would throw on an empty string.
    object->ivValue = std::stod(line.empty() ? "0" : line);
    if (portState(base) == ZYR_PortImport) {
        if (cls == 1) {
            ZYRIFStream* des = nullptr;
            ZYRGetDesInFile(base, des);
            std::string key;
            if (des != nullptr) {
                std::getline(*des, key);
                std::getline(*des, line);
            }
        }
        object->ivImported = 1;
        // Has to come before the registration, which may add a suffix to a taken name;
        // ivImportName keeps the name as it was read.
        object->ivImportName = object->ivName;
    }
    const short rc = object->registerIn(base);
    if (rc < 0) {
        delete object;
        return rc;
    }
    // An injected code is returned after the registration, so even with a negative one the object
    // stays in the base.
    return loaderResult(cls);
}

// --- settings ---

ZYRTestSettings::ZYRTestSettings(ZYRMiningBase* base, ZYR_MiningClass cls,
                                 const std::string& name) {
    ivRc = 0;
    ivClassType = cls;
    ivName = name;
    pivMiningBase = base;
    ivResult.setMiningBase(base);
    ivResult.setPending(1);
    if (base != nullptr)
        ivRegistered = registerObject(base, *this) >= 0;
}

ZYRTestSettings::~ZYRTestSettings() {
    disposeJob();
    if (ivRegistered)
        deleteElement(pivMiningBase, this);
}

short ZYRTestSettings::checkRc() {
    return ivRc < 0 ? assignException(pcvException, -2, 1200) : 0;
}

short ZYRTestSettings::save(std::ostream& out) {
    saveBasic(out);
    out << ivResult.getFileName() << '\n';
    // Saving changes the object: the pending flag drops to 0 even when the file name is empty.
    // Reading such an empty line back sets the flag to 1 again.
    ivResult.setPending(0);
    return 0;
}

void ZYRTestSettings::setRemoteJob(ZYRRemoteJob* job) {
    pivJob = job;
}

short ZYRTestSettings::load(std::istream& in, ZYRMiningBase* base, ZYR_MiningClass cls) {
    auto* settings = new ZYRTestSettings(nullptr, cls, "");
    // Makes up for the null base given to the constructor, which only served to put off the
    // registration until the head has been read.
    settings->pivMiningBase = base;
    settings->ivResult.setMiningBase(base);
    settings->loadBasic(in);
    std::string file;
    std::getline(in, file);
    settings->getResultPointer()->setFileName(file);
    settings->getResultPointer()->setPending(file.empty() ? 1 : 0);
    const short rc = registerObject(base, *settings);
    if (rc < 0) {
        delete settings;
        return rc;
    }
    settings->ivRegistered = true;
    return loaderResult(cls);
}

ZYRTypedPointer ZYRTestSettings::typedSelf() {
    return ZYRTypedPointer(static_cast<void*>(this),
                           ZYRTypedPointerType<ZYRGenericSettings>::value);
}

// --- results and result sets ---

ZYRTestResult::ZYRTestResult(ZYRMiningBase* base, const std::string& name,
                             const std::string& fileName, bool registered) {
    ivName = name;
    setMiningBase(base);
    setFileName(fileName);
    setPending(0);
    if (base != nullptr && registered)
        registerObject(base, *this);
}

ZYRTestResultSet::ZYRTestResultSet(ZYRMiningBase* base, const std::string& name) {
    ivName = name;
    pivMiningBase = base;
    if (base != nullptr)
        registerObject(base, *this);
}

void ZYRTestResultSet::add(ZYRTestResult* result) {
    result->setMiningBase(pivMiningBase);
    // The set is passed by name, not by pointer, and the result needs its base before this call.
    result->createResultSetElement(ivName);
}

// --- deferred references ---

short zyrTestRecordResolution(const std::string& resolution) {
    // The resolution is recorded even when the injected code reports a failure.
    state().resolutions.push_back(resolution);
    return state().resolutionResult;
}

// --- test controls ---

void zyrTestRegisterLoaders(const std::vector<ZYR_MiningClass>& classes) {
    // Every reader is dropped first, so that classes registered by an earlier call do not linger.
    // Results and result sets lose theirs here too, which is why registerLoaders() has to run at
    // the end.
    for (ZYR_MiningClass cls = 0; cls <= ZYRMiningBase::cvMaxMiningClass; ++cls)
        ZYRRegisterSectionLoader(cls, nullptr);
    state().loaderResults.clear();
    for (ZYR_MiningClass cls : classes)
        if (cls != ZYRResult::cvMiningClass && cls != ZYRResultSet::cvMiningClass)
            ZYRRegisterSectionLoader(cls, loaderOf(cls, std::make_integer_sequence<int, 45>()));
    ZYRResult::registerLoaders();
}

void zyrTestLoaderResult(ZYR_MiningClass cls, short rc) {
    state().loaderResults[cls] = rc;
}

void zyrTestSetResultDirectory(const std::string& directory) {
    ::setenv("ZYR_RES_DIR", directory.c_str(), 1);
    ZYRBase::cvResDir.clear();
}

std::vector<std::string>& zyrTestResolutions() {
    // The list is returned by reference, so a test can empty it between steps.
    return state().resolutions;
}

void zyrTestResolutionResult(short rc) {
    state().resolutionResult = rc;
}
