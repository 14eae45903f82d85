// BufIter: reads the records of a message buffer from the end of its header
// on, never past the bytes in use. It owns nothing.
#ifndef ZYR_MINING_PARALLEL_BUFITER_H
#define ZYR_MINING_PARALLEL_BUFITER_H

#include "mining/parallel/Buf.h"

class BufIter {
public:
    BufIter() = default;
    explicit BufIter(Buf& b) { init(b); }

    void init(Buf& b) {
        buf = &b;
        pos = b.start;
    }

    // The address of the next n bytes, advancing past them; null, without
    // moving, when they are not all there.
    char* operator()(int n);

    Buf* buf = nullptr;
    int pos = 0;
};

#endif
