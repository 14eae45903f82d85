// The runner's test settings: the steps every settings class takes before a
// run, a parameter file that names the result file and the options, and the
// mining-base text of the common part.
#include "tests/runner/ZYRtRunnerSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYROFStream.h"
#include "api/minbase/ZYRMiningBase.h"

#include <istream>
#include <utility>

ZYRtRunnerSettings::ZYRtRunnerSettings(ZYRMiningBase* base, ZYR_MiningClass cls,
                                       const std::string& name) {
    ivRc = 0;
    ivClassType = cls;
    ivName = name;
    pivMiningBase = base;
    ivResult.setMiningBase(base);
    if (base != nullptr)
        ivRegistered = createElement(base, this) >= 0;
}

ZYRtRunnerSettings::~ZYRtRunnerSettings() {
    disposeJob();
    if (ivRegistered)
        deleteElement(pivMiningBase, this);
}

short ZYRtRunnerSettings::checkRc() {
    return ivRc < 0 ? assignException(pcvException, -2, 1200) : 0;
}

short ZYRtRunnerSettings::save(std::ostream& out) {
    return saveCommon(out);
}

short ZYRtRunnerSettings::load(std::istream& in, ZYRMiningBase* base, ZYR_MiningClass cls) {
    auto* settings = new ZYRtRunnerSettings(nullptr, cls, "");
    ZYRData* input = nullptr;
    ZYRData* output = nullptr;
    short rc = settings->loadCommon(in, base, input, output);
    if (rc >= 0) {
        const short registered = createElement(base, settings);
        if (registered < 0)
            rc = registered;
    }
    if (rc < 0) {
        delete settings;
        return rc;
    }
    settings->ivRegistered = true;
    return rc;
}

short ZYRtRunnerSettings::prepareRun(std::string& kernelCall, std::string& copyCall,
                                     ZYROutputInfoSet&, long requested, long,
                                     const std::vector<std::string>& callStack, const std::string&,
                                     const std::string&, const std::string&, ZYR_MiningClass) {
    short rc = prepareRunChecks(callStack);
    ZYR_KernelType type = 0;
    long number = 0;
    if (rc >= 0)
        rc = prepareMiningExec(requested, type, number);
    if (rc >= 0)
        rc = checkResultFile();
    std::string result, par, out, err, lst, trc, sts;
    if (rc >= 0)
        rc = ivResult.buildFileNames(result, par, out, err, lst, trc, sts);
    if (rc < 0)
        return rc;
    ivLastMsgFileName = lst;
    ivStatusFileName = sts;
    std::string resultFile;
    if ((rc = prepareResultFile(resultFile)) < 0)
        return rc;
    ZYROFStream* stream = nullptr;
    if ((rc = openParameterFile(par, stream)) < 0)
        return rc;
    *stream << "result-file " << resultFile << '\n' << "options " << ivOptions.getText() << '\n';
    ZYRException::clear(pcvException);
    stream->close(pcvException);
    delete stream;
    if (pcvException != nullptr)
        return -2;
    copyCall.clear();
    kernelCall = "zyrt_runresult " + par;
    return 0;
}

ZYRTypedPointer ZYRtRunnerSettings::typedSelf() {
    return ZYRTypedPointer(static_cast<void*>(this),
                           ZYRTypedPointerType<ZYRGenericSettings>::value);
}

namespace {

template <int C>
short loadClass(std::istream& in, ZYRMiningBase* base, const std::string&, long, long) {
    return ZYRtRunnerSettings::load(in, base, C);
}

template <int... C> ZYRSectionLoader loaderOf(int cls, std::integer_sequence<int, C...>) {
    ZYRSectionLoader loader = nullptr;
    ((cls == C ? (loader = &loadClass<C>, 0) : 0), ...);
    return loader;
}

} // namespace

void zyrtRegisterRunnerSettings(const std::vector<ZYR_MiningClass>& classes) {
    for (ZYR_MiningClass cls : classes)
        ZYRRegisterSectionLoader(cls, loaderOf(cls, std::make_integer_sequence<int, 45>()));
}
