// The job table: records of the jobs of this process, their start, state,
// abort and clean-up, and the child-exit handler that follows their ends.
//
// The handler reaps only the processes of the table (records with a
// positive pid, and processes whose record was cleaned up while they ran),
// so that whoever else waits for a child in the same process keeps its
// status. It only sets int fields and writes into fixed arrays; its trace
// lines are written later by normal code (zyrFlushJobTrace). Normal code
// blocks SIGCHLD while it creates, fills or deletes records.
#include "api/rpc/ZYRJobTable.h"

#include "server/ZYRCSHandle.h"
#include "server/ZYRServerTrace.h"
#include "server/job/ZYRProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#define ZYR_JOB_WHERE __FILE_NAME__, __LINE__

namespace {
struct JobContext {
    volatile sig_atomic_t pid = -1;
    volatile sig_atomic_t state = ZYR_JB_UNDEFINED;
    volatile sig_atomic_t exitCode = -1;
    uid_t owner = 0;
    // A refused caller's record: no process, seen by its connection only.
    bool refused = false;
    unsigned long long connection = 0;
};

constexpr int cvSlots = ZYRCSHandle<JobContext>::cvSlots;
ZYRCSHandle<JobContext> ZYRJobHandle;
JobContext* volatile ZYRJobBag[cvSlots] = {};

// Processes whose record was cleaned up while they ran.
constexpr int cvOrphanSlots = 4096;
volatile sig_atomic_t gvOrphans[cvOrphanSlots] = {};

// Child exits seen by the handler and not yet traced.
struct ExitEvent {
    sig_atomic_t pid;
    int status;
    bool found;
};
constexpr int cvEvents = 1024;
ExitEvent gvEvents[cvEvents];
volatile sig_atomic_t gvEventCount = 0;

// SIGCHLD blocked for a scope.
class ChildExitsBlocked {
public:
    ChildExitsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGCHLD);
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ChildExitsBlocked(const ChildExitsBlocked&) = delete;
    ChildExitsBlocked& operator=(const ChildExitsBlocked&) = delete;
    ~ChildExitsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

void noteEvent(pid_t pid, int status, bool found) {
    const int n = gvEventCount;
    if (n < cvEvents) {
        gvEvents[n].pid = pid;
        gvEvents[n].status = status;
        gvEvents[n].found = found;
        gvEventCount = n + 1;
    }
}

const char* stateName(int state) {
    switch (state) {
    case ZYR_JB_UNDEFINED:
        return "ZYR_JB_UNDEFINED";
    case ZYR_JB_RUNNING:
        return "ZYR_JB_RUNNING";
    case ZYR_JB_EXITED:
        return "ZYR_JB_EXITED";
    case ZYR_JB_ABORTED:
        return "ZYR_JB_ABORTED";
    case ZYR_JB_NOT_STARTED:
        return "ZYR_JB_NOT_STARTED";
    default:
        return "oops...";
    }
}

void traceRecord(const JobContext& record) {
    ZYR_TRACE("JobContext: pid=%ld state=%s  ExitCode is %d\n", static_cast<long>(record.pid),
              stateName(record.state), static_cast<int>(record.exitCode));
}

std::string dateText() {
    const time_t now = std::time(nullptr);
    char text[64] = {};
    ctime_r(&now, text);
    return text;
}

// The record a handle names for the caller, with its slot; null when the
// handle names none or the caller may not see it.
JobContext* find(int handle, const ZYRJobCaller* caller, int& slot) {
    slot = ZYRJobHandle.slotOf(handle);
    if (slot < 0)
        return nullptr;
    JobContext* record = ZYRJobBag[slot];
    if (record == nullptr)
        return nullptr;
    if (caller != nullptr) {
        if (record->refused ? caller->connection != record->connection
                            : !caller->known || caller->uid != record->owner)
            return nullptr;
    }
    return record;
}

void traceInvalid(int line) {
    ZYR_TRACE("  %s:[%d]: invalid context given by client\n", __FILE_NAME__, line);
}

// A child that was never released: it ends here and now, and is reaped here.
void killAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void dropRecord(int slot) {
    JobContext* record = ZYRJobBag[slot];
    ZYRJobBag[slot] = nullptr;
    ZYRJobHandle.free(slot);
    delete record;
}
} // namespace

bool zyrIsPlainProgramName(const char* name) {
    if (name == nullptr || *name == '\0')
        return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    return std::strchr(name, '/') == nullptr;
}

