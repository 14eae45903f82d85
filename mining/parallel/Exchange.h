// Exchange: streams records of any length from every task to any other task
// at once, without a step in which the tasks wait for one another. Records
// are packed per destination into buffers of ParAlg::_msgLen bytes whose
// first 4 bytes are a header: 0 in an ordinary message; in the closing
// message to a destination, the number of messages sent to it, the closing
// one included. The count makes the end of a sender's stream independent of
// the order in which its messages arrive. At most maxOut messages are in
// flight to one destination; further full buffers wait in a queue, and sent
// buffers are reused.
//
// Every task constructs its exchanges in the same order, so that equal tags
// denote the same exchange. Users write, close, and then drain:
//
//     ex.close();
//     while (!ex.finished()) {
//         if (Buf* b = ex.getReady()) { ...read b from b->start...; ex.recyc.append(*b); }
//     }
#ifndef ZYR_MINING_PARALLEL_EXCHANGE_H
#define ZYR_MINING_PARALLEL_EXCHANGE_H

#include "mining/parallel/Buf.h"
#include "mining/parallel/BufList.h"

#include <memory>
#include <vector>

class Exchange {
public:
    // Takes the next message tag and posts one receive for every other task;
    // maxOut below 1 means 4.
    explicit Exchange(int maxOut);
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    // Waits for this task's own sends and withdraws the receives still
    // posted.
    virtual ~Exchange();

    // Writes a record for task dest, or for every other task when dest is
    // negative. len, 0 when no buffer took it (the own task, or closed), -1
    // for bad arguments or a record longer than a message can carry.
    int write(const void* rec, int len, int dest);
    // Reserves n bytes for task dest, to be filled in place before the next
    // call on this exchange; null when refused.
    char* _alloc(int dest, int n);
    // Nothing more to write: ships every buffer with its closing header.
    void close();
    // The next received buffer that holds records, or null when none is
    // there now. The caller reads it and gives it back to recyc.
    Buf* getReady();
    // Advances the sends; the messages of this task not yet handed to MPI
    // or not yet completed.
    int npending();
    // An idle buffer for reuse, or a new one.
    Buf* _getBuf();

    // Every task has closed and every buffer sent to this one was taken.
    bool finished() const { return done == procs && recvd.empty(); }

    int type = 0;
    int procs = 0;
    std::vector<int> nout;
    std::vector<Buf*> outBuf;
    std::unique_ptr<BufList[]> delayed;
    std::vector<int> nsent;
    std::vector<int> nrecvd;
    int delay = 0;
    int maxOut = 4;
    BufList pend;
    BufList recyc;
    BufList inc;
    BufList recvd;
    int done = 0;
    char closed = 0;

private:
    void ship(int d);
    // A fresh buffer for destination d once its buffer is full.
    void renew(int d);
};

#endif
