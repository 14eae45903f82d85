// Remote system calls: a program of the system run as a job on the session's
// host (or this host in local mode), waited for until it ends, and its exit
// code handed back. The job itself is the loading program's ZYRRemoteJob.
//
// The result is 0 when the job ran and ended (state 3), whatever its exit
// code; else the severity raised into the holder (cleared first, component
// 4): 1003 (-3) no memory, 1567 the job was not started (or is in no known
// state), 1576 it was aborted or left stopped, 1577 it still ran when the
// time limit passed (it is then aborted), and the job class's own numbers
// (-2; 201 and 204 with the error text, any other with the program). There
// is no time limit unless ZYR_SYSCALL_TIMEOUT sets one.
#ifndef ZYR_API_CORE_ZYRREMOTESYSTEMCALL_H
#define ZYR_API_CORE_ZYRREMOTESYSTEMCALL_H

#include "api/core/ZYRException.h"

#include <string>

// nodes: the number of processes; 0 and 1 mean one. exitCode receives the
// exit code whenever the start call returned.
short ZYRRemoteSystemCallWithNodes(const std::string& program, const std::string& parameters,
                                   long nodes, const std::string& hostName, long& exitCode,
                                   ZYRException*& exception);

// The same with one process.
short ZYRRemoteSystemCall(const std::string& program, const std::string& parameters,
                          const std::string& hostName, long& exitCode, ZYRException*& exception);

// The time limit of a call in seconds: ZYR_SYSCALL_TIMEOUT, a whole number of
// at least 1; 0 (no limit) when it is unset or holds anything else.
long ZYRRemoteSystemCallLimit();

// The daemon splits a job's parameter string at white space: a name holding
// a blank, a tab or a line break would hand the program other arguments.
bool zyrSplitsOnTheWire(const std::string& name);

#endif
