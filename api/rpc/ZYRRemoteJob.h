// ZYRRemoteJob: the client side of one job, a program of the installation
// directory started with a parameter string on the server host (through the
// daemon's job procedures) or, with an empty host, on this host through the
// local job table, and followed until it ends.
//
// The API library uses the class but does not define it: the program that
// loads the library does (the runner and the mining-base tools). Every
// operation but save returns 0 or a message number of the catalogue, which
// the object model raises with severity -2 (201 and 204 with the error text
// as first insert); error texts are set to null on entry and, for 201 and
// 204, point to a text owned by the RPC library; for 231 they point to the
// reason the job table or the daemon gave (a static text, the message's
// second insert), or stay null for a reason it did not name.
//
// Numbers: 201 no client, 204 start request without reply, 230 empty
// program, 231 start refused, 232 abort failed, 233 state query failed, 236
// job table full, 254 a string could not be converted, 255 the daemon could
// not convert the request.
#ifndef ZYR_RUNNER_REMOTE_ZYRREMOTEJOB_H
#define ZYR_RUNNER_REMOTE_ZYRREMOTEJOB_H

#include "api/core/ZYRJobState.h"

#include <cstdint>
#include <iosfwd>
#include <string>

// Permission of the mining base a job is read from: 0 read-only, 1
// writable.
typedef int ZYR_Permission;

class ZYRRemoteJob {
public:
    // Empty record; clean-up flag set, release-at-reset flag clear.
    ZYRRemoteJob();
    // A new job; rc 0, or 230 for an empty program. noWait 0 makes start
    // wait for the end of the job; processes above 1 start it through the
    // MPI launcher. User and password are kept only with a host.
    ZYRRemoteJob(int& rc, std::string host, std::string program, std::string parameters,
                 std::string user, std::string password, long noWait, long processes);
    // A job read back from its saved form (host, program, parameters, job
    // handle, second context word; one per line); cleaned up on destruction
    // only when the mining base is writable (permission 1).
    ZYRRemoteJob(std::istream& in, ZYR_Permission permission);
    ZYRRemoteJob(const ZYRRemoteJob&) = delete;
    ZYRRemoteJob& operator=(const ZYRRemoteJob&) = delete;
    // Releases the job on the server or in the local job table when the
    // clean-up flag is set.
    ~ZYRRemoteJob();

    // Starts the job; with noWait 0 also waits (one state query a second)
    // until it no longer runs and hands back the final state and exit code.
    int start(ZYR_JobState& state, int& exitCode, char** errorText);
    int start(char** errorText);
    // One state query.
    int getState(ZYR_JobState& state, int& exitCode, char** errorText);
    int abort(char** errorText);
    // The saved form, five lines.
    void save(std::ostream& out);

    // The job's program, for message inserts.
    std::string getProgram() const;
    // Read by the settings' reset: set, the job object is destroyed at once;
    // clear, it goes to the mining base, which destroys it at its next save.
    int getReleaseAtReset() const { return ivReleaseAtReset; }
    void setReleaseAtReset(int flag);
    // Set: destroying the object cleans the job up on the server or in the
    // local job table.
    int getCleanUp() const;
    void setCleanUp(int flag);

    // Private record: host, user id, password, program, parameters, process
    // count, detach flag.
    struct ZYRRJObject;

private:
    int startLocal(char** errorText);
    int startRemote(char** errorText);
    // One state query: the table's state and the exit code; 0, 201 or 233.
    int queryState(int& tableState, int& exitCode, char** errorText);
    // Who state, abort and clean-up speak for: the job's user, or the
    // session's for a job read back from its saved form.
    std::string loginUser() const;
    std::string loginPassword() const;
    int credentials() const;
    std::string openUser() const;
    // Logs in on the cached client unless it has seen that user's login.
    void logIn();

    ZYRRJObject* pivObject;
    // The job context as the RPC record zyr_jb_context lays it out.
    struct Context {
        int32_t handle;
        int32_t rc;
    } ivContext;
    int32_t ivCleanUp;
    int32_t ivReleaseAtReset;
};

// The client's state for a state of the daemon or the local job table (1
// undefined, 2 running, 3 stopped, 4 exited, 5 aborted, 6 not started);
// any other value is undefined.
ZYR_JobState zyrClientJobState(int tableState);

#endif
