// HashExchange: the exchange on which the tasks agree on one numbering of
// the item texts. Every text is sent to its owner task (by a hash of the
// text), the owners gather their distinct texts, and every task then enters
// the owned texts of task 0, task 1, ... in that order into a table of a
// size agreed by all, so that every task ends with the same numbers.
#ifndef ZYR_MINING_ASSOC_HASHEXCHANGE_H
#define ZYR_MINING_ASSOC_HASHEXCHANGE_H

#include "mining/parallel/Exchange.h"

#include <cstdint>

class Buf;
class ItemHash;

class HashExchange : public Exchange {
public:
    // An exchange for about n texts owned by this task.
    explicit HashExchange(int32_t n);
    ~HashExchange() override;

    // The task that owns the text.
    static int owner(const char* text);

    // Sends the text to its owner, or enters it when this task owns it; then
    // takes in at most one received buffer.
    void write(const char* text);
    // Collective: ends the exchange and builds the common table, which the
    // caller then owns. Returns its number of slots.
    int32_t close(ItemHash*& out);
    // Enters every text of the buffer, from its start to its size, in order.
    void _processSimpleBuf(const Buf* b);

    ItemHash* hash = nullptr;
    int32_t hsize = 1024;
};

#endif
