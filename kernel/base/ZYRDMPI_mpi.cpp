// The task environment and its network over MPI: the one file of the system
// that talks to the MPI library. It starts and ends MPI, fetches the task's
// values and carries every exchange. Compiled into libzyrkernp only;
// libzyrkern has the one-task body (ZYRDMPI_serial.cpp) with the same
// operations.
//
// Groups map to communicators (the world is MPI_COMM_WORLD). Collectives
// skip the library on a group of one task and for empty arrays, which every
// task of the group sees alike. Counts beyond what an int carries go in
// pieces.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRUFile.h"

#include <mpi.h>

#include "kernel/base/ZYRDaemonEnd.h"
#include "kernel/base/ZYRMsg.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sched.h>
#include <signal.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

static_assert(sizeof(MPI_Request) <= sizeof(ZYRTaskRequest::handle),
              "a request handle must fit the network's storage");

namespace {
constexpr int kProcessorNameBufSize =
    MPI_MAX_PROCESSOR_NAME + 1 > 257 ? MPI_MAX_PROCESSOR_NAME + 1 : 257;
}
char ZYRDMPI__cvProcessorNameBuf[kProcessorNameBufSize] = {};

namespace {

MPI_Comm comm(const ZYRTaskGroup& group) {
    (void)group;
    return MPI_COMM_WORLD;
}

int groupSize(const ZYRTaskGroup& group) {
    return group.size();
}

MPI_Request& handle(ZYRTaskRequest& request) {
    return *reinterpret_cast<MPI_Request*>(request.handle);
}

MPI_Op mpiOp(ZYRReduceOp op) {
    switch (op) {
    case ZYRReduceOp::Max:
        return MPI_MAX;
    case ZYRReduceOp::Min:
        return MPI_MIN;
    case ZYRReduceOp::Sum:
        break;
    }
    return MPI_SUM;
}

void fillStatus(const MPI_Status& st, ZYRTaskStatus* status) {
    if (status == nullptr) {
        return;
    }
    status->source = st.MPI_SOURCE;
    status->tag = st.MPI_TAG;
    int count = 0;
    MPI_Get_count(&st, MPI_BYTE, &count);
    status->bytes = count;
    int cancelled = 0;
    MPI_Test_cancelled(&st, &cancelled);
    status->cancelled = cancelled != 0;
}

int source(int from) {
    return from == ZYRDMPI::cvAnySource ? MPI_ANY_SOURCE : from;
}

// Elements of one reduction call, so that an int count carries them.
constexpr long kPiece = 1L << 28;

template <class T>
int reduceTyped(const T* in, T* out, long n, MPI_Datatype type, MPI_Op op,
                const ZYRTaskGroup& group) {
    if (n < 1) {
        return 0;
    }
    if (groupSize(group) == 1) {
        if (in != out) {
            std::memmove(out, in, static_cast<size_t>(n) * sizeof(T));
        }
        return 0;
    }
    for (long off = 0; off < n; off += kPiece) {
        int k = static_cast<int>(std::min(kPiece, n - off));
        const void* send = in == out ? MPI_IN_PLACE : static_cast<const void*>(in + off);
        int rc = MPI_Allreduce(send, out + off, k, type, op, comm(group));
        if (rc != MPI_SUCCESS) {
            return rc;
        }
    }
    return 0;
}

// The combining function of the reduction under way; the tasks are single
// threaded and a reduction runs to its end before the next one starts.
ZYRRecordCombine cvCombine = nullptr;
ZYRTaskRecord cvRecord;

void combineRecords(void* in, void* inout, int* count, MPI_Datatype*) {
    cvCombine(in, inout, count, &cvRecord);
}

// Opens the connection between every two tasks right after the start. Over
// TCP the transport connects a pair lazily, on its first message; a pair
// that first meets while the tasks end (one closing its side, the other
// already waiting in the launcher) never completes, and the closing task
// hangs in finalize. One byte each way between all pairs, all of it
// received, leaves no connection to set up at the end.
void connectAllTasks() {
    int size = 0;
    int rank = 0;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    if (size < 2) {
        return;
    }
    // Below the highest tag that every MPI offers (the task watch may have
    // that one); no message of the programs is sent before this exchange.
    constexpr int cvConnectTag = 32766;
    std::vector<char> in(static_cast<size_t>(size), 0);
    char out = 1;
    std::vector<MPI_Request> requests;
    requests.reserve(2 * static_cast<size_t>(size));
    for (int k = 0; k < size; ++k) {
        if (k != rank) {
            requests.emplace_back();
            MPI_Irecv(&in[static_cast<size_t>(k)], 1, MPI_BYTE, k, cvConnectTag, MPI_COMM_WORLD,
                      &requests.back());
        }
    }
    for (int k = 0; k < size; ++k) {
        if (k != rank) {
            requests.emplace_back();
            MPI_Isend(&out, 1, MPI_BYTE, k, cvConnectTag, MPI_COMM_WORLD, &requests.back());
        }
    }
    MPI_Waitall(static_cast<int>(requests.size()), requests.data(), MPI_STATUSES_IGNORE);
}

// Waits for the request by testing it: MPI's own wait only spins, this one
// gives the processor up between its tests (sched_yield), so that a task
// that waits long for the others leaves it to a task with work on a busy
// machine. Only the request's completion ends the wait; nothing is timed.
int waitYielding(MPI_Request& request, MPI_Status* st) {
    for (;;) {
        int done = 0;
        int rc = MPI_Test(&request, &done, st);
        if (rc != MPI_SUCCESS || done) {
            return rc;
        }
        sched_yield();
    }
}

// --- The task watch ----------------------------------------------------------
// A task that waits for a peer it can no longer reach (the link between
// their hosts cut, the transport's port blocked) would wait for ever: the
// transport notices nothing while no data is in flight. So every task of a
// run of several sends a beat to every other task each second, from a
// thread of its own, whatever its main work
// does, and ends the whole run with message 2226 when a peer has not been
// heard for twice the host timeout and some seconds (ZYR_MPI_HOST_TIMEOUT,
// the setting that the launcher tmrun reads, default 180 s), counted from
// the start, so that tasks that never meet are ended too. Twice: TCP doubles
// its wait before each resend, so that a peer whose link was down for less
// than the timeout may be heard again only after nearly twice as long; such
// a peer never ends the run. At the end every task sends a last
// beat that says so and takes every peer's beats up to its last one, so that
// no message is left unreceived when MPI ends.
constexpr char cvBeat = 'b';
constexpr char cvLastBeat = 'e';
constexpr int cvWatchMessage = 2226;
constexpr int cvWatchExitCode = 2;
constexpr int cvDefaultHostTimeout = 180;
// TCP's first resend wait and the beats' spacing.
constexpr int cvResendSlackSeconds = 5;

// The highest tag of the world (at least 32767, the standard's bound).
int tagUpperBound() {
    void* attr = nullptr;
    int flag = 0;
    MPI_Comm_get_attr(MPI_COMM_WORLD, MPI_TAG_UB, &attr, &flag);
    return flag && attr != nullptr ? *static_cast<int*>(attr) : 32767;
}

// Tests every send; true once none is under way.
bool sendsDone(std::vector<MPI_Request>& sends) {
    bool all = true;
    for (MPI_Request& request : sends) {
        int done = 1;
        if (request != MPI_REQUEST_NULL) {
            MPI_Test(&request, &done, MPI_STATUS_IGNORE);
        }
        all = all && done;
    }
    return all;
}

int hostTimeoutSetting() {
    const char* text = std::getenv("ZYR_MPI_HOST_TIMEOUT");
    if (text == nullptr || *text == '\0') {
        return cvDefaultHostTimeout;
    }
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value <= 0 || value > 7 * 24 * 3600L) {
        return cvDefaultHostTimeout;
    }
    return static_cast<int>(value);
}

