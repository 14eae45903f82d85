// The clustering program's message kinds on MPI, built on the families of
// the message layer. Blocks hold native int32 words.
#ifndef ZYR_MINING_DEMOCLUS_ZYRPCLUSMSG_H
#define ZYR_MINING_DEMOCLUS_ZYRPCLUSMSG_H

#include "mining/pmsg/ZYRPMsg.h"

// A slave's status at the end of its output pass: word 0 of a 100-byte
// block, tag 1, to the master.
class ZYRPSendCompletionMsg : public ZYRPSendSel121Msg {
public:
    explicit ZYRPSendCompletionMsg(long value);
};

class ZYRPRecvCompletionMsg : public ZYRPRecvSel121Msg {
public:
    explicit ZYRPRecvCompletionMsg(int source);
    // Word 0 of the block; 3128 and 0 on an invalid object.
    short Receive(long& value);
};

#endif
