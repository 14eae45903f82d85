// BufList: a list of message buffers that hands over the buffers whose
// transfer has completed. It owns its buffers.
#ifndef ZYR_MINING_PARALLEL_BUFLIST_H
#define ZYR_MINING_PARALLEL_BUFLIST_H

#include "mining/parallel/Buf.h"
#include "mining/parallel/IdList.h"

class BufList : public IdList {
public:
    BufList() = default;

    // Moves every idle buffer and every buffer whose transfer has completed
    // to the end of ready, in their order; the number moved.
    int getReady(BufList& ready);

    Buf* first() const { return static_cast<Buf*>(IdList::first()); }
    Buf* getFirst() { return static_cast<Buf*>(IdList::getFirst()); }
};

#endif
