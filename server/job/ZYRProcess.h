// ZYRProcess: starts one program as a child process, for the job table and
// for callers that wait for their children themselves (the sequence
// runner, result browsing).
//
// Everything the child needs (argument vector, environment, groups) is
// prepared before the fork, so that the child only makes system calls.
// The child gets no descriptor above 2, reads standard input from
// /dev/null, has every signal at its default disposition and an empty
// mask, and with a user takes that user's gid, supplementary groups and
// uid for good, HOME, USER and LOGNAME of its password entry, and no
// variable of the parent that looks like it holds a secret. ZYR_MNB_DIR
// and ZYR_RES_DIR default to the user's home directory. With handshake 1
// the child waits for SIGUSR2 before it does anything. Any failure in the
// child ends it with exit code 127.
//
// The object does not own the process: destroying it leaves the process
// running.
#ifndef ZYR_SERVER_JOB_ZYRPROCESS_H
#define ZYR_SERVER_JOB_ZYRPROCESS_H

#include "api/rpc/ZYRJobTable.h"

#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

class ZYRProcess {
public:
    // The blank-separated words of parameters are the arguments (never
    // quoted, no limit on their number). processCount above 1 runs the
    // program through tmrun of the program's directory: -np, the count,
    // the program's path and the words. rc 0 when the child exists, 127
    // when it could not be created.
    ZYRProcess(short& rc, const std::string& programPath, const std::string& parameters,
               const ZYRJobUser* user, long processCount, int handshake);
    // The same with the arguments given one by one (an argument may hold
    // blanks).
    ZYRProcess(short& rc, const std::string& programPath, const std::vector<std::string>& arguments,
               const ZYRJobUser* user, long processCount, int handshake);
    ZYRProcess(const ZYRProcess&) = delete;
    ZYRProcess& operator=(const ZYRProcess&) = delete;

    pid_t getPid() const { return ivPid; }
    // Waits for the child: 0 and its exit code in *status; 2 and the
    // signal in *status when a signal ended it; 127 when it exited with
    // 127 (*status unchanged); -1 when the wait failed (someone else reaped
    // it: the outcome is unknown, *status 0).
    int wart(int* status);
    // Sends SIGKILL to the child; 0.
    int kill();
    // Sends the signal to the child (a hang-up lets it end its own
    // children first); 0.
    int signal(int number);

    // The blank-separated words of a parameter string.
    static std::vector<std::string> splitWords(const std::string& parameters);

    // The soft descriptor limit children start with (the one the daemon
    // was started with, before it raised its own).
    static void setChildFileLimit(rlim_t soft);

private:
    void start(short& rc, const std::string& programPath, std::vector<std::string> arguments,
               const ZYRJobUser* user, long processCount, int handshake);

    pid_t ivPid = -1;
};

#endif
