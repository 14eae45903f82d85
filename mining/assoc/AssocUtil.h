// Program-wide pieces of the association program: the result stream that
// every writer of result text uses, the fatal end of a run, the names of its
// cache and sample files, and short forms of its messages and trace lines.
#ifndef ZYR_MINING_ASSOC_ASSOCUTIL_H
#define ZYR_MINING_ASSOC_ASSOCUTIL_H

#include <cstdint>
#include <iosfwd>
#include <string>

// Item numbers are 32-bit; counts of transactions, customers and supports
// can pass 2^31 and are 64-bit inside.
using ItemNo = int32_t;
using Count = int64_t;

inline constexpr const char* kProgramVersion = "March 10, 1999";
inline constexpr const char* kOutputFileVersion = "2.0";

// The result stream: standard output, or the result file once opened.
extern std::ostream* output_stream;
// The name of the result file the stream writes (empty: standard output).
extern std::string output_name;

// Ends the run with 8040 for the result file, after 8041 with the system's
// reason when error is not 0.
[[noreturn]] void resultWriteFailure(int error);

// Ends the process with the status after flushing the result stream. In a
// run of several tasks, an end that every task reaches together ends each
// in order; any other tears the job down with a non-zero code, after the
// task's last message has gone to its message file and the error stream.
[[noreturn]] void ZYRKabort(int status);

// Reports message number (severity -2, component Kernel) with its inserts.
void assocError(long number, const char* insert1 = nullptr, const char* insert2 = nullptr,
                const char* insert3 = nullptr);
// assocError, then ZYRKabort(status).
[[noreturn]] void assocFatal(int status, long number, const char* insert1 = nullptr,
                             const char* insert2 = nullptr, const char* insert3 = nullptr);
// A warning (severity 1, component Kernel).
void assocWarning(long number, const char* insert1 = nullptr);

// Trace message 2099 at level 1 with the text as its only insert.
void assocTrace(const std::string& text);
// printf-style form of assocTrace.
void assocTracef(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A failed result stream ends the run: message 8040, status -2.
void checkOutputStream();

// A new empty temporary file in dir ("." when null), created exclusively
// (mode 0600) and registered for removal at exit and on a signal. A file
// that cannot be created ends the run with the kernel's message, status -2.
std::string tempName(const char* dir);

#endif
