// Trace lines of the daemon.
//
// The daemon is built twice from one source list: zyrsrvd writes trace
// lines to the error stream, zyrsrvdnt (built without ZYR_SERVER_TRACE)
// leaves every one out. Messages that both builds write go to the error
// stream directly. No trace line ever shows a password or a byte of one.
#ifndef ZYR_SERVER_ZYRSERVERTRACE_H
#define ZYR_SERVER_ZYRSERVERTRACE_H

#include <cstdio>
#include <string>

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

// A client's text as a trace shows it: control characters (line breaks
// above all, which would forge trace lines) and backslashes escaped.
inline std::string zyrTraceText(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}
inline std::string zyrTraceText(const char* text) {
    return zyrTraceText(std::string(text != nullptr ? text : ""));
}

#endif
