// ZYRPParameterSettings: the base of the executor's function classes, as
// the entry point and the dispatch table use it: constructed from the open
// parameter file, executed once, deleted before the process ends.
#ifndef ZYR_PREP_ZYRPPARAMETERSETTINGS_H
#define ZYR_PREP_ZYRPPARAMETERSETTINGS_H

class ZYRPParameterSettings {
public:
    ZYRPParameterSettings() = default;
    virtual ~ZYRPParameterSettings() = default;
    ZYRPParameterSettings(const ZYRPParameterSettings&) = delete;
    ZYRPParameterSettings& operator=(const ZYRPParameterSettings&) = delete;

    virtual short execute() = 0;
};

#endif
