// Environment report and small trace helpers of the kernel.
//
// zyrEnvChecks writes into a trace stream the identities, environment
// variables (secret values masked), working directory, a write test in the
// temporary directory and the permissions along the installation and working
// directories under which a run works. The assertion catcher reports a failed
// internal check through the installed handler and ends the process.
#ifndef ZYR_KERNEL_BASE_ZYRENVCHECKS_H
#define ZYR_KERNEL_BASE_ZYRENVCHECKS_H

#include <iosfwd>
#include <string>

typedef void (*ZYR_AssertHandler)(const char* expression, const char* file, int line);

// True for a variable whose name or value suggests a password, key or
// token: the report masks it, and jobs started for another user do not
// inherit it.
bool zyrIsSecretVariable(const std::string& name, const std::string& value);
// Writes the environment report into os.
void zyrEnvChecks(std::ostream& os);
// name = 'value', or name = NULL when unset.
void zyrTraceShowEnvVar(const char* name, std::ostream& os);
// When errno is set: label errno=N text; then errno = 0.
void zyrTraceErrnoCheck(const char* label, std::ostream& os);
// Writes n bytes "X" to path and removes it; 0, or -1 when it failed.
int zyrTraceTryWrite(const char* path, int n, std::ostream& os);
// Runs command (split on blanks into an argument vector; no shell) and copies
// its standard output and error into os, ended by "EOF".
void zyrTraceSystemCall(const char* command, std::ostream& os);

// Installs the handler of failed assertions; the handler installed before.
ZYR_AssertHandler zyrSetAssertHandler(ZYR_AssertHandler handler);
// Reports a failed assertion and aborts the process.
[[noreturn]] void zyrCatchAssertException(const char* expression, const char* file, int line);
// Flushes stdout, stderr, std::cout and std::cerr.
void zyrFlushAllStreams();

#endif
