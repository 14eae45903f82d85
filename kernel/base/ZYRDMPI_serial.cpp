// The task environment of a run of one task and its network: compiled into
// libzyrkern, the serial kernel, in place of the MPI body. Set-up and end do
// nothing; every collective returns its input at once; there is no other
// task to send a message to, so the tagged messages are refused.
#include "kernel/base/ZYRDMPI.h"

#include <cstdlib>
#include <cstring>

namespace {

// What the tagged messages answer: nobody can take part in them.
constexpr int kNoOtherTask = 1;

// Equal pointers mean an in-place call with nothing to move, and memmove also allows buffers that
// overlap in part. A zero or negative byte count copies nothing, so callers may pass an unchecked
// product: n = -1 doubles gives -8 and leaves out as it was.
void copyOver(const void* in, void* out, long bytes) {
    if (bytes > 0 && in != out && out != nullptr) {
        std::memmove(out, in, static_cast<size_t>(bytes));
    }
}

} // namespace

// The processor name is empty in this build.
char ZYRDMPI__cvProcessorNameBuf[21] = {};

// Sets fixed values only, so a repeated call ends in the same state. The name length 0 must agree
// with the buffer emptied here.
int ZYRDMPI::initClassVars() {
    cvTaskId = 0;
    cvNbTasks = 1;
    ZYRDMPI__cvProcessorNameBuf[0] = '\0';
    cvProcessorNameLen = 0;
    cvProcessorName = ZYRDMPI__cvProcessorNameBuf;
    cvIsInitialized = 1;
    return 0;
}

// The arguments are neither read nor changed.
int ZYRDMPI::initialize(int*, char***) {
    return initClassVars();
}

int ZYRDMPI::finalize() {
    return 0;
}

void ZYRDMPI::abortTasks(int code) {
    // The parent sees only the low eight bits of an exit status, so 256 would arrive as 0, a
    // success. Codes whose low byte is 0 are replaced: 0 and 256 end with 2, while 3 stays 3.
    std::exit((code & 0xff) != 0 ? code : 2);
}

bool ZYRDMPI::isParallelBuild() {
    return false;
}

// Reads no state, so it holds before initialize and after finalize too.
bool ZYRDMPI::isRunning() {
    return true;
}

int ZYRDMPI::maxTag() {
    return 2147483647;
}

// Differs from kNoOtherTask, so a bad count can be told from a refused message.
int ZYRDMPI::countErrorCode() {
    return 2;
}

// The one task owns the one block, so counts[0] alone is read: 3 copies 12 bytes.
int ZYRDMPI::reduceScatter(const int32_t* in, int32_t* out, const int* counts, ZYRReduceOp,
                           const ZYRTaskGroup&) {
    copyOver(in, out, static_cast<long>(counts[0]) * static_cast<long>(sizeof(int32_t)));
    // copyOver has already skipped a negative count, so out is unchanged when the error is
    // returned. A count of 0 succeeds.
    return counts[0] < 0 ? countErrorCode() : 0;
}

int ZYRDMPI::reduceScatter(const double* in, double* out, const int* counts, ZYRReduceOp,
                           const ZYRTaskGroup&) {
    copyOver(in, out, static_cast<long>(counts[0]) * static_cast<long>(sizeof(double)));
    return counts[0] < 0 ? countErrorCode() : 0;
}

// A negative n copies nothing and still returns 0, unlike a negative count in reduceScatter.
int ZYRDMPI::allreduce(const int32_t* in, int32_t* out, long n, ZYRReduceOp, const ZYRTaskGroup&) {
    copyOver(in, out, n * static_cast<long>(sizeof(int32_t)));
    return 0;
}

int ZYRDMPI::allreduce(const int64_t* in, int64_t* out, long n, ZYRReduceOp, const ZYRTaskGroup&) {
    copyOver(in, out, n * static_cast<long>(sizeof(int64_t)));
    return 0;
}

int ZYRDMPI::allreduce(const double* in, double* out, long n, ZYRReduceOp, const ZYRTaskGroup&) {
    copyOver(in, out, n * static_cast<long>(sizeof(double)));
    return 0;
}

