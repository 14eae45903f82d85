// ZYRDMPI: the task environment of a mining run.
//
// One class serves the serial build (one task) and the MPI build (several
// tasks started together, ZYR_MPI defined), so mining programs and the
// kernel are written once. Task 0 alone reads shared input files (above all
// the parameter file) and hands their contents to every other task; every
// task can stop the whole run. A program's main calls initialize first and
// finalize last.
//
// In the MPI build openMasterStream, broadcastFile, copyFile and agreeStatus
// are collective: every task calls them in the same order.
//
// ZYRDMPI is also the task network: the one place through which tasks talk
// to each other (typed reductions, gathers, broadcasts, tagged messages).
// Its transport lives in one body a build: the MPI one in libzyrkernp, the
// one-task one in libzyrkern, where every exchange returns its input at once
// and there is nobody to send a message to. No other code of the system
// talks to the transport itself.
//
// In the MPI build every task also watches, from a thread of its own, that
// it still hears every other task; one that has heard nothing from a peer
// for twice ZYR_MPI_HOST_TIMEOUT seconds (default 180) and 5 more ends the
// run with message 2226, so that a run whose tasks cannot reach each other
// ends, and one whose link was down for less than the timeout goes on.
#ifndef ZYR_KERNEL_BASE_ZYRDMPI_H
#define ZYR_KERNEL_BASE_ZYRDMPI_H

#include <cstdint>
#include <istream>
#include <streambuf>

// An input stream over a character buffer that the stream owns (allocated
// with new[]) and frees when it is destroyed; it reads exactly `length`
// characters and can be positioned like a file stream.
class zyr_my_istrstream : public std::istream {
public:
    zyr_my_istrstream(char* buffer, long length);
    ~zyr_my_istrstream() override;
    zyr_my_istrstream(const zyr_my_istrstream&) = delete;
    zyr_my_istrstream& operator=(const zyr_my_istrstream&) = delete;

private:
    class Buf : public std::streambuf {
    public:
        Buf(char* buffer, long length);

    protected:
        pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                         std::ios_base::openmode which) override;
        pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
    };

    char* ivBuffer;
    Buf ivBuf;
};

// Holds the processor name: 257 bytes in the MPI build (256 characters and
// a terminator, at least MPI's own limit), 21 in the serial build.
extern char ZYRDMPI__cvProcessorNameBuf[];

// The tasks that take part in an exchange. Every collective of the network
// names its group; a group that is default-made is the world, every task of
// the run. Ranks count from 0 within the group.
class ZYRTaskGroup {
public:
    ZYRTaskGroup() = default;
    static ZYRTaskGroup world() { return ZYRTaskGroup(); }

    int rank() const;
    int size() const;
    // The body's handle of the group.
    int id() const { return ivId; }
    bool operator==(const ZYRTaskGroup& other) const { return ivId == other.ivId; }

private:
    int ivId = 0;
};

// How a typed reduction combines the tasks' values, element by element.
enum class ZYRReduceOp { Sum, Max, Min };

// What a reduction of records tells the combining function about them.
struct ZYRTaskRecord {
    int size = 0;
};

// Combines *count records of `in` into those of `inout`: inout[i] becomes
// in[i] (the lower ranks) combined with inout[i] (the higher ones).
using ZYRRecordCombine = void (*)(void* in, void* inout, int* count, ZYRTaskRecord* record);

// What a completed receive (or a withdrawn one) reports.
struct ZYRTaskStatus {
    int source = -1;
    int tag = -1;
    int bytes = 0;
    bool cancelled = false;
};

// A transfer in progress, started by isend or irecv; the body keeps its own
// handle in the storage.
struct ZYRTaskRequest {
    alignas(8) unsigned char handle[16] = {};
    bool active = false;
};

class ZYRDMPI {
public:
    ZYRDMPI() = delete;

    static int cvIsInitialized;
    static int cvTaskId;
    static int cvNbTasks;
    static char* cvProcessorName;
    static int cvProcessorNameLen;

    // Starts the task environment (MPI build: MPI unless it already runs)
    // and fetches task number, number of tasks and processor name. 0, or -1
    // when the environment cannot be started (or has already ended).
    static int initialize(int* argc, char*** argv);

    // Ends the task environment (MPI build: MPI's finalize result).
    // Collective.
    static int finalize();

    // Stops the whole run with exit code 2.
    [[noreturn]] static void abort();

    // Fetches the three values; the operations below call it on first use
    // when initialize has not been called.
    static int initClassVars();

    static int myTaskId();
    static int numberOfTasks();
    static const char* myProcessorName();

    // Always "localhost".
    static const char* myHostName();

    // The named file's contents as an input stream: task 0 reads the file
    // and broadcasts it to every task. None (null) when task 0 cannot open
    // it. Release the stream with closeMasterStream.
    static std::istream* openMasterStream(const char* file);
    static int closeMasterStream(std::istream* stream);

    // Makes a local copy of the file on every task other than 0, under the
    // per-task name "<file>.I<task>", and returns that name; task 0 (and the
    // serial build) return a copy of the name given. The caller owns the
    // text (delete[]). None when the file cannot be read or the copy made.
    static char* broadcastFile(const char* file);

    // Makes the file available under its own name on every task's file
    // system; tasks that already hold the same contents keep their file.
    static int copyFile(const char* file);

    // Every task gives its return code and gets the worst of all: the lowest
    // when any is negative (-3 before -2 before -1), else the highest. After
    // a failure every task has written its message when the call returns, so
    // that any task may then end the job: a cause is reported before it.
    static short agreeStatus(short rc);

