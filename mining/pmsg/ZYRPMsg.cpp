// ZYRPMsg and its families over the kernel's task network (ZYRDMPI), which
// alone talks to MPI: bytes on the world group, tag 0 for pilots and fixed
// one-to-one blocks, tag 1 for data.
#include "mining/pmsg/ZYRPMsg.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

// The transport's name in the place texts, kept apart from the names that
// only the task network's own body may use.
#define ZYRP_MPI "MPI"

// Carries byte messages between tasks, either blocking or with idle waits as one process-wide
// switch decides. A sending object owns its payload from construction and transmits it on request;
// a receiving object does its whole transfer in the constructor and sets ivValid only as the last
// step. The variable families send a pilot block first, from which the receiver sizes its buffer,
// so both sides must make the same two transfers in the same order. Failures are reported through
// ZYRMsg::exception with the class-level numbers.
long ZYRPMsg::cvInvalidObjectNumber = 3128;
long ZYRPMsg::cvTypeMismatchNumber = 3127;
long ZYRPMsg::cvTransportFailureNumber = 3129;

ZYRPMsg::ZYRPMsg() = default;

// The array form of delete means that a buffer handed to adopt must come from new char[]. It is
// freed here even when the message was never valid or its sending failed.
ZYRPMsg::~ZYRPMsg() {
    delete[] pivData;
}

void ZYRPMsg::setMessageNumbers(long invalidObject, long typeMismatch, long transportFailure) {
    cvInvalidObjectNumber = invalidObject;
    cvTypeMismatchNumber = typeMismatch;
    cvTransportFailureNumber = transportFailure;
}

short ZYRPMsg::reportInvalid(const char* place) {
    return ZYRMsg::exception(-2, 2, cvInvalidObjectNumber, place);
}

short ZYRPMsg::reportTransport(const char* place, long code) {
    std::string text = std::to_string(code);
    return ZYRMsg::exception(-2, 2, cvTransportFailureNumber, place, text.c_str());
}

short ZYRPMsg::reportMismatch(long received, const char* className) {
    std::string text = std::to_string(received);
    return ZYRMsg::exception(-2, 2, cvTypeMismatchNumber, text.c_str(), className);
}

namespace {

// Read at the start of each transfer, so a change affects the transfers that follow and not one
// already waiting.
bool svIdleWaits = false;

} // namespace

void ZYRPMsg::setIdleWaits(bool on) {
    svIdleWaits = on;
}

int ZYRPMsg::transferSend(const void* data, int bytes, int dest, int tag) {
    if (!svIdleWaits) {
        return ZYRDMPI::send(data, bytes, dest, tag);
    }
    ZYRTaskRequest request;
    int rc = ZYRDMPI::isend(data, bytes, dest, tag, request);
    // A non-zero code from isend is returned at once; the wait is entered only for a transfer that
    // was begun.
    return rc != 0 ? rc : ZYRDMPI::waitQuietly(request, nullptr);
}

int ZYRPMsg::transferRecv(void* data, int capacity, int from, int tag, ZYRTaskStatus* status) {
    if (!svIdleWaits) {
        return ZYRDMPI::recv(data, capacity, from, tag, status);
    }
    ZYRTaskRequest request;
    int rc = ZYRDMPI::irecv(data, capacity, from, tag, request);
    return rc != 0 ? rc : ZYRDMPI::waitQuietly(request, status);
}

// The root's buffer is read and the other tasks' buffers are filled, so each task must call this
// with the same root and byte count.
int ZYRPMsg::transferBroadcast(void* data, long bytes, int root) {
    if (!svIdleWaits) {
        return ZYRDMPI::broadcast(data, bytes, root);
    }
    // A data part is at most cvMaxDataLength bytes, which an int holds.
    ZYRTaskRequest request;
    int rc = ZYRDMPI::ibroadcast(data, static_cast<int>(bytes), root, request);
    return rc != 0 ? rc : ZYRDMPI::waitQuietly(request, nullptr);
}