class TaskWatch {
public:
    // Starts the watch of this task. Nothing is exchanged to start it, so
    // that a task whose peers cannot be reached from the start is watched
    // too; the beats go on the world with the highest tag, which the
    // network keeps from its users (maxTag).
    void start() {
        MPI_Comm_size(MPI_COMM_WORLD, &ivSize);
        MPI_Comm_rank(MPI_COMM_WORLD, &ivRank);
        if (ivSize < 2 || ivThread.joinable()) {
            return;
        }
        ivHostTimeout = std::chrono::seconds(hostTimeoutSetting());
        ivTimeout = 2 * ivHostTimeout + std::chrono::seconds(cvResendSlackSeconds);
        ivTag = tagUpperBound();
        int length = 0;
        MPI_Get_processor_name(ivHost, &length);
        ivStopping = false;
        ivThread = std::thread([this] { run(); });
    }

    // Sends the last beats, takes the peers' and ends the thread
    // (collective: every task's thread waits for every other's last beat).
    void stop() {
        if (!ivThread.joinable()) {
            return;
        }
        {
            std::lock_guard<std::mutex> hold(ivMutex);
            ivStopping = true;
        }
        ivWake.notify_one();
        ivThread.join();
    }

private:
    [[noreturn]] void silent(int peer) {
        char line[MPI_MAX_PROCESSOR_NAME + 256];
        const int length = std::snprintf(
            line, sizeof line,
            "%d Task %d on host %s has heard nothing from task %d for %lld seconds: the tasks "
            "cannot reach each other, and the job is ended.\n",
            cvWatchMessage, ivRank, ivHost, peer, static_cast<long long>(ivTimeout.count()));
        if (length > 0) {
            ssize_t ignored =
                write(STDERR_FILENO, line, std::min(static_cast<size_t>(length), sizeof line - 1));
            (void)ignored;
        }
        // The run's end through the launcher may need the very link that is
        // gone, so the task ends itself; the launcher then ends the others.
        ZYRUFile::removeRegisteredFiles(0);
        endHostDaemon();
        _exit(cvWatchExitCode);
    }

