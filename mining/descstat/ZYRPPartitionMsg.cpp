// The partition message kind of the descriptive-statistics program on MPI.
#include "mining/descstat/ZYRPPartitionMsg.h"

ZYRPSendPartitionMsg::ZYRPSendPartitionMsg(char* buffer, long length)
    : ZYRPSendVar121Msg(cvType, buffer, length) {}

ZYRPRecvPartitionMsg::ZYRPRecvPartitionMsg() {
    if (!ivValid) {
        reportInvalid("ZYRPRecvPartitionMsg-CTOR");
        return;
    }
    // The expected type is the sending class's own constant, so the two ends cannot drift apart.
    checkType(ZYRPSendPartitionMsg::cvType, "ZYRPRecvPartitionMsg");
}

short ZYRPRecvPartitionMsg::Receive(char*& data) {
    if (!ivValid) {
        // Overwrites whatever the caller's pointer held, so a caller that ignores the return code
        // finds null rather than a stale address.
        data = nullptr;
        return reportInvalid("ZYRPRecvPartitionMsg::Receive");
    }
    data = pivData;
    return 0;
}
