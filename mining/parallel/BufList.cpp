// Handing over the buffers of a list whose transfers have completed.
#include "mining/parallel/BufList.h"

int BufList::getReady(BufList& ready) {
    // Visiting backwards and prepending keeps the buffers' order.
    BufList moved;
    int n = 0;
    IdListObj* e = prev;
    while (e != this) {
        IdListObj* before = e->prev;
        if (static_cast<Buf*>(e)->complete()) {
            unlinkElement(*e);
            moved.prepend(*e);
            ++n;
        }
        e = before;
    }
    id -= n;
    ready.append(moved);
    return n;
}