    // A launcher daemon of a host that is cut off, with something still to
    // send to the launch host, waits for TCP to give up for many minutes.
    // So when the task's parent is such a daemon, a small process of its own
    // tells it to end (it ends this host's other tasks and removes its
    // session directory) if it still runs after the host timeout: a daemon
    // that reaches the launch host has passed on this task's message and
    // ended with the job by then. That process is the program tmend, so
    // that it holds none of the task's memory, and it ends with the daemon.
    // The launcher itself (the parent on the launch host) is left alone.
    // Only calls that are safe after fork in a threaded process run in the
    // child.
    void endHostDaemon() const {
        const pid_t parent = getppid();
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", static_cast<long>(parent));
        char line[512] = {};
        char start[32] = {};
        if (parent <= 1 || !readStat(path, line, sizeof line) ||
            std::strncmp(std::strchr(line, ' ') ? std::strchr(line, ' ') : "", " (orted)", 8) !=
                0 ||
            !zyr_daemon_end::startTime(parent, start, sizeof start)) {
            return;
        }
        // tmend where ZYR_BIN_DIR names, else beside the running program.
        std::vector<std::string> programs;
        if (const char* bin = std::getenv("ZYR_BIN_DIR"); bin != nullptr && *bin != '\0') {
            programs.push_back(std::string(bin) + "/tmend");
        }
        char exe[4096];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0) {
            exe[n] = '\0';
            const char* slash = std::strrchr(exe, '/');
            if (slash != nullptr) {
                programs.push_back(std::string(exe, static_cast<size_t>(slash - exe)) + "/tmend");
            }
        }
        std::string pid = std::to_string(parent);
        std::string seconds = std::to_string(ivHostTimeout.count());
        char* env[] = {nullptr};
        const pid_t child = fork();
        if (child != 0) {
            return;
        }
        // Nothing of the task is held open: the daemon sees the task's end
        // only once its output streams are closed.
        close_range(0, ~0U, 0);
        setsid();
        for (std::string& program : programs) {
            char* args[] = {program.data(), pid.data(), start, seconds.data(), nullptr};
            execve(program.data(), args, env);
        }
        // No tmend to run: the same wait here.
        zyr_daemon_end::endAfter(parent, start, static_cast<long>(ivHostTimeout.count()));
        _exit(0);
    }

    static bool readStat(const char* path, char* text, size_t size) {
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        const ssize_t got = read(fd, text, size - 1);
        close(fd);
        if (got <= 0) {
            return false;
        }
        text[got] = '\0';
        return true;
    }

    void run() {
        using Clock = std::chrono::steady_clock;
        const size_t peers = static_cast<size_t>(ivSize);
        std::vector<Clock::time_point> heard(peers, Clock::now());
        std::vector<bool> ended(peers, false);
        std::vector<MPI_Request> sends(peers, MPI_REQUEST_NULL);
        ended[static_cast<size_t>(ivRank)] = true;
        size_t open = peers - 1;
        char in = 0;
        MPI_Request receive = MPI_REQUEST_NULL;
        MPI_Irecv(&in, 1, MPI_CHAR, MPI_ANY_SOURCE, ivTag, MPI_COMM_WORLD, &receive);
        bool last = false;
        bool lastSent = false;
        Clock::time_point nextBeat = Clock::now();
        for (;;) {
            const Clock::time_point now = Clock::now();
            // Once every peer's last beat is in, no receive is posted.
            while (receive != MPI_REQUEST_NULL) {
                int done = 0;
                MPI_Status st{};
                MPI_Test(&receive, &done, &st);
                if (!done) {
                    break;
                }
                const size_t from = static_cast<size_t>(st.MPI_SOURCE);
                heard[from] = Clock::now();
                if (in == cvLastBeat && !ended[from]) {
                    ended[from] = true;
                    --open;
                }
                if (open == 0) {
                    receive = MPI_REQUEST_NULL;
                    break;
                }
                MPI_Irecv(&in, 1, MPI_CHAR, MPI_ANY_SOURCE, ivTag, MPI_COMM_WORLD, &receive);
            }
            if (!lastSent && (now >= nextBeat || last)) {
                if (!last) {
                    // A beat whose predecessor is still under way is left
                    // out: silence is what the peer is to notice then.
                    for (size_t k = 0; k < peers; ++k) {
                        int done = 1;
                        if (sends[k] != MPI_REQUEST_NULL) {
                            MPI_Test(&sends[k], &done, MPI_STATUS_IGNORE);
                        }
                        if (done && static_cast<int>(k) != ivRank) {
                            MPI_Isend(&cvBeat, 1, MPI_CHAR, static_cast<int>(k), ivTag,
                                      MPI_COMM_WORLD, &sends[k]);
                        }
                    }
                } else if (sendsDone(sends)) {
                    for (size_t k = 0; k < peers; ++k) {
                        if (static_cast<int>(k) != ivRank) {
                            MPI_Isend(&cvLastBeat, 1, MPI_CHAR, static_cast<int>(k), ivTag,
                                      MPI_COMM_WORLD, &sends[k]);
                        }
                    }
                    lastSent = true;
                }
                nextBeat = now + std::chrono::seconds(1);
            }
            if (lastSent && open == 0 && sendsDone(sends)) {
                return;
            }
            for (size_t k = 0; k < peers; ++k) {
                if (!ended[k] && now - heard[k] > ivTimeout) {
                    silent(static_cast<int>(k));
                }
            }
            std::unique_lock<std::mutex> hold(ivMutex);
            ivWake.wait_for(hold, std::chrono::milliseconds(last ? 1 : 100),
                            [this, last] { return ivStopping && !last; });
            last = ivStopping;
        }
    }

    int ivSize = 1;
    int ivRank = 0;
    int ivTag = 32767;
    std::chrono::seconds ivTimeout{cvDefaultHostTimeout};
    std::chrono::seconds ivHostTimeout{cvDefaultHostTimeout};
    char ivHost[MPI_MAX_PROCESSOR_NAME + 1] = {};
    std::thread ivThread;
    std::mutex ivMutex;
    std::condition_variable ivWake;
    bool ivStopping = false;
};

