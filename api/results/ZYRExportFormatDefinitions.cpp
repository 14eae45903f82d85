// ZYRExportFormatDefinitions: reading the export registration file, the
// single registry and its look-up by result type.
#include "api/results/ZYRExportFormatDefinitions.h"

#include "api/core/ZYRBase.h"
#include "api/core/ZYRIFStream.h"
#include "api/results/ZYRRegistrationReader.h"

#include <iostream>
#include <new>

// Loads the export registration file into a map and answers look-ups from it. instance() builds
// the registry once and keeps it only if the reading did not fail. The constructor finds the path,
// opens the stream and lets ZYRRegistrationReader drive two callbacks: one gathers the values of a
// record, the other turns them into a format at the record's end. getFormatDefs() then copies
// matching formats out without touching the file again.
ZYRExportFormatDefinitions* ZYRExportFormatDefinitions::pivInstance = nullptr;

namespace {

void trace(const std::string& line) {
    if (ZYRBase::debugMode())
        std::cout << line << std::endl;
}

long numberOf(const ZYRException* exception) {
    if (exception == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long number = 0;
    exception->get(type, number);
    return number;
}

// The values of one record of the file.
struct Record {
    std::string type, format, transformer, parameters;
    // Tells whether RESULT_TYPE was given; a record without it is skipped before any format is
    // built.
    bool hasType = false;
};

} // namespace

ZYRExportFormatDefinitions* ZYRExportFormatDefinitions::instance(const std::string& hostName,
                                                                 ZYRException*& exception) {
    // Once a registry is kept, neither the host name nor the holder is looked at.
    if (pivInstance != nullptr)
        return pivInstance;
    short rc = 0;
    ZYRExportFormatDefinitions* registry =
        new (std::nothrow) ZYRExportFormatDefinitions(rc, hostName, exception);
    if (registry == nullptr)
        return nullptr;
    // Only negative codes discard the registry. An rc of 1, from a key outside the table, still
    // leaves usable formats, and the registry is kept.
    if (rc < 0) {
        delete registry;
        return nullptr;
    }
    pivInstance = registry;
    return pivInstance;
}

ZYRExportFormatDefinitions::ZYRExportFormatDefinitions(short& rc, const std::string& hostName,
                                                       ZYRException*& exception) {
    rc = 0;
    // When this allocation fails the object still exists with a null set, which is why
    // getFormatDefs() tests for it.
    pivFormats = new (std::nothrow) ZYRExportFormatSet();
    if (pivFormats == nullptr) {
        rc = -3;
        return;
    }
    trace("zyrcexpf:ZYRExportFormatDefinitions.. ");
    trace("  calling ZYRGetRemotePath with parm 1 = ZYR_BIN_DIR ");
    trace("  calling ZYRGetRemotePath with hostname " + hostName + ".");
    trace("  calling ZYRGetRemotePath with path = zyrcsstr.dat.");
    // The directory is that of the session's host, whatever host was given.
    std::string path;
    const short pathRc = ZYRBase::getRemotePath("ZYR_BIN_DIR", "", "zyrcsstr.dat", path);
    trace("  after ZYRGetRemotePath call, rc = " + std::to_string(pathRc));
    trace("  ZYRGetRemotePath returned " + path + ".");
    if (pathRc < 0) {
        rc = pathRc;
        return;
    }
    // A code of 0 or more is carried on as the result, unless an unknown key replaces it with 1 at
    // the end.
    rc = pathRc;

    ZYRIFStream in(path, hostName, exception);
    if (exception != nullptr) {
        const long number = numberOf(exception);
        // 1007 is what a missing file gives. The exception itself stays in the holder for the
        // caller; only the return code is chosen here.
        if (number == 1007 || number == 216) {
            trace("Cannot open tool registration file.  Return ZYR_SEVERE.");
            rc = -3;
        } else {
            trace("Cannot open tool registration file. Return ZYR_ERROR.");
            rc = -2;
        }
        return;
    }

    // Shared by both callbacks through reference capture, so it has to live until read() returns.
    Record record;
    bool unknownKey = false;
    ZYRRegistrationReader::read(
        in,
        [&](const std::string& keyText, const std::string& value) {
            if (keyText == "RESULT_TYPE") {
                record.type = value;
                record.hasType = true;
            } else if (keyText == "FORMAT_TYPE") {
                record.format = value;
            } else if (keyText == "RESULT_TRANSFORMER_NAME") {
                record.transformer = value;
            } else if (keyText == "RESULT_TRANSFORMER_PARAMETERS") {
                record.parameters = value;
            } else {
                // Reading goes on: the line is ignored and the rest of the record still counts. A
                // misspelt RESULT_TYPE, however, leaves hasType false and so loses its record.
                unknownKey = true;
            }
        },
        [&]() {
            if (record.hasType) {
                short state = 0;
                ZYRExportFormat format(state, resultTypeEnum(record.type), record.format,
                                       record.transformer, record.parameters);
                // emplace does not overwrite, so of two records with the same type and format name
                // the earlier one stays.
                if (state == 0)
                    pivFormats->emplace(format.key(), format);
            }
            // Without this reset a record that lacks a value would inherit it from the one before.
            record = Record();
        });
    in.close();
    if (unknownKey)
        rc = 1;
}

ZYRExportFormatDefinitions::~ZYRExportFormatDefinitions() {
    delete pivFormats;
}

short ZYRExportFormatDefinitions::getFormatDefs(ZYRExportFormatSet& formats,
                                                ZYR_ResultType type) const {
    // Comes before the null test, so the caller's old entries are gone on failure too.
    formats.clear();
    if (pivFormats == nullptr)
        return -2;
    for (const auto& [formatKey, format] : *pivFormats) {
        ZYR_ResultType formatType;
        std::string name, transformer, parameters;
        const short state = format.get(formatType, name, transformer, parameters);
        if (state == 0 && (type == ZYR_NO_RESULT || formatType == type))
            formats.emplace(formatKey, format);
    }
    // An empty result counts as failure, so a file that was read well but has nothing for the type
    // also gives -2.
    return formats.empty() ? -2 : 0;
}
