// Message buffers: filling, the header, non-blocking transfers and the
// gathering of every task's bytes.
#include "mining/parallel/Buf.h"

#include "mining/parallel/ParAlg.h"

#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace {

char* newArea(long long n) {
    if (n < 0 || n > INT_MAX) {
        return nullptr;
    }
    return new (std::nothrow) char[n > 0 ? n : 1];
}

#ifdef ZYR_MPI
bool mpiRunning() {
    int initialized = 0;
    int finalized = 0;
    MPI_Initialized(&initialized);
    MPI_Finalized(&finalized);
    return initialized && !finalized;
}
#endif

} // namespace

Buf::Buf() = default;

Buf::Buf(int n, int start) {
    if (n > 0) {
        data = newArea(n);
        if (data != nullptr) {
            bufsize = n;
            if (start >= 0 && start <= n) {
                this->start = start;
                size = start;
            }
        }
    }
}

Buf::~Buf() {
#ifdef ZYR_MPI
    if (state != Idle && mpiRunning()) {
        MPI_Status status;
        MPI_Wait(&req, &status);
        if (state == Receiving) {
            src = status.MPI_SOURCE;
            type = status.MPI_TAG;
            MPI_Get_count(&status, MPI_BYTE, &size);
        }
    }
#endif
    delete[] data;
}

int Buf::send(int dest, int tag, int len) {
    if (state != Idle || dest < 0 || dest >= ParAlg::_gsize || tag < 0) {
        return 0;
    }
#ifdef ZYR_MPI
    int n = len < 0 || len > size ? size : len;
    if (MPI_Isend(data, n, MPI_BYTE, dest, tag, ParAlg::_group, &req) != MPI_SUCCESS) {
        return 0;
    }
    src = ParAlg::_mypid;
    type = tag;
    state = Sending;
    return 1;
#else
    (void)len;
    // A single task has nobody to send to.
    return 0;
#endif
}

int Buf::recv(int from, int tag) {
    if (state != Idle || tag < 0) {
        return 0;
    }
#ifdef ZYR_MPI
    if (from != ParAlg::_anyTask && (from < 0 || from >= ParAlg::_gsize)) {
        return 0;
    }
    src = -1;
    type = -1;
    start = 0;
    size = 0;
    if (MPI_Irecv(data, bufsize, MPI_BYTE, from, tag, ParAlg::_group, &req) != MPI_SUCCESS) {
        return 0;
    }
    state = Receiving;
    return 1;
#else
    (void)from;
    return 0;
#endif
}

int Buf::cancel() {
#ifdef ZYR_MPI
    if (state == Receiving && mpiRunning()) {
        MPI_Cancel(&req);
        MPI_Status status;
        MPI_Wait(&req, &status);
        int cancelled = 0;
        MPI_Test_cancelled(&status, &cancelled);
        if (!cancelled) {
            src = status.MPI_SOURCE;
            type = status.MPI_TAG;
            MPI_Get_count(&status, MPI_BYTE, &size);
        }
        state = Idle;
    }
#endif
    return state == Idle ? 1 : 0;
}

bool Buf::complete() {
    if (state == Idle) {
        return true;
    }
#ifdef ZYR_MPI
    int flag = 0;
    MPI_Status status;
    MPI_Test(&req, &flag, &status);
    if (!flag) {
        return false;
    }
    if (state == Receiving) {
        src = status.MPI_SOURCE;
        type = status.MPI_TAG;
        int count = 0;
        MPI_Get_count(&status, MPI_BYTE, &count);
        size = count;
    }
    state = Idle;
    return true;
#else
    return false;
#endif
}

int Buf::writeLock(const void* p) {
    if (state != Idle || (p == nullptr && start > 0)) {
        return -1;
    }
    if (start > 0) {
        std::memcpy(data, p, static_cast<size_t>(start));
    }
    return start;
}

int Buf::readLock(void* p) {
    if (state != Idle || (p == nullptr && start > 0)) {
        return -1;
    }
    if (start > 0) {
        std::memcpy(p, data, static_cast<size_t>(start));
    }
    return start;
}

int Buf::enlarge(int n) {
    if (state != Idle || n == 0) {
        return -1;
    }
    long long capacity = n < 0 ? 2LL * bufsize : static_cast<long long>(bufsize) + n;
    char* area = newArea(capacity);
    if (area == nullptr) {
        return -1;
    }
    if (size > 0) {
        std::memcpy(area, data, static_cast<size_t>(size));
    }
    delete[] data;
    data = area;
    bufsize = static_cast<int>(capacity);
    return bufsize;
}

int Buf::append(const void* p, int n) {
    if (state != Idle || n < 0 || (p == nullptr && n > 0)) {
        return -1;
    }
    if (n > bufsize - size) {
        return 0;
    }
    if (n > 0) {
        std::memcpy(data + size, p, static_cast<size_t>(n));
    }
    size += n;
    return n;
}

char* Buf::alloc(int n) {
    if (state != Idle || n < 0 || n > bufsize - size || data == nullptr) {
        return nullptr;
    }
    char* p = data + size;
    size += n;
    return p;
}

void Buf::clear(int n) {
    if (state != Idle || n < 0 || n > bufsize) {
        return;
    }
    start = n;
    size = n;
}

int Buf::collect() {
    if (state != Idle) {
        return 0;
    }
    int tasks = ParAlg::_gsize > 0 ? ParAlg::_gsize : 1;
    std::vector<int> sizes(static_cast<size_t>(tasks), 0);
    std::vector<int> displs(static_cast<size_t>(tasks), 0);
#ifdef ZYR_MPI
    if (MPI_Allgather(&size, 1, MPI_INT, sizes.data(), 1, MPI_INT, ParAlg::_group) != MPI_SUCCESS) {
        return 0;
    }
#else
    sizes[0] = size;
#endif
    long long total = 0;
    for (int k = 0; k < tasks; ++k) {
        displs[static_cast<size_t>(k)] = static_cast<int>(total);
        total += sizes[static_cast<size_t>(k)];
        // Every task sees the same sizes, so every task refuses alike.
        if (total > INT_MAX) {
            return 0;
        }
    }
    char* area = newArea(total);
#ifdef ZYR_MPI
    // A task without room must not leave the others in the gathering.
    int have = area != nullptr ? 1 : 0;
    int all = 0;
    if (MPI_Allreduce(&have, &all, 1, MPI_INT, MPI_MIN, ParAlg::_group) != MPI_SUCCESS ||
        all == 0) {
        delete[] area;
        return 0;
    }
    if (MPI_Allgatherv(data, size, MPI_BYTE, area, sizes.data(), displs.data(), MPI_BYTE,
                       ParAlg::_group) != MPI_SUCCESS) {
        delete[] area;
        return 0;
    }
#else
    if (area == nullptr) {
        return 0;
    }
    if (size > 0) {
        std::memcpy(area, data, static_cast<size_t>(size));
    }
#endif
    delete[] data;
    data = area;
    size = static_cast<int>(total);
    bufsize = size;
    return 1;
}