TaskWatch cvWatch;

// A failed call of the network ends the job. The MPI library's own handler
// does so through its help-file reader, which two threads must not enter at
// once: a link that broke under the main work and the task watch together
// crashed the task (SIGSEGV) in place of ending the job. So the world gets a
// handler of its own: the first thread to fail reports it (message 2234) and
// aborts the job with the error's class as its code (never 0); a thread that
// fails after it waits for the end.
constexpr int cvFailedCallMessage = 2234;
std::atomic<bool> cvCallFailed{false};
int cvFailedRank = -1;
char cvFailedHost[MPI_MAX_PROCESSOR_NAME + 1] = {};

void failedCall(MPI_Comm*, int* code, ...) {
    if (cvCallFailed.exchange(true)) {
        for (;;) {
            pause();
        }
    }
    int errorClass = *code;
    MPI_Error_class(*code, &errorClass);
    char text[MPI_MAX_ERROR_STRING + 1] = {};
    int textLength = 0;
    MPI_Error_string(*code, text, &textLength);
    char line[MPI_MAX_ERROR_STRING + MPI_MAX_PROCESSOR_NAME + 128];
    const int length =
        std::snprintf(line, sizeof line,
                      "%d Task %d on host %s: a call of the task network failed (%s); the job is "
                      "ended.\n",
                      cvFailedCallMessage, cvFailedRank, cvFailedHost, text);
    if (length > 0) {
        ssize_t ignored =
            write(STDERR_FILENO, line, std::min(static_cast<size_t>(length), sizeof line - 1));
        (void)ignored;
    }
    ZYRDMPI::abortTasks(errorClass);
}

