// ZYRExportFormats: an export format that the client application registers
// for the command export (ZYRResult::cvExportFormats, keyed by format name):
// the command template with "%out" (and perhaps "%in"), the switch that
// introduces the format name, the name, and the options offered. The
// format owns its options.
#ifndef ZYR_API_RESULTS_ZYREXPORTFORMATS_H
#define ZYR_API_RESULTS_ZYREXPORTFORMATS_H

#include "api/results/ZYRExportOptions.h"

#include <map>
#include <string>

class ZYRExportFormats {
public:
    ZYRExportFormats();
    // Deletes every option of the format.
    ~ZYRExportFormats();
    ZYRExportFormats(const ZYRExportFormats&) = delete;
    ZYRExportFormats& operator=(const ZYRExportFormats&) = delete;

    std::string ivCommand;
    std::string ivFormatSwitch;
    std::string ivFormatName;
    // Keyed by the option's name.
    std::map<std::string, ZYRExportOptions*> ivOptions;
};

#endif
