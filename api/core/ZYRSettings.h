// ZYRSettings: base of every settings class of the object model (classes 8
// to 40 and 44).
//
// Only what the mining base calls is declared so far; the settings base
// itself comes with its own subsystem and defines these members.
#ifndef ZYR_API_CORE_ZYRSETTINGS_H
#define ZYR_API_CORE_ZYRSETTINGS_H

#include "api/core/ZYRMiningClass.h"

#include <string>

class ZYRRemoteJob;
class ZYRResult;

class ZYRSettings : public ZYRMiningClass {
public:
    // The job of a run started without waiting, or null.
    ZYRRemoteJob* getRemoteJob() const;
    // The parameter file of the current run, empty when none runs.
    std::string getCurrentSettingsFile() const;
    // The settings' own result (never null for a usable object).
    ZYRResult* getResultPointer();
    // Ends the current run's bookkeeping; with (-1, 1) the job goes to the
    // mining base's deleted remote jobs and the settings leave its running
    // settings.
    short reset(long mode, long flag);
};

// What a result asks of the settings object that produces it.
// Stops the settings object's running job; its code.
short zyrStopSettings(ZYRSettings& settings);
std::string zyrGetSettingsName(ZYRSettings& settings);
ZYR_MiningClass zyrGetSettingsClassType(ZYRSettings& settings);

#endif
