// Message buffers: filling, the header, non-blocking transfers and the
// gathering of every task's bytes.
#include "mining/parallel/Buf.h"

#include "mining/parallel/ParAlg.h"

#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Takes a long long so that a doubled or summed capacity is checked before it is narrowed to int.
// Zero bytes still get a one-byte area, so null means refused or out of memory, not empty.
char* newArea(long long n) {
    if (n < 0 || n > INT_MAX) {
        return nullptr;
    }
    return new (std::nothrow) char[n > 0 ? n : 1];
}

// A completed receive records its sender, tag and size.
void takeStatus(Buf& b, const ZYRTaskStatus& st) {
    b.src = st.source;
    b.type = st.tag;
    b.size = st.bytes;
}

} // namespace

Buf::Buf() = default;

// A start outside 0 .. n gives a buffer without header. When the area cannot be had, bufsize stays
// 0, which is how a caller notices.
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
    // The transfer still uses the data area, so it must end before the area is freed. A receive
    // that nobody will match has to be cancelled first, as Exchange does.
    if (state != Idle && ZYRDMPI::isRunning()) {
        ZYRTaskStatus status;
        ZYRDMPI::wait(req, &status);
        if (state == Receiving) {
            takeStatus(*this, status);
        }
    }
    delete[] data;
}

int Buf::send(int dest, int tag, int len) {
    if (state != Idle || dest < 0 || dest >= ParAlg::_gsize || tag < 0) {
        return 0;
    }
    // With size 100, a len of 40 sends 40 bytes, while -1 or 200 sends 100.
    int n = len < 0 || len > size ? size : len;
    // A single task of the serial build has nobody to send to: refused.
    if (ZYRDMPI::isend(data, n, dest, tag, req, ParAlg::_group) != 0) {
        return 0;
    }
    src = ParAlg::_mypid;
    type = tag;
    state = Sending;
    return 1;
}

int Buf::recv(int from, int tag) {
    if (state != Idle || tag < 0) {
        return 0;
    }
    if (!ZYRDMPI::isParallelBuild()) {
        // Nobody can send to the single task of the serial build.
        return 0;
    }
    if (from != ParAlg::_anyTask && (from < 0 || from >= ParAlg::_gsize)) {
        return 0;
    }
    src = -1;
    type = -1;
    // The header length is forgotten here; a receiver that expects a header sets start again
    // before readLock, as Exchange::getReady does.
    start = 0;
    size = 0;
    if (ZYRDMPI::irecv(data, bufsize, from, tag, req, ParAlg::_group) != 0) {
        return 0;
    }
    state = Receiving;
    return 1;
}

int Buf::cancel() {
    if (state == Receiving && ZYRDMPI::isRunning()) {
        ZYRTaskStatus status;
        ZYRDMPI::cancel(req, &status);
        // The message may have arrived before the withdrawal took effect; it is then recorded like
        // a normal receive.
        if (!status.cancelled) {
            takeStatus(*this, status);
        }
        state = Idle;
    }
    return state == Idle ? 1 : 0;
}

// Polls without waiting. State and request stay untouched until the transfer is done, so it can be
// called repeatedly.
bool Buf::complete() {
    if (state == Idle) {
        return true;
    }
    bool done = false;
    ZYRTaskStatus status;
    ZYRDMPI::test(req, done, &status);
    if (!done) {
        return false;
    }
    if (state == Receiving) {
        takeStatus(*this, status);
    }
    state = Idle;
    return true;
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

// Moves the bytes in use to a new area, so pointers obtained from alloc or BufIter before the call
// are no longer valid. On failure the old area stays in place.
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
    // Subtracting avoids the int overflow that size + n could cause.
    if (n > bufsize - size) {
        return 0;
    }
    if (n > 0) {
        std::memcpy(data + size, p, static_cast<size_t>(n));
    }
    size += n;
    return n;
}

// A request for 0 bytes returns the current end without moving it.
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
    // Only the bookkeeping changes; old bytes stay in the area, and the header must be written
    // anew.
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
    if (ZYRDMPI::allgather(&size, sizeof size, sizes.data(), ParAlg::_group) != 0) {
        return 0;
    }
    long long total = 0;
    for (int k = 0; k < tasks; ++k) {
        // Sizes 3, 0 and 5 give offsets 0, 3 and 3 and a total of 8. The cast fits because the
        // total was checked in the round before.
        displs[static_cast<size_t>(k)] = static_cast<int>(total);
        total += sizes[static_cast<size_t>(k)];
        // Every task sees the same sizes, so every task refuses alike.
        if (total > INT_MAX) {
            return 0;
        }
    }
    char* area = newArea(total);
    // A task without room must not leave the others in the gathering.
    int32_t have = area != nullptr ? 1 : 0;
    int32_t all = 0;
    if (ZYRDMPI::allreduce(&have, &all, 1, ZYRReduceOp::Min, ParAlg::_group) != 0 || all == 0) {
        delete[] area;
        return 0;
    }
    if (ZYRDMPI::allgatherv(data, size, area, sizes.data(), displs.data(), ParAlg::_group) != 0) {
        delete[] area;
        return 0;
    }
    // The own bytes are given up only after the gathering succeeded, so a failure leaves the
    // buffer as it was.
    delete[] data;
    data = area;
    size = static_cast<int>(total);
    // No spare room remains: a further append returns 0 until enlarge or clear. Since size counts
    // from the front of the area, the header of each task is among the gathered bytes.
    bufsize = size;
    return 1;
}
