// The record exchange: packing per destination, flow control, closing
// headers and the balance per source that tells when a sender is done.
#include "mining/parallel/Exchange.h"

#include "mining/parallel/ParAlg.h"

#include <cstring>
#include <iostream>

namespace {

// Has to equal the size of the int that ship writes and getReady reads as the header.
constexpr int kHeader = 4;

// A message buffer of the run's size; a buffer without its data area would
// refuse every record, so the run ends instead.
Buf* newBuf() {
    auto* b = new Buf(ParAlg::_msgLen, kHeader);
    if (b->bufsize < ParAlg::_msgLen) {
        ParAlg::_err() << "Cannot allocate a message buffer of " << ParAlg::_msgLen << " bytes";
        ParAlg::abort(-2);
    }
    return b;
}

} // namespace

// Takes a fresh tag per exchange, so that messages of different exchanges do not mix. The counter
// is local to the task, so the tasks must create their exchanges in the same order to agree on the
// tag. One receive per other task is posted at once, and the own rank gets no output buffer.
Exchange::Exchange(int maxOut) {
    if (ParAlg::_msgtype >= ParAlg::_highmsgtype) {
        ParAlg::_err() << "ERROR: Ran out of message ids.  Cannot continue.";
        ParAlg::abort(-2);
    }
    type = ParAlg::_msgtype++;
    procs = ParAlg::_gsize > 0 ? ParAlg::_gsize : 0;
    this->maxOut = maxOut < 1 ? 4 : maxOut;
    size_t n = static_cast<size_t>(procs);
    nout.assign(n, 0);
    outBuf.assign(n, nullptr);
    delayed = std::make_unique<BufList[]>(n > 0 ? n : 1);
    nsent.assign(n, 0);
    nrecvd.assign(n, 0);
    for (int d = 0; d < procs; ++d) {
        if (d == ParAlg::_myrank) {
            continue;
        }
        outBuf[static_cast<size_t>(d)] = newBuf();
        Buf* in = newBuf();
        if (!in->recv(ParAlg::_anyTask, type)) {
            ParAlg::_err() << "Cannot post a receive of the exchange";
            ParAlg::abort(-2);
        }
        inc.append(*in);
    }
}

Exchange::~Exchange() {
    if (done != procs) {
        ParAlg::_err() << "Exchange being destroyed before it was closed!";
    }
    // The empty body is enough: each npending call completes sends and starts delayed ones.
    while (npending() != 0) {
    }
    // Nobody sends with this tag any more: the posted receives are withdrawn
    // rather than left to the library.
    for (IdListObj* e = inc.first(); e != nullptr && e != &inc; e = e->next) {
        static_cast<Buf*>(e)->cancel();
    }
    for (Buf* b : outBuf) {
        delete b;
    }
}

// A recycled buffer still has its old contents; the caller clears it or posts a receive on it.
Buf* Exchange::_getBuf() {
    Buf* b = recyc.getFirst();
    if (b == nullptr) {
        b = newBuf();
    }
    return b;
}

void Exchange::ship(int d) {
    size_t k = static_cast<size_t>(d);
    Buf* b = outBuf[k];
    nsent[k] += 1;
    // Ordinary messages carry 0. The closing one carries the number of messages sent to d, itself
    // included: after two full buffers it says 3.
    int header = closed ? nsent[k] : 0;
    b->writeLock(&header);
    b->id = d;
    // npending runs first because it may free a slot. nout falls only when nothing is delayed for
    // that destination, so a direct send cannot overtake a delayed one.
    if (npending() != 0 && nout[k] >= maxOut) {
        delayed[k].append(*b);
        delay += 1;
        return;
    }
    if (!b->send(d, type, -1)) {
        ParAlg::_err() << "Cannot send a message of the exchange to node " << d;
        ParAlg::abort(-2);
    }
    pend.append(*b);
    nout[k] += 1;
}

void Exchange::renew(int d) {
    ship(d);
    Buf* b = _getBuf();
    b->clear(kHeader);
    outBuf[static_cast<size_t>(d)] = b;
}

