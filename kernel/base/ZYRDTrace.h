// ZYRDTrace: trace lines tagged with the name of the source file that
// writes them (trace message 2099, whose text is its one insert).
#ifndef ZYR_KERNEL_BASE_ZYRDTRACE_H
#define ZYR_KERNEL_BASE_ZYRDTRACE_H

#include "kernel/base/ZYRMsg.h"

class ZYRDTrace {
public:
    ZYRDTrace() = delete;

    // Writes "<file name without directories>: <text>" as trace message
    // 2099 when the trace level is above 0.
    static void trace(ZYR_Component component, const char* sourceFile, const char* text);
};

#endif