void sigchld_handler(int) {
    const int savedErrno = errno;
    for (int slot = 0; slot < cvSlots; ++slot) {
        JobContext* record = ZYRJobBag[slot];
        if (record == nullptr || record->pid <= 0)
            continue;
        int status = 0;
        if (waitpid(record->pid, &status, WNOHANG) != record->pid)
            continue;
        noteEvent(record->pid, status, true);
        record->pid = 0;
        if (WIFSIGNALED(status)) {
            record->state = ZYR_JB_ABORTED;
        } else if (WEXITSTATUS(status) == 127) {
            record->state = ZYR_JB_NOT_STARTED;
        } else {
            record->exitCode = WEXITSTATUS(status);
            record->state = ZYR_JB_EXITED;
        }
    }
    for (int i = 0; i < cvOrphanSlots; ++i) {
        const pid_t pid = gvOrphans[i];
        if (pid <= 0)
            continue;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != pid)
            continue;
        noteEvent(pid, status, false);
        gvOrphans[i] = 0;
    }
    errno = savedErrno;
}

void zyrFlushJobTrace() {
    ExitEvent events[cvEvents];
    int count = 0;
    {
        ChildExitsBlocked blocked;
        count = gvEventCount;
        for (int i = 0; i < count; ++i)
            events[i] = gvEvents[i];
        gvEventCount = 0;
    }
    for (int i = 0; i < count; ++i) {
        const ExitEvent& event = events[i];
        if (WIFSIGNALED(event.status))
            ZYR_TRACE(">>>> Job with pid=%d was terminated by signal=%d, at %s",
                      static_cast<int>(event.pid), WTERMSIG(event.status), dateText().c_str());
        else
            ZYR_TRACE(">>>> Job with pid=%d exited, status=%d, at %s", static_cast<int>(event.pid),
                      WEXITSTATUS(event.status), dateText().c_str());
        if (!event.found)
            ZYR_TRACE("  %s:[%d]: cannot find JobContext for pid=%d in ZYRJobBag\n", ZYR_JOB_WHERE,
                      static_cast<int>(event.pid));
    }
}

void init_rjob() {
    struct sigaction action {};
    action.sa_handler = sigchld_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NOCLDSTOP | SA_RESTART;
    sigaction(SIGCHLD, &action, nullptr);
    std::fprintf(stderr, "sigchld_handler registered.\n");
}

int zyr_startjob(const char* program, const char* parameters, const ZYRJobUser* user,
                 long processCount, int* handle) {
    zyrFlushJobTrace();
    if (!zyrIsPlainProgramName(program)) {
        ZYR_TRACE("  %s:[%d]: the program %s is not a name of the installation directory\n",
                  ZYR_JOB_WHERE, zyrTraceText(program).c_str());
        return ZYR_JB_NOT_PLAIN;
    }
    const char* bin = std::getenv("ZYR_BIN_DIR");
    if (bin == nullptr || *bin == '\0') {
        ZYR_TRACE("%s:[%d]: environment variable $%s is not set\n", ZYR_JOB_WHERE, "ZYR_BIN_DIR");
        return ZYR_JB_NO_BIN_DIR;
    }
    ZYR_TRACE("%s=%s\n", "ZYR_BIN_DIR", zyrTraceText(bin).c_str());
    const std::string path = std::string(bin) + "/" + program;

    // From before the fork until the record holds the pid, a child that
    // ends at once stays unreaped for the handler to find.
    ChildExitsBlocked blocked;
    short rc = 0;
    ZYRProcess process(rc, path, parameters != nullptr ? parameters : "", user, processCount, 1);
    if (rc != 0)
        return ZYR_JB_NO_PROCESS;
    static JobContext placeholder;
    const int slot = ZYRJobHandle.alloc(&placeholder);
    if (slot < 0) {
        ZYR_TRACE("cannot allocate job handle (limit %d exceeded ?)\n", cvSlots);
        killAndReap(process.getPid());
        return 5;
    }
    JobContext* record = new (std::nothrow) JobContext;
    if (record == nullptr) {
        ZYR_TRACE("%s:[%d]: cannot construct JobContext\n", ZYR_JOB_WHERE);
        ZYRJobHandle.free(slot);
        killAndReap(process.getPid());
        return 4;
    }
    record->owner = user != nullptr ? user->uid : getuid();
    record->connection = user != nullptr ? user->connection : 0;
    record->pid = process.getPid();
    record->state = ZYR_JB_RUNNING;
    ZYRJobHandle.alloc(record, slot);
    ZYRJobBag[slot] = record;
    *handle = ZYRJobHandle.wireHandle(slot);
#ifdef ZYR_SERVER_TRACE
    std::printf("process pid=%d, handle=%d started\n", static_cast<int>(process.getPid()), *handle);
    std::fflush(stdout);
#endif
    kill(process.getPid(), SIGUSR2);
    traceRecord(*record);
    return 0;
}