    // --- The task network --------------------------------------------------
    // Every call returns 0 when it succeeded, else the transport's non-zero
    // code. Collectives are entered by every task of the group in the same
    // order with equal counts; on a group of one task and for empty arrays
    // they return at once. `in` may equal `out` (the result replaces the
    // input). The network sends no tagged message of its own, so the tags of
    // the message layers above it are theirs alone.

    // True in the build whose tasks talk to each other (libzyrkernp).
    static bool isParallelBuild();
    // True while the transport runs: started and not yet ended.
    static bool isRunning();
    // The highest tag a message may carry (the network keeps the one above
    // for itself).
    static int maxTag();
    // The code of a count that the transport cannot carry.
    static int countErrorCode();
    // Receives from any sender.
    static constexpr int cvAnySource = -1;

    static int allreduce(const int32_t* in, int32_t* out, long n, ZYRReduceOp op,
                         const ZYRTaskGroup& group = ZYRTaskGroup());
    static int allreduce(const int64_t* in, int64_t* out, long n, ZYRReduceOp op,
                         const ZYRTaskGroup& group = ZYRTaskGroup());
    static int allreduce(const double* in, double* out, long n, ZYRReduceOp op,
                         const ZYRTaskGroup& group = ZYRTaskGroup());
    // Combines the tasks' `in` element by element and scatters the result
    // in rank order: task k receives counts[k] elements into `out`, those
    // after the first counts[0] + ... + counts[k - 1] ones.
    static int reduceScatter(const int32_t* in, int32_t* out, const int* counts, ZYRReduceOp op,
                             const ZYRTaskGroup& group = ZYRTaskGroup());
    static int reduceScatter(const double* in, double* out, const int* counts, ZYRReduceOp op,
                             const ZYRTaskGroup& group = ZYRTaskGroup());
    // Combines n bytes of every task bit by bit (inclusive or).
    static int allreduceBitOr(const uint8_t* in, uint8_t* out, long n,
                              const ZYRTaskGroup& group = ZYRTaskGroup());
    // Reduces `count` records of `size` bytes with the combining function;
    // a function that is not commutative sees the tasks in rank order.
    static int allreduceRecord(const void* in, void* out, int size, int count,
                               ZYRRecordCombine combine, bool commutative,
                               const ZYRTaskGroup& group = ZYRTaskGroup());

    // Every task's `bytes` bytes, in rank order, into `all` on every task.
    static int allgather(const void* mine, int bytes, void* all,
                         const ZYRTaskGroup& group = ZYRTaskGroup());
    // Task k's counts[k] bytes into `all` at displs[k], on every task.
    static int allgatherv(const void* mine, int bytes, void* all, const int* counts,
                          const int* displs, const ZYRTaskGroup& group = ZYRTaskGroup());
    // As allgather and allgatherv, with the result on the root alone; the
    // other tasks may give null for all, counts and displs.
    static int gather(const void* mine, int bytes, void* all, int root,
                      const ZYRTaskGroup& group = ZYRTaskGroup());
    static int gatherv(const void* mine, int bytes, void* all, const int* counts, const int* displs,
                       int root, const ZYRTaskGroup& group = ZYRTaskGroup());
    // The root's `bytes` bytes into every task's buffer.
    static int broadcast(void* data, long bytes, int root,
                         const ZYRTaskGroup& group = ZYRTaskGroup());
    // The same without waiting, ended by test or wait as a receive is.
    // Every task of the group must start it so: a broadcast begun this way
    // matches no broadcast of the waiting kind.
    static int ibroadcast(void* data, int bytes, int root, ZYRTaskRequest& request,
                          const ZYRTaskGroup& group = ZYRTaskGroup());
    static int barrier(const ZYRTaskGroup& group = ZYRTaskGroup());
    // A barrier for tasks that may wait long for the others (the end of a
    // pass over partitions of unequal size): the library's own wait polls
    // at full speed, this one gives the processor up between its tests.
    static int quietBarrier(const ZYRTaskGroup& group = ZYRTaskGroup());

    // Tagged messages of bytes. recv takes up to `capacity` bytes from the
    // sender (or cvAnySource); the status may be null.
    static int send(const void* data, int bytes, int dest, int tag,
                    const ZYRTaskGroup& group = ZYRTaskGroup());
    static int recv(void* data, int capacity, int from, int tag, ZYRTaskStatus* status,
                    const ZYRTaskGroup& group = ZYRTaskGroup());
    // The same without waiting: the data must stay untouched until test
    // reports the transfer done, or wait or cancel has ended it.
    static int isend(const void* data, int bytes, int dest, int tag, ZYRTaskRequest& request,
                     const ZYRTaskGroup& group = ZYRTaskGroup());
    static int irecv(void* data, int capacity, int from, int tag, ZYRTaskRequest& request,
                     const ZYRTaskGroup& group = ZYRTaskGroup());
    // done is true once the transfer has completed (an inactive request is
    // complete); the status of a receive is filled then.
    static int test(ZYRTaskRequest& request, bool& done, ZYRTaskStatus* status);
    static int wait(ZYRTaskRequest& request, ZYRTaskStatus* status);
    // The same wait for a task that may wait long (for a task with more
    // records): the library's own wait spins, this one gives the processor
    // up between its tests.
    static int waitQuietly(ZYRTaskRequest& request, ZYRTaskStatus* status);
    // Withdraws a posted receive and waits until it is gone; the status says
    // whether it was withdrawn or had already been matched.
    static int cancel(ZYRTaskRequest& request, ZYRTaskStatus* status);

    // Tears every task of the run down with the code, for an end that one
    // task meets alone, and ends this process with it. A code whose low 8
    // bits are 0 (the exit status the system keeps) becomes 2, so that a job
    // that was torn down never reads as a success. An end
    // that every task reaches ends in order instead: finalize, then exit.
    [[noreturn]] static void abortTasks(int code);
};

#endif