void ZYRPMsg::adopt(char* data, long length) {
    // The pointer is stored before the length is judged, so ownership passes even for a rejected
    // message and the caller must not free the buffer.
    pivData = data;
    ivDataLength = length;
    // A null buffer is accepted only with length 0: null with 0 is valid, null with 5 is not, and
    // neither is a length of -1 with a real buffer.
    ivValid = length >= 0 && length <= cvMaxDataLength && (data != nullptr || length == 0) ? 1 : 0;
}

void ZYRPMsg::allocateBlock() {
    // The empty parentheses zero the block, so bytes that the sender leaves unwritten travel as
    // zeros and not as leftover heap contents.
    pivData = new char[cvBlockSize]();
    ivDataLength = cvBlockSize;
}

short checkPMsg(const ZYRPMsg* msg, const char* place) {
    if (msg != nullptr && msg->isValid()) {
        return 0;
    }
    std::printf("New ZYRMsg <%s>\n", place != nullptr ? place : "");
    std::fflush(stdout);
    return -2;
}

// --- Fixed one-to-one ---------------------------------------------------------

ZYRPSendFix121Msg::ZYRPSendFix121Msg(int dest) {
    allocateBlock();
    ivPartnerTask = dest;
    ivValid = 1;
}

short ZYRPSendFix121Msg::send() {
    if (!ivValid) {
        return reportInvalid("ZYRPSendFix121Msg::Send");
    }
    int rc = transferSend(pivData, static_cast<int>(ivDataLength), ivPartnerTask, cvPilotTag);
    if (rc != 0) {
        return reportTransport("ZYRPSendFix121Msg::Send (" ZYRP_MPI "_Send)", rc);
    }
    return 0;
}

ZYRPRecvFix121Msg::ZYRPRecvFix121Msg(int source) {
    allocateBlock();
    ZYRTaskStatus status;
    int rc = transferRecv(pivData, cvBlockSize, source, cvPilotTag, &status);
    if (rc != 0) {
        // A constructor cannot return the code, so the failure shows only in ivValid staying 0.
        // The zeroed block and its length of 100 remain, which is why callers test isValid and not
        // the data pointer.
        reportTransport("ZYRPRecvFix121Msg - " ZYRP_MPI "_Recv", rc);
        return;
    }
    // The partner is taken from the receive status, so it names the task that really sent the
    // block.
    ivPartnerTask = status.source;
    ivValid = 1;
}

// --- Fixed one-to-all ---------------------------------------------------------

ZYRPSendFix12NMsg::ZYRPSendFix12NMsg() {
    allocateBlock();
    ivPartnerTask = ZYRDMPI::myTaskId();
    ivValid = 1;
}

short ZYRPSendFix12NMsg::Send() {
    if (!ivValid) {
        return reportInvalid("ZYRPSendFix12NMsg::Send");
    }
    int rc = transferBroadcast(pivData, ivDataLength, ZYRDMPI::myTaskId());
    if (rc != 0) {
        return reportTransport("ZYRPSendFix12NMsg::Send (" ZYRP_MPI "_Bcast)", rc);
    }
    return 0;
}

ZYRPRecvFix12NMsg::ZYRPRecvFix12NMsg(int root) {
    allocateBlock();
    // Joins the broadcast that the root enters in ZYRPSendFix12NMsg::Send; both sides pass the
    // same 100 bytes.
    int rc = transferBroadcast(pivData, cvBlockSize, root);
    if (rc != 0) {
        reportTransport("ZYRPRecvFix12NMsg - " ZYRP_MPI "_Bcast", rc);
        return;
    }
    ivPartnerTask = root;
    ivValid = 1;
}

// --- Variable families --------------------------------------------------------

