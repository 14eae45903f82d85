// ZYRBrowseFormatDefinitions: the browse-format file "zyrcsctr.dat" of this
// machine, read once a process: from the language directory that LANG
// selects under "nls" beside the installation directory (ZYR_BIN_DIR), or
// from the installation directory itself. The registry is kept for the
// process even when the reading failed; only the first caller sees why.
#ifndef ZYR_API_RESULTS_ZYRBROWSEFORMATDEFINITIONS_H
#define ZYR_API_RESULTS_ZYRBROWSEFORMATDEFINITIONS_H

#include "api/core/ZYRException.h"
#include "api/results/ZYRBrowseFormat.h"

class ZYRExportFormatDefinitions;

class ZYRBrowseFormatDefinitions {
public:
    // The registry of the process (null only without memory).
    static ZYRBrowseFormatDefinitions* instance(ZYRException*& exception);

    // Reads the file; a failure is told through the holder only (1005
    // without ZYR_BIN_DIR, else the stream's exception).
    ZYRBrowseFormatDefinitions(short unused, ZYRException*& exception);
    ZYRBrowseFormatDefinitions(const ZYRBrowseFormatDefinitions&) = delete;
    ZYRBrowseFormatDefinitions& operator=(const ZYRBrowseFormatDefinitions&) = delete;
    ~ZYRBrowseFormatDefinitions();

    // Each empties formats and puts in the valid entries of the type; 0
    // when it holds one afterwards, else -2 (always for type 0).
    // Browse entries, one a menu text.
    short getBrowseDefs(ZYRBrowseFormatSet& formats, ZYR_ResultType type) const;
    // Export entries whose format the export registry has for the type.
    short getExportDefs(ZYRBrowseFormatSet& formats, const ZYRExportFormatDefinitions& exportDefs,
                        ZYR_ResultType type) const;
    // Every entry of the type.
    short getFormatDefs(ZYRBrowseFormatSet& formats, ZYR_ResultType type) const;

    // The one registry of the process.
    static ZYRBrowseFormatDefinitions* pivInstance;

private:
    ZYRBrowseFormatSet* pivFormats = nullptr;
};

#endif
