// Trace lines of the daemon.
//
// The daemon is built twice from one source list: zyrsrvd writes trace
// lines to the error stream, zyrsrvdnt (built without ZYR_SERVER_TRACE)
// leaves every one out. Messages that both builds write go to the error
// stream directly. No trace line ever shows a password or a byte of one.
#ifndef ZYR_SERVER_ZYRSERVERTRACE_H
#define ZYR_SERVER_ZYRSERVERTRACE_H

#include <cstdio>

#ifdef ZYR_SERVER_TRACE
#define ZYR_TRACE(...) std::fprintf(stderr, __VA_ARGS__)
#else
// Kept visible to the compiler, so that formats stay checked, but never run.
#define ZYR_TRACE(...)                                                                             \
    do {                                                                                           \
        if (false)                                                                                 \
            std::fprintf(stderr, __VA_ARGS__);                                                     \
    } while (false)
#endif

#endif