namespace {

int32_t pilotWord(const char* pilot, int index) {
    int32_t value = 0;
    // Copying by memcpy avoids an int32 access through a char pointer that may be unaligned. Index
    // 0 reads bytes 0 to 3, the type, and index 1 reads bytes 4 to 7, the length, in the byte
    // order of the machine.
    std::memcpy(&value, pilot + 4 * index, sizeof value);
    return value;
}

// A data part of the announced length; none for length 0.
char* allocateData(long length) {
    // The non-throwing new turns a lack of memory into null. Length 0 gives null too, so callers
    // treat null as a failure only when the length is above 0.
    return length > 0 ? new (std::nothrow) char[static_cast<size_t>(length)] : nullptr;
}

} // namespace

int ZYRPVarMsg::getType() const {
    return pilotWord(ivPilot, 0);
}

void ZYRPVarMsg::setPilot(int type, long length) {
    std::memset(ivPilot, 0, sizeof ivPilot);
    int32_t t = type;
    // The narrowing keeps the value, because both callers set the pilot only after adopt has
    // limited the length to 2^30.
    int32_t n = static_cast<int32_t>(length);
    std::memcpy(ivPilot, &t, sizeof t);
    std::memcpy(ivPilot + 4, &n, sizeof n);
}

long ZYRPVarMsg::announcedLength(const char* place) const {
    long length = pilotWord(ivPilot, 1);
    // The length comes from another task and is checked before it sizes an allocation or a
    // receive. The rejected length itself is reported as the code.
    if (length < 0 || length > cvMaxDataLength) {
        reportTransport(place, length);
        return -1;
    }
    return length;
}

void ZYRPVarMsg::checkType(int expected, const char* className) {
    // An object that is already invalid is passed over, so a failed receive is not reported a
    // second time as a type mismatch.
    if (ivValid && getType() != expected) {
        reportMismatch(getType(), className);
        ivValid = 0;
    }
}

ZYRPSendVar121Msg::ZYRPSendVar121Msg(int type, char* data, long length) {
    adopt(data, length);
    if (ivValid) {
        setPilot(type, length);
    }
}

short ZYRPSendVar121Msg::Send(int dest) {
    if (!ivValid) {
        return reportInvalid("ZYRPSendVar121Msg");
    }
    // The pilot goes out before the data because the receiver learns the buffer size from it. If
    // it fails, the data part is not sent. Neither step changes the object, so the same message
    // can be sent to several destinations in turn.
    int rc = transferSend(ivPilot, cvBlockSize, dest, cvPilotTag);
    if (rc != 0) {
        return reportTransport("ZYRPSendVar121Msg::Send - pilot (" ZYRP_MPI "_Send)", rc);
    }
    rc = transferSend(pivData, static_cast<int>(ivDataLength), dest, cvDataTag);
    if (rc != 0) {
        return reportTransport("ZYRPSendVar121Msg::Send - data (" ZYRP_MPI "_Send)", rc);
    }
    return 0;
}

ZYRPRecvVar121Msg::ZYRPRecvVar121Msg() {
    ZYRTaskStatus status;
    int rc = transferRecv(ivPilot, cvBlockSize, ZYRDMPI::cvAnySource, cvPilotTag, &status);
    if (rc != 0) {
        reportTransport("ZYRPRecvVar121Msg-CTOR " ZYRP_MPI "_Recv - pilot", rc);
        return;
    }
    long length = announcedLength("ZYRPRecvVar121Msg-CTOR " ZYRP_MPI "_Recv - pilot");
    if (length < 0) {
        return;
    }
    pivData = allocateData(length);
    if (length > 0 && pivData == nullptr) {
        reportTransport("ZYRPRecvVar121Msg-CTOR " ZYRP_MPI "_Recv - data", length);
        return;
    }
    ivDataLength = length;
    ZYRTaskStatus dataStatus;
    // The data is asked for from the pilot's sender and not from any source. With two tasks
    // sending at once, a wildcard here could pair the pilot of one with the data of the other.
    rc = transferRecv(pivData, static_cast<int>(length), status.source, cvDataTag, &dataStatus);
    if (rc != 0) {
        reportTransport("ZYRPRecvVar121Msg-CTOR " ZYRP_MPI "_Recv - data", rc);
        return;
    }
    ivPartnerTask = status.source;
    ivValid = 1;
}

