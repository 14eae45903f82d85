// The settings objects of the runner's tests: a settings class of any class
// number on the real settings base, saved and read with the common part of
// every settings object (options, result name, result), whose runs start the
// test kernel zyrt_runresult. That kernel writes the words of the option
// "-text" into the run's result file and exits with the code of "-exit".
#ifndef ZYR_TESTS_RUNNER_ZYRTRUNNERSETTINGS_H
#define ZYR_TESTS_RUNNER_ZYRTRUNNERSETTINGS_H

#include "api/core/ZYRSettings.h"

#include <string>
#include <vector>

class ZYRtRunnerSettings : public ZYRSettings {
public:
    // Registered in base when base is given.
    ZYRtRunnerSettings(ZYRMiningBase* base, ZYR_MiningClass cls, const std::string& name);
    ~ZYRtRunnerSettings() override;
    short checkRc() override;
    short save(std::ostream& out) override;
    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long requested, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override;
    static short load(std::istream& in, ZYRMiningBase* base, ZYR_MiningClass cls);

protected:
    ZYRTypedPointer typedSelf() override;

private:
    bool ivRegistered = false;
};

// The typed face of one class number, for the look-up rows.
template <ZYR_MiningClass C> class ZYRtRunnerSettingsOf : public ZYRtRunnerSettings {
public:
    static constexpr ZYR_MiningClass cvMiningClass = C;
};

// Registers the readers of the classes with the mining base.
void zyrtRegisterRunnerSettings(const std::vector<ZYR_MiningClass>& classes);

#endif