int ZYRDMPI::allreduceBitOr(const uint8_t* in, uint8_t* out, long n, const ZYRTaskGroup&) {
    copyOver(in, out, n);
    return 0;
}

// The combine function is not called, as a single record has no partner.
int ZYRDMPI::allreduceRecord(const void* in, void* out, int size, int count, ZYRRecordCombine, bool,
                             const ZYRTaskGroup&) {
    // Both factors are tested because two negative ones would give a positive size: -4 times -2 is
    // 8.
    if (size > 0 && count > 0) {
        copyOver(in, out, static_cast<long>(size) * count);
    }
    return 0;
}

int ZYRDMPI::allgather(const void* mine, int bytes, void* all, const ZYRTaskGroup&) {
    copyOver(mine, all, bytes);
    return 0;
}

int ZYRDMPI::allgatherv(const void* mine, int bytes, void* all, const int*, const int* displs,
                        const ZYRTaskGroup&) {
    // Tested before the offset is added, since null plus an offset would no longer look null to
    // copyOver. displs[0] counts bytes: with displs[0] = 8 and bytes = 4, bytes 8 to 11 of all are
    // filled.
    if (all != nullptr) {
        copyOver(mine, static_cast<char*>(all) + (displs != nullptr ? displs[0] : 0), bytes);
    }
    return 0;
}

int ZYRDMPI::gather(const void* mine, int bytes, void* all, int, const ZYRTaskGroup&) {
    copyOver(mine, all, bytes);
    return 0;
}

int ZYRDMPI::gatherv(const void* mine, int bytes, void* all, const int*, const int* displs, int,
                     const ZYRTaskGroup&) {
    if (all != nullptr) {
        copyOver(mine, static_cast<char*>(all) + (displs != nullptr ? displs[0] : 0), bytes);
    }
    return 0;
}

int ZYRDMPI::broadcast(void*, long, int, const ZYRTaskGroup&) {
    return 0;
}

int ZYRDMPI::ibroadcast(void*, int, int, ZYRTaskRequest& request, const ZYRTaskGroup&) {
    // An inactive request makes a later test report done at once.
    request.active = false;
    return 0;
}

int ZYRDMPI::barrier(const ZYRTaskGroup&) {
    return 0;
}

int ZYRDMPI::quietBarrier(const ZYRTaskGroup&) {
    return 0;
}

int ZYRDMPI::send(const void*, int, int, int, const ZYRTaskGroup&) {
    return kNoOtherTask;
}

int ZYRDMPI::recv(void*, int, int, int, ZYRTaskStatus*, const ZYRTaskGroup&) {
    return kNoOtherTask;
}

int ZYRDMPI::isend(const void*, int, int, int, ZYRTaskRequest& request, const ZYRTaskGroup&) {
    // Cleared although the call is refused, so the request never looks pending to test or wait.
    request.active = false;
    return kNoOtherTask;
}

int ZYRDMPI::irecv(void*, int, int, int, ZYRTaskRequest& request, const ZYRTaskGroup&) {
    request.active = false;
    return kNoOtherTask;
}

int ZYRDMPI::test(ZYRTaskRequest& request, bool& done, ZYRTaskStatus*) {
    done = !request.active;
    return 0;
}

int ZYRDMPI::wait(ZYRTaskRequest& request, ZYRTaskStatus*) {
    request.active = false;
    return 0;
}

int ZYRDMPI::waitQuietly(ZYRTaskRequest& request, ZYRTaskStatus* status) {
    return wait(request, status);
}

int ZYRDMPI::cancel(ZYRTaskRequest& request, ZYRTaskStatus* status) {
    // Must read active before it is cleared below; a request that was already finished is not
    // reported as cancelled.
    if (request.active && status != nullptr) {
        status->cancelled = true;
    }
    request.active = false;
    return 0;
}

// Does not depend on the group, and agrees with cvTaskId 0 and cvNbTasks 1 from initClassVars.
int ZYRTaskGroup::rank() const {
    return 0;
}

int ZYRTaskGroup::size() const {
    return 1;
}
