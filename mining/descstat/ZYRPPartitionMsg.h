// ZYRPSendPartitionMsg and ZYRPRecvPartitionMsg: the message of type 1 that
// carries a slave's partitions (the partition message of the model) to the
// master, as a variable one-to-one message. MPI build only.
#ifndef ZYR_MINING_DESCSTAT_ZYRPPARTITIONMSG_H
#define ZYR_MINING_DESCSTAT_ZYRPPARTITIONMSG_H

#include "mining/pmsg/ZYRPMsg.h"

class ZYRPSendPartitionMsg : public ZYRPSendVar121Msg {
public:
    static constexpr int cvType = 1;
    // Takes the buffer over.
    ZYRPSendPartitionMsg(char* buffer, long length);
};

class ZYRPRecvPartitionMsg : public ZYRPRecvVar121Msg {
public:
    // The first pilot from any task.
    ZYRPRecvPartitionMsg();
    // The data part (the message keeps it); the length is getDataLength().
    short Receive(char*& data);
};

#endif
