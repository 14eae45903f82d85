// The job table's entry points: start, state, abort and clean-up of the
// jobs of one process. The daemon serves them to its clients; a client
// with no server host runs the same table itself (ZYRRemoteJob). The code
// lives with the daemon (server/job, libraries zyrjob and zyrjobnt); every
// program that starts local jobs links zyrjobnt.
//
// Job states as the table numbers them (they travel in zyr_jb_state): 1
// undefined, 2 running, 3 stopped (never set here), 4 exited, 5 aborted,
// 6 not started (the program could not be run, or it exited with 127).
//
// Return codes: 0 done; 2 ZYR_BIN_DIR is not set; 3 the handle names no
// job of the caller; 4 no memory for the record; 5 the table is full (500
// jobs); 6 the process could not be created; 7 the program name is not a
// plain name of the installation directory. Clients older than the last
// two take them, like 2, for a start that failed.
#ifndef ZYR_API_RPC_ZYRJOBTABLE_H
#define ZYR_API_RPC_ZYRJOBTABLE_H

#include <sys/types.h>

enum : int { ZYR_JB_NO_BIN_DIR = 2, ZYR_JB_NO_PROCESS = 6, ZYR_JB_NOT_PLAIN = 7 };

enum : int {
    ZYR_JB_UNDEFINED = 1,
    ZYR_JB_RUNNING = 2,
    ZYR_JB_STOPPED = 3,
    ZYR_JB_EXITED = 4,
    ZYR_JB_ABORTED = 5,
    ZYR_JB_NOT_STARTED = 6
};

// The identity a job runs under: the authenticated caller of a daemon
// request, and the connection that asked. Local jobs have none and keep the
// process's own.
struct ZYRJobUser {
    uid_t uid = 0;
    gid_t gid = 0;
    unsigned long long connection = 0;
};

// Who asks the daemon about a job: the identity its connection has logged
// in as (none: it sees no job but the refused starts of its own
// connection). Local callers pass none and see every job.
struct ZYRJobCaller {
    bool known = false;
    uid_t uid = 0;
    unsigned long long connection = 0;
};

// Starts program (a plain name of ZYR_BIN_DIR) with the blank-separated
// words of parameters, through the MPI launcher tmrun when processCount is
// above 1. user null: a local job, which keeps this process's identity and
// environment. On 0, *handle is the job's handle.
int zyr_startjob(const char* program, const char* parameters, const ZYRJobUser* user,
                 long processCount, int* handle);
// A job record of a caller that was refused: state 6, exit code -1, no
// process. It belongs to the connection alone and goes with it.
int zyr_refusedjob(unsigned long long connection, int* handle);
int zyr_getjobstate(int handle, int* state, int* exitCode, const ZYRJobCaller* caller = nullptr);
// Sends SIGHUP to a running job; 0 also when there was nothing to send.
int zyr_abortjob(int handle, const ZYRJobCaller* caller = nullptr);
// Frees the record; a running process goes on and is reaped when it ends.
int zyr_cleanupjob(int handle, const ZYRJobCaller* caller = nullptr);
// Drops the refused records of a connection that closed.
void zyr_dropconnectionjobs(unsigned long long connection);
// The job's process id (0 once it has ended, -1 for none); 3 for a
// handle that names no job.
int zyr_getjobpid(int handle, long* pid);
// Jobs of the table in state 2 (running).
int zyr_runningjobs();
// Running jobs that the connection started.
int zyr_runningjobsof(unsigned long long connection);

// Installs the child-exit handler ("sigchld_handler registered." on the
// error stream).
void init_rjob();
// The child-exit handler of the table.
void sigchld_handler(int signal);
// Writes the trace lines of the child exits the handler has seen since the
// last call (the handler itself writes nothing).
void zyrFlushJobTrace();

// True for a name that may be run from ZYR_BIN_DIR: not empty, no "/",
// not "." or "..".
bool zyrIsPlainProgramName(const char* name);

#endif
