// Runs, test modes and result handling of the runner.
//
// The test modes export the result into a file of their own: a new file made
// exclusively with mode 0600 in TMPDIR (or /tmp), registered for removal
// should the runner end early, and removed once the checker has ended. A
// fixed name would let another user plant a link there, and two runs would
// overwrite each other's result.
#include "runner/ZYRRunnerRun.h"

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRSettings.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"
#include "api/rpc/ZYRLocalProcess.h"
#include "api/sequence/ZYRSequence.h"
#include "kernel/base/ZYRUFile.h"
#include "runner/ZYRRunnerState.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr long cvNoBrowseFormat = 1707;

// The checker's end as a wait status; -1 when it could not be waited for.
int runChecker(const std::string& resultFile, const std::string& directory) {
    int status = 0;
    const int ended = zyrRunLocalProgram("zyrCheckResult", {resultFile, directory}, status);
    if (ended == 0 || ended == 127)
        return W_EXITCODE(ended == 0 ? status : 127, 0);
    if (ended == 2)
        return status & 0x7f;
    return -1;
}

long exceptionNumber() {
    long number = 0;
    if (ZYRException* exception = ZYRBase::getException()) {
        ZYR_ExceptionType type;
        exception->get(type, number);
    }
    return number;
}

// The private export file of a check, removed with this object.
class CheckFile {
public:
    CheckFile() {
        std::unique_ptr<char[]> name(ZYRUFile::newTempFileName("zyrsystest"));
        if (name) {
            ivName = name.get();
            ZYRUFile::onTriggerRemove(ivName.c_str(), 1);
        }
    }
    CheckFile(const CheckFile&) = delete;
    CheckFile& operator=(const CheckFile&) = delete;
    ~CheckFile() {
        if (ivName.empty())
            return;
        std::remove(ivName.c_str());
        ZYRUFile::forgetRemove(ivName.c_str());
    }
    const std::string& name() const { return ivName; }

private:
    std::string ivName;
};

} // namespace

short zyrRunSettings(ZYRSettings& settings) {
    if (zyrRunner().verbose)
        std::cout << "run Settings:" << settings.getName() << std::endl;
    const short rc = settings.start(1, -2, 0);
    zyrHandleException(rc, " Settings->start()");
    return rc;
}

void zyrTestSettings(ZYRSettings& settings, ZYRRunCheckMode mode) {
    if (zyrRunner().verbose)
        std::cout << "Settings:" << settings.getName() << std::endl;
    if ((mode == ZYRTestSync || mode == ZYRCheckOnly) &&
        settings.getClassType() == ZYRSequence::cvMiningClass) {
        if (auto* sequence = dynamic_cast<ZYRSequence*>(&settings)) {
            zyrTestSequence(*sequence, mode);
            return;
        }
    }
    if (mode != ZYRCheckOnly)
        zyrRunSettings(settings);
    ZYRResult* result = zyrGetFinalResult(settings);
    if (result == nullptr)
        return;
    CheckFile file;
    if (file.name().empty())
        zyrCleanExit("cannot create the check file", 2);
    zyrHandleException(result->exportResult(file.name()), " Export result ");
    const int status = runChecker(file.name(), zyrRunner().checkDirectory);
    if (zyrRunner().verbose)
        std::cout << "system returned " << status << std::endl;
    if (status != 0)
        zyrCleanExit("error in system call", 2);
}

void zyrTestSequence(ZYRSequence& sequence, ZYRRunCheckMode mode) {
    std::vector<ZYRSequence::SeqElement> elements;
    elements.reserve(100);
    zyrHandleException(sequence.getSeqElements(elements), "getSeqElements");
    if (zyrRunner().verbose)
        std::cout << "nb elems = " << elements.size() << std::endl;
    for (const ZYRSequence::SeqElement& element : elements) {
        if (zyrRunner().verbose)
            std::cout << std::endl;
        if (element.settings != nullptr)
            zyrTestSettings(*element.settings, mode);
    }
}

ZYRResult* zyrGetFinalResult(ZYRSettings& settings) {
    const std::string& name = settings.getResultName();
    if (zyrRunner().verbose)
        std::cout << " resultName=" << name << " (overwrite=" << settings.getReplaceResult() << ")"
                  << std::endl;
    ZYRMiningBase* base = zyrRunner().miningBase;
    ZYRResult* result = nullptr;
    if (base == nullptr || name.empty())
        return nullptr;
    zyrHandleException(base->getElement(name, result), " get result ");
    return result;
}

short zyrLaunchDefaultBrowser(ZYRResult& result) {
    ZYRBrowseFormatSet formats;
    const short rc = ZYRResult::getBrowseFormats(result.getResultType(), formats);
    // A type without browse formats is no error.
    if (rc < 0 && formats.empty() && exceptionNumber() == cvNoBrowseFormat)
        ZYRException::clear(ZYRBase::pcvException);
    else
        zyrHandleException(rc, " get browse formats ");
    const ZYRBrowseFormat* chosen = nullptr;
    for (const auto& [key, format] : formats) {
        if (chosen == nullptr)
            chosen = &format;
        if (key.menuText().starts_with("*")) {
            chosen = &format;
            break;
        }
    }
    if (chosen == nullptr) {
        std::cout << "no browse format available for this result" << std::endl;
        return 1;
    }
    if (zyrRunner().verbose)
        std::cout << "launching '" << chosen->key().menuText() << "'..." << std::endl;
    const short launched = result.launchBrowser(*chosen);
    zyrHandleException(launched, " launch Browser ");
    return launched;
}