int Exchange::write(const void* rec, int len, int dest) {
    // The length limit guarantees that a record fits an empty buffer, so the second append after
    // renew has room.
    if (rec == nullptr || len < 1 || dest >= procs || len > ParAlg::_msgLen - kHeader) {
        return -1;
    }
    int from = dest < 0 ? 0 : dest;
    int to = dest < 0 ? procs - 1 : dest;
    int result = 0;
    for (int d = from; d <= to; ++d) {
        // True for the own rank, and for every destination once close has shipped the buffers.
        if (outBuf[static_cast<size_t>(d)] == nullptr) {
            continue;
        }
        int r = outBuf[static_cast<size_t>(d)]->append(rec, len);
        if (r == 0) {
            renew(d);
            r = outBuf[static_cast<size_t>(d)]->append(rec, len);
        }
        result = r;
    }
    return result;
}

// The address lies in a buffer that a later write or _alloc for the same destination may ship, so
// the caller has to fill it before that.
char* Exchange::_alloc(int dest, int n) {
    if (n < 1 || dest < 0 || dest >= procs || n > ParAlg::_msgLen - kHeader ||
        outBuf[static_cast<size_t>(dest)] == nullptr) {
        return nullptr;
    }
    char* p = outBuf[static_cast<size_t>(dest)]->alloc(n);
    if (p == nullptr) {
        renew(dest);
        p = outBuf[static_cast<size_t>(dest)]->alloc(n);
    }
    return p;
}

void Exchange::close() {
    if (closed) {
        return;
    }
    // Must be set before shipping, since ship then puts the message count in the header. The last
    // buffer goes out even without records, because the receiver needs that count.
    closed = 1;
    // Counts the own side; getReady adds one for each other source that is complete.
    done += 1;
    for (int d = 0; d < procs; ++d) {
        if (outBuf[static_cast<size_t>(d)] != nullptr) {
            ship(d);
            outBuf[static_cast<size_t>(d)] = nullptr;
        }
    }
}

int Exchange::npending() {
    BufList sent;
    pend.getReady(sent);
    while (Buf* b = sent.getFirst()) {
        recyc.append(*b);
        size_t d = static_cast<size_t>(b->id);
        // A delayed message takes over the slot of the completed one, so nout changes only when
        // none is waiting.
        Buf* next = delay != 0 ? delayed[d].getFirst() : nullptr;
        if (next != nullptr) {
            if (!next->send(b->id, type, -1)) {
                ParAlg::_err() << "Cannot send a message of the exchange to node " << b->id;
                ParAlg::abort(-2);
            }
            pend.append(*next);
            delay -= 1;
        } else {
            nout[d] -= 1;
        }
    }
    return delay + pend.num();
}

// Handles at most one message per call. Null does not mean the end: nothing may have arrived, or
// the message had only a header, so callers have to ask finished().
Buf* Exchange::getReady() {
    if (recvd.empty()) {
        inc.getReady(recvd);
    }
    Buf* result = nullptr;
    if (Buf* b = recvd.getFirst()) {
        // A new receive replaces the used one, keeping as many posted as before.
        Buf* in = _getBuf();
        if (!in->recv(ParAlg::_anyTask, type)) {
            ParAlg::_err() << "Cannot post a receive of the exchange";
            ParAlg::abort(-2);
        }
        inc.append(*in);
        size_t s = static_cast<size_t>(b->src);
        nrecvd[s] += 1;
        int header = 0;
        if (b->bufsize >= kHeader) {
            if (b->size < kHeader) {
                // Too short to carry a header: it counts as an ordinary,
                // empty message.
                std::memset(b->data, 0, kHeader);
                b->size = kHeader;
            }
            // recv had set start to 0; readLock and BufIter both need the header length back.
            b->start = kHeader;
            b->readLock(&header);
        }
        // If a source sends 3 messages and the closing one arrives second, its balance goes 1,
        // then 2 - 3 = -1, then 0 with the last.
        if (header > 0) {
            nrecvd[s] -= header;
        }
        // Zero only once the closing message and every earlier one are in,
        // whatever their order of arrival.
        if (nrecvd[s] == 0) {
            done += 1;
        }
        if (b->size > kHeader) {
            result = b;
        } else {
            recyc.append(*b);
        }
    }
    // Keeps delayed sends moving in a task that is only receiving.
    if (delay != 0) {
        npending();
    }
    return result;
}
