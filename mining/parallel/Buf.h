// Buf: the runtime's message buffer. A byte area that is filled with
// records, sent to another task or received from one with non-blocking
// calls, or gathered from every task with one collective call. A buffer may
// keep a header of `start` bytes at its front (its lock area) that the
// exchanges use for their own bookkeeping; records begin after it.
//
// A buffer is idle, sending or receiving; a busy buffer refuses every
// filling and transfer operation with its refusal value (0, -1 or null).
// Records travel in the task's own byte order: the tasks of a job are of one
// kind. In the serial build there is no other task: send and recv refuse,
// and collect keeps the buffer's own bytes. Transfers go through the task
// network in the run frame's group.
#ifndef ZYR_MINING_PARALLEL_BUF_H
#define ZYR_MINING_PARALLEL_BUF_H

#include "kernel/base/ZYRDMPI.h"
#include "mining/parallel/IdList.h"

class Buf : public IdListObj {
public:
    enum State : char { Idle = 0, Sending = 1, Receiving = 2 };

    // A buffer without data area.
    Buf();
    // A data area of n bytes; when 0 <= start <= n, a header of start bytes
    // and no records.
    Buf(int n, int start);
    // Waits for a transfer in progress, then frees the data area.
    ~Buf() override;

    // Sends the first len bytes (all size bytes when len is negative or
    // larger) to rank dest with the tag. 1 when the send is under way.
    int send(int dest, int tag, int len);
    // Posts a receive of up to bufsize bytes from rank from (or the
    // any-source wildcard) with the tag. 1 when it is posted.
    int recv(int from, int tag);
    // Withdraws a posted receive that will never be matched and waits until
    // it is gone. 1 when the buffer is idle afterwards.
    int cancel();
    // True when the buffer is idle; a transfer that has completed makes it
    // idle, recording for a receive the sender, the tag and the size.
    bool complete();

    // Copy start bytes into or out of the header; start, or -1 when busy.
    int writeLock(const void* p);
    int readLock(void* p);
    // Grows the capacity by n bytes (doubles it when n < 0), keeping the
    // bytes in use. The new capacity, or -1.
    int enlarge(int n);

    // Appends n bytes: n, 0 when they do not fit, -1 when busy.
    virtual int append(const void* p, int n);
    // Reserves n bytes at the end for the caller to fill in place; null
    // when busy or when they do not fit.
    virtual char* alloc(int n);
    // A header of n bytes and no records.
    virtual void clear(int n);
    // Collective: afterwards every task's buffer holds the bytes in use of
    // every task's buffer, in rank order. 1, or 0 when refused or failed.
    virtual int collect();

    // For a sent buffer the sender's task number; for a completed receive
    // the sender's rank; -1 otherwise.
    int src = -1;
    // Tag of the last send or completed receive; -1 otherwise.
    int type = -1;
    // The transfer in progress.
    ZYRTaskRequest req;
    // Bytes in use from the beginning of the data area, header included.
    int size = 0;
    int bufsize = 0;
    char* data = nullptr;
    // Length of the header: records begin at this offset.
    int start = 0;
    char state = Idle;
};

#endif