// Starts MPI with the thread support the watch needs; without it the run
// goes on unwatched.
bool startTransport(int* argc, char*** argv) {
    int provided = MPI_THREAD_SINGLE;
    if (MPI_Init_thread(argc, argv, MPI_THREAD_MULTIPLE, &provided) != MPI_SUCCESS) {
        return false;
    }
    MPI_Comm_rank(MPI_COMM_WORLD, &cvFailedRank);
    int hostLength = 0;
    MPI_Get_processor_name(cvFailedHost, &hostLength);
    MPI_Errhandler handler = MPI_ERRHANDLER_NULL;
    if (MPI_Comm_create_errhandler(&failedCall, &handler) == MPI_SUCCESS) {
        MPI_Comm_set_errhandler(MPI_COMM_WORLD, handler);
        MPI_Errhandler_free(&handler);
    }
    if (provided == MPI_THREAD_MULTIPLE) {
        cvWatch.start();
    }
    connectAllTasks();
    return true;
}
} // namespace

// ---------------------------------------------------------------------------
// Set-up and end of the task environment

int ZYRDMPI::initClassVars() {
    int initialized = 0;
    int finalized = 0;
    MPI_Initialized(&initialized);
    MPI_Finalized(&finalized);
    if (finalized) {
        // Too late to ask MPI: keep what is known.
        cvIsInitialized = 1;
        return 0;
    }
    if (!initialized) {
        // Lazy set-up without initialize: MPI-2 accepts no arguments.
        startTransport(nullptr, nullptr);
    }
    MPI_Comm_size(MPI_COMM_WORLD, &cvNbTasks);
    MPI_Comm_rank(MPI_COMM_WORLD, &cvTaskId);
    int len = 0;
    char name[kProcessorNameBufSize] = {};
    MPI_Get_processor_name(name, &len);
    if (len < 0) {
        len = 0;
    }
    if (len > kProcessorNameBufSize - 1) {
        len = kProcessorNameBufSize - 1;
    }
    std::memcpy(ZYRDMPI__cvProcessorNameBuf, name, static_cast<size_t>(len));
    ZYRDMPI__cvProcessorNameBuf[len] = '\0';
    cvProcessorNameLen = len;
    cvProcessorName = ZYRDMPI__cvProcessorNameBuf;
    cvIsInitialized = 1;
    return 0;
}

int ZYRDMPI::initialize(int* argc, char*** argv) {
    int initialized = 0;
    int finalized = 0;
    MPI_Initialized(&initialized);
    MPI_Finalized(&finalized);
    // An environment that has ended cannot start again.
    if (finalized || (!initialized && !startTransport(argc, argv))) {
        return -1;
    }
    return initClassVars();
}

