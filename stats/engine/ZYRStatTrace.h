// Trace and message helpers shared by the statistics program's classes:
// trace lines of component 3 tagged with the module's source name, message
// numbers, and the "name," lists that messages carry as inserts.
#ifndef ZYR_STATS_ENGINE_ZYRSTATTRACE_H
#define ZYR_STATS_ENGINE_ZYRSTATTRACE_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRDTrace.h"
#include "kernel/base/ZYRMsg.h"

#include <string>

class ZYRStatTrace {
public:
    ZYRStatTrace() = delete;

    static constexpr ZYR_Component cvComponent = 3;

    // Message numbers of the statistics program.
    enum : long {
        cvTooFewFields = 7212,
        cvTooFewRecords = 7213,
        cvFieldNotUsable = 7214,
        cvNoStorage = 7219,
        cvSingularMatrix = 7220,
        cvMethodRefused = 7224,
        cvTooFewArguments = 7225,
        cvUnknownMethod = 7226,
        cvConstantsAndMissing = 7227,
        cvMissingValues = 7228,
        cvMissingRemoved = 7230,
        cvConstantsRemoved = 7231,
        cvOutOfRange = 7302,
        cvNonFinite = 7303
    };

    // One trace line "<source>: <text>" while tracing.
    static void trace(const char* source, const std::string& text) {
        if (ZYRMsg::cvTraceLevel != 0) {
            ZYRDTrace::trace(cvComponent, source, text.c_str());
        }
    }
    // An error or warning of the program; returns the severity.
    static short message(short severity, long number, const char* insert1 = nullptr,
                         const char* insert2 = nullptr) {
        return ZYRMsg::exception(severity, cvComponent, number, insert1, insert2);
    }
    // Every name followed by ",".
    static std::string nameList(const ZYRArray<char*>& names) {
        std::string list;
        for (long i = 0; i < names.numberOfElements(); ++i) {
            list += names[i];
            list += ",";
        }
        return list;
    }
    // Shortest text that reads back as the same double. A value that is
    // not a finite number is written as it is and noted: the run that
    // traced one does not end well.
    static std::string number(double value);
    static bool tracedNonFinite() { return cvNonFiniteTraced; }

private:
    static bool cvNonFiniteTraced;
};

#endif
