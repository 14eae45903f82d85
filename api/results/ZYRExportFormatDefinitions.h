// ZYRExportFormatDefinitions: the export registration file "zyrcsstr.dat"
// of the installation directory (ZYR_BIN_DIR of the session's host), read
// once a process into export formats keyed by result type and format name.
//
// A reading that fails leaves no registry, so the next instance call reads
// again; one that succeeds is kept for the process, also when the session
// moves to another host.
#ifndef ZYR_API_RESULTS_ZYREXPORTFORMATDEFINITIONS_H
#define ZYR_API_RESULTS_ZYREXPORTFORMATDEFINITIONS_H

#include "api/core/ZYRException.h"
#include "api/results/ZYRExportFormat.h"

#include <string>

class ZYRExportFormatDefinitions {
public:
    // The registry of the process, read on the first call that succeeds;
    // null when it cannot be read (the failure stands in the holder).
    static ZYRExportFormatDefinitions* instance(const std::string& hostName,
                                                ZYRException*& exception);

    // Reads the file: rc 0, 1 when a line had a key outside the table, or
    // negative when nothing could be read (-3 the file is missing or
    // unreadable, -2 another failure of its stream, or the code of the path
    // look-up).
    ZYRExportFormatDefinitions(short& rc, const std::string& hostName, ZYRException*& exception);
    ZYRExportFormatDefinitions(const ZYRExportFormatDefinitions&) = delete;
    ZYRExportFormatDefinitions& operator=(const ZYRExportFormatDefinitions&) = delete;
    ~ZYRExportFormatDefinitions();

    // Empties formats and puts in copies of the valid formats of the type (0:
    // of every type); 0 when it holds one afterwards, else -2.
    short getFormatDefs(ZYRExportFormatSet& formats, ZYR_ResultType type) const;

    // The registry itself, for walks over every format; null when its set
    // could not be made.
    const ZYRExportFormatSet* formats() const { return pivFormats; }

    // The one registry of the process (null until a reading succeeded).
    static ZYRExportFormatDefinitions* pivInstance;

private:
    ZYRExportFormatSet* pivFormats = nullptr;
};

#endif