int ZYRDMPI::finalize() {
    if (isRunning()) {
        // No task starts closing its connections while another may still
        // send to it; the watch's last beats are taken before MPI ends.
        MPI_Barrier(MPI_COMM_WORLD);
        cvWatch.stop();
        return MPI_Finalize();
    }
    return 0;
}

void ZYRDMPI::abortTasks(int code) {
    // The launcher reports the abort's code as the job's exit status, of
    // which the system keeps the low 8 bits: a code that would read as 0
    // there becomes 2.
    if ((code & 0xff) == 0) {
        code = 2;
    }
    // The abort ends this task without its exit hooks: its registered
    // temporaries go first, as at a normal end (a result's temporary, work
    // lists), so that an earlier result is all the job leaves.
    ZYRUFile::removeRegisteredFiles(0);
    if (isRunning()) {
        MPI_Abort(MPI_COMM_WORLD, code);
    }
    std::exit(code);
}

namespace {

// Running out of memory on one task stops every task: the message service
// ends the run through this hook, registered when libzyrkernp is loaded.
[[noreturn]] void abortHook(int exitCode) {
    ZYRDMPI::abortTasks(exitCode);
}

struct AbortHookRegistration {
    AbortHookRegistration() { ZYRMsg::setAbortHook(&abortHook); }
};
AbortHookRegistration abortHookRegistration;

} // namespace

// ---------------------------------------------------------------------------
// The network

bool ZYRDMPI::isParallelBuild() {
    return true;
}

bool ZYRDMPI::isRunning() {
    int initialized = 0;
    int finalized = 0;
    MPI_Initialized(&initialized);
    MPI_Finalized(&finalized);
    return initialized && !finalized;
}

int ZYRDMPI::maxTag() {
    // The highest of all is the task watch's.
    return (isRunning() ? tagUpperBound() : 32767) - 1;
}

int ZYRDMPI::countErrorCode() {
    return MPI_ERR_COUNT;
}

int ZYRDMPI::allreduce(const int32_t* in, int32_t* out, long n, ZYRReduceOp op,
                       const ZYRTaskGroup& group) {
    return reduceTyped(in, out, n, MPI_INT32_T, mpiOp(op), group);
}

int ZYRDMPI::allreduce(const int64_t* in, int64_t* out, long n, ZYRReduceOp op,
                       const ZYRTaskGroup& group) {
    return reduceTyped(in, out, n, MPI_INT64_T, mpiOp(op), group);
}

int ZYRDMPI::allreduce(const double* in, double* out, long n, ZYRReduceOp op,
                       const ZYRTaskGroup& group) {
    return reduceTyped(in, out, n, MPI_DOUBLE, mpiOp(op), group);
}

template <class T>
int scatterTyped(const T* in, T* out, const int* counts, MPI_Datatype type, MPI_Op op,
                 const ZYRTaskGroup& group) {
    int size = groupSize(group);
    long total = 0;
    for (int k = 0; k < size; ++k) {
        if (counts[k] < 0) {
            return MPI_ERR_COUNT;
        }
        total += counts[k];
    }
    if (total == 0) {
        return 0;
    }
    if (size == 1) {
        if (in != out) {
            std::memmove(out, in, static_cast<size_t>(counts[0]) * sizeof(T));
        }
        return 0;
    }
    return MPI_Reduce_scatter(in, out, counts, type, op, comm(group));
}

int ZYRDMPI::reduceScatter(const int32_t* in, int32_t* out, const int* counts, ZYRReduceOp op,
                           const ZYRTaskGroup& group) {
    return scatterTyped(in, out, counts, MPI_INT32_T, mpiOp(op), group);
}

int ZYRDMPI::reduceScatter(const double* in, double* out, const int* counts, ZYRReduceOp op,
                           const ZYRTaskGroup& group) {
    return scatterTyped(in, out, counts, MPI_DOUBLE, mpiOp(op), group);
}