ZYRPSendVar12NMsg::ZYRPSendVar12NMsg(int type, char* data, long length) {
    adopt(data, length);
    ivPartnerTask = ZYRDMPI::myTaskId();
    if (ivValid) {
        setPilot(type, length);
    }
}

short ZYRPSendVar12NMsg::Send() {
    if (!ivValid) {
        return reportInvalid("ZYRPSendVar12NMsg::Send");
    }
    int root = ZYRDMPI::myTaskId();
    int rc = transferBroadcast(ivPilot, cvBlockSize, root);
    if (rc != 0) {
        return reportTransport("ZYRPSendVar12NMsg::Send - pilot (" ZYRP_MPI "_Bcast)", rc);
    }
    // The data broadcast takes place even for length 0. The receivers enter a second broadcast in
    // that case as well, and skipping it on one side would leave the calls unmatched.
    rc = transferBroadcast(pivData, ivDataLength, root);
    if (rc != 0) {
        return reportTransport("ZYRPSendVar12NMsg::Send - data (" ZYRP_MPI "_Bcast)", rc);
    }
    return 0;
}

ZYRPRecvVar12NMsg::ZYRPRecvVar12NMsg(int root) {
    int rc = transferBroadcast(ivPilot, cvBlockSize, root);
    if (rc != 0) {
        reportTransport("ZYRPRecvVar12NMsg-CTOR  " ZYRP_MPI "_Bcast - pilot", rc);
        return;
    }
    long length = announcedLength("ZYRPRecvVar12NMsg-CTOR  " ZYRP_MPI "_Bcast - pilot");
    if (length < 0) {
        return;
    }
    pivData = allocateData(length);
    if (length > 0 && pivData == nullptr) {
        reportTransport("ZYRPRecvVar12NMsg-CTOR  " ZYRP_MPI "_Bcast - data", length);
        return;
    }
    ivDataLength = length;
    // Uses the length from the root's pilot, which makes the byte count equal to the one the root
    // passes.
    rc = transferBroadcast(pivData, length, root);
    if (rc != 0) {
        reportTransport("ZYRPRecvVar12NMsg-CTOR  " ZYRP_MPI "_Bcast - data", rc);
        return;
    }
    ivPartnerTask = root;
    ivValid = 1;
}

// --- Selective one-to-one -----------------------------------------------------

ZYRPSendSel121Msg::ZYRPSendSel121Msg(char* data, long length) {
    // No pilot is built for this family, so the receiver has to choose a capacity without being
    // told the length.
    adopt(data, length);
    ivPartnerTask = ZYRDMPI::myTaskId();
}

short ZYRPSendSel121Msg::Send(int dest) {
    if (!ivValid) {
        return reportInvalid("ZYRPSendSel121Msg::Send");
    }
    int rc = transferSend(pivData, static_cast<int>(ivDataLength), dest, cvDataTag);
    if (rc != 0) {
        return reportTransport("ZYRPSendSel121Msg::Send - " ZYRP_MPI "_Send", rc);
    }
    return 0;
}

void ZYRPRecvSel121Msg::receiveFrom(int source, long capacity, const char* place) {
    // The bound also makes the later narrowing of the capacity to int lossless.
    if (capacity < 0 || capacity > cvMaxDataLength) {
        reportTransport(place, capacity);
        return;
    }
    pivData = allocateData(capacity);
    if (capacity > 0 && pivData == nullptr) {
        reportTransport(place, capacity);
        return;
    }
    ZYRTaskStatus status;
    int rc = transferRecv(pivData, static_cast<int>(capacity), source, cvDataTag, &status);
    if (rc != 0) {
        reportTransport(place, rc);
        return;
    }
    // The length becomes the count that arrived, not the capacity: with room for 4096 bytes and a
    // message of 120, getDataLength gives 120 while the buffer stays 4096 bytes long.
    ivDataLength = status.bytes;
    ivPartnerTask = status.source;
    ivValid = 1;
}
