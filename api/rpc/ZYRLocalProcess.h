// Programs that the object model starts on this machine as children of the
// calling process and waits for (a browser, the command of a local export):
// no shell, the program looked up on the search path unless its name holds
// a "/", each argument passed as it is, under the caller's own identity.
// The code is the job code's process launcher (server/job, library
// zyrjobnt), which every program that loads the object model links through
// zyrremote.
#ifndef ZYR_API_RPC_ZYRLOCALPROCESS_H
#define ZYR_API_RPC_ZYRLOCALPROCESS_H

#include <string>
#include <vector>

// Starts the program with the arguments and waits for its end: 0 and its
// exit code in status; 2 and the signal in status when a signal ended it;
// 127 when it exited with 127 (it could not be run); -1 when the wait
// failed (errno tells why); -2 when no child could be created.
int zyrRunLocalProgram(const std::string& program, const std::vector<std::string>& arguments,
                       int& status);

#endif