int ZYRDMPI::allreduceBitOr(const uint8_t* in, uint8_t* out, long n, const ZYRTaskGroup& group) {
    return reduceTyped(in, out, n, MPI_BYTE, MPI_BOR, group);
}

int ZYRDMPI::allreduceRecord(const void* in, void* out, int size, int count,
                             ZYRRecordCombine combine, bool commutative,
                             const ZYRTaskGroup& group) {
    if (count < 1 || size < 1) {
        return 0;
    }
    if (groupSize(group) == 1) {
        if (in != out) {
            std::memmove(out, in, static_cast<size_t>(size) * static_cast<size_t>(count));
        }
        return 0;
    }
    MPI_Datatype type = MPI_DATATYPE_NULL;
    int rc = MPI_Type_contiguous(size, MPI_BYTE, &type);
    if (rc != MPI_SUCCESS) {
        return rc;
    }
    MPI_Type_commit(&type);
    MPI_Op mop = MPI_OP_NULL;
    rc = MPI_Op_create(&combineRecords, commutative ? 1 : 0, &mop);
    if (rc == MPI_SUCCESS) {
        cvCombine = combine;
        cvRecord.size = size;
        rc = MPI_Allreduce(in == out ? MPI_IN_PLACE : in, out, count, type, mop, comm(group));
        cvCombine = nullptr;
        MPI_Op_free(&mop);
    }
    MPI_Type_free(&type);
    return rc;
}

int ZYRDMPI::allgather(const void* mine, int bytes, void* all, const ZYRTaskGroup& group) {
    if (bytes < 1) {
        return 0;
    }
    if (groupSize(group) == 1) {
        if (mine != all) {
            std::memmove(all, mine, static_cast<size_t>(bytes));
        }
        return 0;
    }
    return MPI_Allgather(mine, bytes, MPI_BYTE, all, bytes, MPI_BYTE, comm(group));
}

int ZYRDMPI::allgatherv(const void* mine, int bytes, void* all, const int* counts,
                        const int* displs, const ZYRTaskGroup& group) {
    if (groupSize(group) == 1) {
        if (bytes > 0 && static_cast<char*>(all) + displs[0] != mine) {
            std::memmove(static_cast<char*>(all) + displs[0], mine, static_cast<size_t>(bytes));
        }
        return 0;
    }
    return MPI_Allgatherv(mine, bytes, MPI_BYTE, all, counts, displs, MPI_BYTE, comm(group));
}

int ZYRDMPI::gather(const void* mine, int bytes, void* all, int root, const ZYRTaskGroup& group) {
    if (bytes < 1) {
        return 0;
    }
    if (groupSize(group) == 1) {
        if (all != nullptr && mine != all) {
            std::memmove(all, mine, static_cast<size_t>(bytes));
        }
        return 0;
    }
    return MPI_Gather(mine, bytes, MPI_BYTE, all, bytes, MPI_BYTE, root, comm(group));
}

int ZYRDMPI::gatherv(const void* mine, int bytes, void* all, const int* counts, const int* displs,
                     int root, const ZYRTaskGroup& group) {
    if (groupSize(group) == 1) {
        if (bytes > 0 && all != nullptr && static_cast<char*>(all) + displs[0] != mine) {
            std::memmove(static_cast<char*>(all) + displs[0], mine, static_cast<size_t>(bytes));
        }
        return 0;
    }
    return MPI_Gatherv(mine, bytes, MPI_BYTE, all, counts, displs, MPI_BYTE, root, comm(group));
}

int ZYRDMPI::broadcast(void* data, long bytes, int root, const ZYRTaskGroup& group) {
    if (bytes < 1 || groupSize(group) == 1) {
        return 0;
    }
    // In pieces that an int count can carry.
    const long piece = 1L << 30;
    for (long done = 0; done < bytes; done += piece) {
        int n = static_cast<int>(std::min(piece, bytes - done));
        int rc = MPI_Bcast(static_cast<char*>(data) + done, n, MPI_BYTE, root, comm(group));
        if (rc != MPI_SUCCESS) {
            return rc;
        }
    }
    return 0;
}

