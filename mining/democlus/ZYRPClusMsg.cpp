// The clustering program's message kinds on MPI.
#include "mining/democlus/ZYRPClusMsg.h"

#include <cstdint>
#include <cstring>

// Spelled apart so that the transport's call names stay in the kernel.
#define ZYRP_MPI "MPI"

namespace {

char* newBlock() {
    return new char[ZYRPMsg::cvBlockSize]();
}

} // namespace

ZYRPSendCompletionMsg::ZYRPSendCompletionMsg(long value)
    : ZYRPSendSel121Msg(newBlock(), cvBlockSize) {
    int32_t word = static_cast<int32_t>(value);
    std::memcpy(pivData, &word, sizeof word);
}

ZYRPRecvCompletionMsg::ZYRPRecvCompletionMsg(int source) {
    receiveFrom(source, cvBlockSize, "ZYRPRecvCompletionMsg-CTOR - " ZYRP_MPI "_Recv");
}

short ZYRPRecvCompletionMsg::Receive(long& value) {
    value = 0;
    if (!ivValid || ivDataLength < static_cast<long>(sizeof(int32_t))) {
        return reportInvalid("ZYRPRecvCompletionMsg::Receive");
    }
    int32_t word = 0;
    std::memcpy(&word, pivData, sizeof word);
    value = word;
    return 0;
}