int zyr_refusedjob(unsigned long long connection, int* handle) {
    ChildExitsBlocked blocked;
    static JobContext placeholder;
    const int slot = ZYRJobHandle.alloc(&placeholder);
    if (slot < 0) {
        ZYR_TRACE("cannot allocate job handle (limit %d exceeded ?)\n", cvSlots);
        return 5;
    }
    JobContext* record = new (std::nothrow) JobContext;
    if (record == nullptr) {
        ZYRJobHandle.free(slot);
        return 4;
    }
    record->state = ZYR_JB_NOT_STARTED;
    record->refused = true;
    record->connection = connection;
    ZYRJobHandle.alloc(record, slot);
    ZYRJobBag[slot] = record;
    *handle = ZYRJobHandle.wireHandle(slot);
    return 0;
}

int zyr_getjobstate(int handle, int* state, int* exitCode, const ZYRJobCaller* caller) {
    zyrFlushJobTrace();
    int slot = -1;
    const JobContext* record = find(handle, caller, slot);
    if (record == nullptr) {
        traceInvalid(__LINE__);
        return 3;
    }
    *state = record->state;
    *exitCode = record->exitCode;
    traceRecord(*record);
    return 0;
}

int zyr_abortjob(int handle, const ZYRJobCaller* caller) {
    ZYR_TRACE("abortjob got handle=%d from client...\n", handle);
    ChildExitsBlocked blocked;
    int slot = -1;
    const JobContext* record = find(handle, caller, slot);
    if (record == nullptr) {
        traceInvalid(__LINE__);
        return 3;
    }
    // With SIGCHLD blocked the process cannot be reaped, so its pid cannot
    // pass to another process meanwhile.
    const pid_t pid = record->pid;
    if (record->state == ZYR_JB_RUNNING && pid > 0) {
        ZYR_TRACE("  sending SIGHUP to pid=%d\n", static_cast<int>(pid));
        kill(pid, SIGHUP);
    }
    return 0;
}

int zyr_cleanupjob(int handle, const ZYRJobCaller* caller) {
    ChildExitsBlocked blocked;
    int slot = -1;
    const JobContext* record = find(handle, caller, slot);
    if (record == nullptr) {
        traceInvalid(__LINE__);
        return 3;
    }
    if (record->pid > 0) {
        bool kept = false;
        for (int i = 0; i < cvOrphanSlots && !kept; ++i) {
            if (gvOrphans[i] == 0) {
                gvOrphans[i] = record->pid;
                kept = true;
            }
        }
        if (!kept)
            ZYR_TRACE("  %s:[%d]: no room to follow pid=%d\n", ZYR_JOB_WHERE,
                      static_cast<int>(record->pid));
    }
    dropRecord(slot);
    return 0;
}

void zyr_dropconnectionjobs(unsigned long long connection) {
    ChildExitsBlocked blocked;
    for (int slot = 0; slot < cvSlots; ++slot) {
        const JobContext* record = ZYRJobBag[slot];
        if (record != nullptr && record->refused && record->connection == connection)
            dropRecord(slot);
    }
}

int zyr_getjobpid(int handle, long* pid) {
    int slot = -1;
    const JobContext* record = find(handle, nullptr, slot);
    if (record == nullptr)
        return 3;
    *pid = record->pid;
    return 0;
}

int zyr_runningjobs() {
    ChildExitsBlocked blocked;
    int running = 0;
    for (int slot = 0; slot < cvSlots; ++slot) {
        const JobContext* record = ZYRJobBag[slot];
        running += record != nullptr && record->state == ZYR_JB_RUNNING ? 1 : 0;
    }
    return running;
}

int zyr_runningjobsof(unsigned long long connection) {
    ChildExitsBlocked blocked;
    int running = 0;
    for (int slot = 0; slot < cvSlots; ++slot) {
        const JobContext* record = ZYRJobBag[slot];
        running += record != nullptr && !record->refused && record->connection == connection &&
                           record->state == ZYR_JB_RUNNING
                       ? 1
                       : 0;
    }
    return running;
}