int ZYRDMPI::ibroadcast(void* data, int bytes, int root, ZYRTaskRequest& request,
                        const ZYRTaskGroup& group) {
    request.active = false;
    if (bytes < 1 || groupSize(group) == 1) {
        return 0;
    }
    int rc = MPI_Ibcast(data, bytes, MPI_BYTE, root, comm(group), &handle(request));
    request.active = rc == MPI_SUCCESS;
    return rc;
}

int ZYRDMPI::barrier(const ZYRTaskGroup& group) {
    if (groupSize(group) == 1) {
        return 0;
    }
    return MPI_Barrier(comm(group));
}

int ZYRDMPI::quietBarrier(const ZYRTaskGroup& group) {
    if (groupSize(group) == 1) {
        return 0;
    }
    MPI_Request request = MPI_REQUEST_NULL;
    int rc = MPI_Ibarrier(comm(group), &request);
    return rc != MPI_SUCCESS ? rc : waitYielding(request, MPI_STATUS_IGNORE);
}

int ZYRDMPI::send(const void* data, int bytes, int dest, int tag, const ZYRTaskGroup& group) {
    return MPI_Send(data, bytes, MPI_BYTE, dest, tag, comm(group));
}

int ZYRDMPI::recv(void* data, int capacity, int from, int tag, ZYRTaskStatus* status,
                  const ZYRTaskGroup& group) {
    MPI_Status st{};
    int rc = MPI_Recv(data, capacity, MPI_BYTE, source(from), tag, comm(group), &st);
    if (rc == MPI_SUCCESS) {
        fillStatus(st, status);
    }
    return rc;
}

int ZYRDMPI::isend(const void* data, int bytes, int dest, int tag, ZYRTaskRequest& request,
                   const ZYRTaskGroup& group) {
    int rc = MPI_Isend(data, bytes, MPI_BYTE, dest, tag, comm(group), &handle(request));
    request.active = rc == MPI_SUCCESS;
    return rc;
}

int ZYRDMPI::irecv(void* data, int capacity, int from, int tag, ZYRTaskRequest& request,
                   const ZYRTaskGroup& group) {
    int rc = MPI_Irecv(data, capacity, MPI_BYTE, source(from), tag, comm(group), &handle(request));
    request.active = rc == MPI_SUCCESS;
    return rc;
}

int ZYRDMPI::test(ZYRTaskRequest& request, bool& done, ZYRTaskStatus* status) {
    done = true;
    if (!request.active) {
        return 0;
    }
    int flag = 0;
    MPI_Status st{};
    int rc = MPI_Test(&handle(request), &flag, &st);
    if (rc != MPI_SUCCESS) {
        return rc;
    }
    done = flag != 0;
    if (done) {
        request.active = false;
        fillStatus(st, status);
    }
    return 0;
}

int ZYRDMPI::wait(ZYRTaskRequest& request, ZYRTaskStatus* status) {
    if (!request.active) {
        return 0;
    }
    MPI_Status st{};
    int rc = MPI_Wait(&handle(request), &st);
    request.active = false;
    if (rc == MPI_SUCCESS) {
        fillStatus(st, status);
    }
    return rc;
}

int ZYRDMPI::waitQuietly(ZYRTaskRequest& request, ZYRTaskStatus* status) {
    if (!request.active) {
        return 0;
    }
    MPI_Status st{};
    int rc = waitYielding(handle(request), &st);
    request.active = false;
    if (rc == MPI_SUCCESS) {
        fillStatus(st, status);
    }
    return rc;
}

int ZYRDMPI::cancel(ZYRTaskRequest& request, ZYRTaskStatus* status) {
    if (!request.active) {
        return 0;
    }
    int rc = MPI_Cancel(&handle(request));
    if (rc != MPI_SUCCESS) {
        return rc;
    }
    return wait(request, status);
}

int ZYRTaskGroup::rank() const {
    return ZYRDMPI::myTaskId();
}

int ZYRTaskGroup::size() const {
    return ZYRDMPI::numberOfTasks();
}
