// The clustering program's message kinds on MPI.
#include "mining/democlus/ZYRPClusMsg.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "mining/pmsg/ZYRPWire.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

// Spelled apart so that the transport's call names stay in the kernel.
#define ZYRP_MPI "MPI"

namespace {

constexpr long cvBadHandshake = 3130;
constexpr long cvBadPeerData = 3139;
constexpr long cvCountTooLarge = 3149;
// Both request texts have six characters and a terminating zero, which makes 7. The master sends
// and the slave receives exactly this length, so a new request text has to keep to it.
constexpr int cvHandshakeLength = 7;

// Copies four bytes in the machine's own byte order, so index 1 means bytes 4 to 7. Payloads that
// go through the wire codec must not be read with this.
int32_t word(const char* block, int index) {
    int32_t w = 0;
    std::memcpy(&w, block + 4 * index, sizeof w);
    return w;
}

// The counterpart of word(). The value has to fit in an int32, as only 32 bits travel.
void setWord(char* block, int index, long value) {
    int32_t w = static_cast<int32_t>(value);
    std::memcpy(block + 4 * index, &w, sizeof w);
}

std::string ctorPlace(const char* className) {
    return std::string(className) + "-CTOR";
}

std::string receivePlace(const char* className) {
    return std::string(className) + "::Receive";
}

} // namespace

// --- Triggers -----------------------------------------------------------------

ZYRPSendTriggerMsg::ZYRPSendTriggerMsg(int number, long value) {
    setWord(block(), 0, number);
    setWord(block(), 1, value);
}

// The base class has already received the block when this body runs. Validity is tested first,
// because after a failed transfer word 0 has no meaning. A wrong number clears ivValid, so value()
// and the Receive methods of the derived kinds fail later as well. className is kept as a pointer
// and must outlive the object; the kinds in the header pass string literals.
ZYRPRecvTriggerMsg::ZYRPRecvTriggerMsg(int root, int number, const char* className)
    : ZYRPRecvFix12NMsg(root), pivClassName(className) {
    if (!ivValid) {
        reportInvalid(ctorPlace(className).c_str());
        return;
    }
    if (word(pivData, 0) != number) {
        reportMismatch(word(pivData, 0), className);
        ivValid = 0;
    }
}

short ZYRPRecvTriggerMsg::value(long& v) const {
    // The output is set before the validity test, so a caller that ignores the return code still
    // gets a defined value.
    v = 0;
    if (!ivValid) {
        return reportInvalid(receivePlace(pivClassName).c_str());
    }
    v = word(pivData, 1);
    return 0;
}

// --- Variable kinds -------------------------------------------------------------

ZYRPRecvTypedVar121Msg::ZYRPRecvTypedVar121Msg(int number, const char* className)
    : pivClassName(className) {
    if (!ivValid) {
        reportInvalid(ctorPlace(className).c_str());
        return;
    }
    checkType(number, className);
}

short ZYRPRecvTypedVar121Msg::Receive(char*& data) const {
    data = nullptr;
    if (!ivValid) {
        return reportInvalid(receivePlace(pivClassName).c_str());
    }
    data = pivData;
    return 0;
}

// Works like the one-to-one constructor above, but the data comes from the given root in a
// one-to-all transfer.
ZYRPRecvTypedVar12NMsg::ZYRPRecvTypedVar12NMsg(int root, int number, const char* className)
    : ZYRPRecvVar12NMsg(root), pivClassName(className) {
    if (!ivValid) {
        reportInvalid(ctorPlace(className).c_str());
        return;
    }
    checkType(number, className);
}

short ZYRPRecvTypedVar12NMsg::Receive(char*& data) const {
    data = nullptr;
    if (!ivValid) {
        return reportInvalid(receivePlace(pivClassName).c_str());
    }
    data = pivData;
    return 0;
}

namespace {

// The 4-byte payload of a record count; null when the count does not fit.
char* countPayload(long count, int task) {
    // The count travels as an int32, so 2147483647 is still accepted and 2147483648 is reported
    // together with the task number.
    if (count < 0 || count > std::numeric_limits<int32_t>::max()) {
        std::string t = std::to_string(task);
        std::string c = std::to_string(count);
        ZYRMsg::exception(-2, 2, cvCountTooLarge, t.c_str(), c.c_str());
        return nullptr;
    }
    char* data = new char[4]();
    ZYRPWireWriter w(data, 4);
    w.putInt32(static_cast<int32_t>(count));
    return data;
}

} // namespace

// The payload is built as an argument of the base constructor, before this body can run. A refused
// count therefore shows only as a null pivData, which is turned into an invalid object here.
ZYRPSendSinglePartitionMsg::ZYRPSendSinglePartitionMsg(long count, int task)
    : ZYRPSendVar121Msg(12, countPayload(count, task), 4) {
    if (pivData == nullptr) {
        ivValid = 0;
    }
}

short ZYRPRecvSinglePartitionMsg::Receive(long& count) const {
    count = 0;
    if (!ivValid) {
        return reportInvalid("ZYRPRecvSinglePartitionMsg");
    }
    ZYRPWireReader r(pivData, ivDataLength);
    int32_t c = 0;
    // The length is tested first, so nothing is read from a payload that is not exactly one int32.
    // A negative count is refused too, as the sender never packs one. The caller's count stays 0
    // in each of these cases.
    if (ivDataLength != 4 || r.getInt32(c) < 0 || c < 0) {
        std::string from = std::to_string(ivPartnerTask);
        return ZYRMsg::exception(-2, 2, cvBadPeerData, "ZYRPRecvSinglePartitionMsg", from.c_str());
    }
    count = c;
    return 0;
}

// --- Segment id -----------------------------------------------------------------

ZYRPSendSegmentIdMsg::ZYRPSendSegmentIdMsg(long segmentId, long destination)
    : ZYRPSendFix121Msg(static_cast<int>(destination)) {
    // The id goes into the block as a native word and is read back with word(), so it must fit in
    // an int32.
    setWord(block(), 0, segmentId);
}

short ZYRPRecvSegmentIdMsg::Receive(long& segmentId) const {
    segmentId = 0;
    // A failed receive leaves a block that was never filled.
    if (!ivValid) {
        return reportInvalid("ZYRPRecvSegmentIdMsg::Receive");
    }
    segmentId = word(pivData, 0);
    return 0;
}

// --- Completion -----------------------------------------------------------------

namespace {

// The block is zero-filled, so the words that a sender does not set go out as 0 and not as
// leftover memory.
char* newBlock() {
    return new char[ZYRPMsg::cvBlockSize]();
}

} // namespace

ZYRPSendCompletionMsg::ZYRPSendCompletionMsg(long value)
    : ZYRPSendSel121Msg(newBlock(), cvBlockSize) {
    setWord(pivData, 0, value);
}

ZYRPRecvCompletionMsg::ZYRPRecvCompletionMsg(int source) {
    // Asks for up to a whole block, although Receive uses just its first word.
    receiveFrom(source, cvBlockSize, "ZYRPRecvCompletionMsg-CTOR - " ZYRP_MPI "_Recv");
}

short ZYRPRecvCompletionMsg::Receive(long& value) {
    value = 0;
    // A transfer that succeeded but brought fewer than four bytes holds no complete word 0 and is
    // treated like a failed one.
    if (!ivValid || ivDataLength < 4) {
        return reportInvalid("ZYRPRecvCompletionMsg::Receive");
    }
    value = word(pivData, 0);
    return 0;
}

// --- Record with handshake --------------------------------------------------------

ZYRPSendRecordMsg::ZYRPSendRecordMsg(short& rc, char* record, int length) {
    // The record is only taken over here. Nothing is sent until Send has received the master's
    // request, and rc tells the caller whether the buffer was accepted.
    adopt(record, length);
    // The destination is not known before Send, so the object carries this task's own number as
    // its partner.
    ivPartnerTask = ZYRDMPI::myTaskId();
    rc = ivValid ? 0 : -2;
}

// Carries out the slave's half of the handshake for both Send methods: wait for a request from
// dest, then act on it. endOnFinal selects the reaction to "_Final" and the place named in error
// reports. Each call answers one request, so it pairs with one ZYRPRecvRecordMsg built on the
// master with this task as source.
short ZYRPSendRecordMsg::answer(int dest, int& final, bool endOnFinal) {
    final = 0;
    const char* place = endOnFinal ? "ZYRPSendRecordMsg::Send" : "ZYRPSendRecordMsg::Send2";
    if (!ivValid) {
        return reportInvalid(place);
    }
    char request[cvHandshakeLength] = {};
    ZYRTaskStatus status;
    int rc = transferRecv(request, cvHandshakeLength, dest, cvDataTag, &status);
    if (rc != 0) {
        return reportTransport(endOnFinal ? "ZYRPSendRecordMsg::Send - " ZYRP_MPI "_Recv"
                                          : "ZYRPSendRecordMsg::Send2 - " ZYRP_MPI "_Recv",
                               rc);
    }
    // The first character alone decides: '@' asks for the record and '_' ends the exchange. The
    // texts in ZYRPRecvRecordMsg must keep these first characters.
    if (request[0] == '@') {
        rc = transferSend(pivData, static_cast<int>(ivDataLength), dest, cvDataTag);
        if (rc != 0) {
            return reportTransport(endOnFinal ? "ZYRPSendRecordMsg::Send - " ZYRP_MPI "_Send"
                                              : "ZYRPSendRecordMsg::Send2 - " ZYRP_MPI "_Send",
                                   rc);
        }
        return 0;
    }
    if (request[0] == '_') {
        // Here the caller decides what to do next. final was set to 0 at the start, so 1 can only
        // mean that the master asked for the end.
        if (!endOnFinal) {
            final = 1;
            return 0;
        }
        // The master wants no more: this task's part of the job is done.
        std::fflush(stdout);
        // MPI has to be finalized before a process ends normally. std::exit does not return and
        // does not destroy the local objects of the calling functions, so their destructors cannot
        // be relied on for cleanup.
        ZYRDMPI::finalize();
        std::exit(0);
    }
    return ZYRMsg::exception(-2, 2, cvBadHandshake);
}

short ZYRPSendRecordMsg::Send(int dest) {
    int final = 0;
    return answer(dest, final, true);
}

short ZYRPSendRecordMsg::Send(int dest, int& final) {
    return answer(dest, final, false);
}

// The master's half of the handshake, in the opposite order to answer(): the request goes out
// first, then the record comes in. If both sides began with a receive, each would wait for the
// other.
ZYRPRecvRecordMsg::ZYRPRecvRecordMsg(int source, int length) {
    static const char ready[cvHandshakeLength] = "@Ready";
    static const char finalText[cvHandshakeLength] = "_Final";
    // Any negative length selects "_Final". Length 0 is still a request for a record.
    const char* request = length < 0 ? finalText : ready;
    int rc = transferSend(request, cvHandshakeLength, source, cvDataTag);
    if (rc != 0) {
        reportTransport("ZYRPRecvRecordMsg-CTOR - " ZYRP_MPI "_Send", rc);
        return;
    }
    // The slave sends nothing after "_Final", so a receive here would wait for a record that does
    // not come.
    if (length < 0) {
        return;
    }
    receiveFrom(source, length, "// ZYRPRecvRecordMsg-CTOR - " ZYRP_MPI "_Recv");
}

// No transfer takes place. Setting the partner task makes the object look like a received one, so
// the holder need not distinguish the two origins.
ZYRPRecvRecordMsg::ZYRPRecvRecordMsg(char* record, int length, int task) {
    adopt(record, length);
    ivPartnerTask = task;
}

// The index is read through the wire codec and not with word(), as the record is big-endian. Each
// call starts a new reader at the first byte, so it can be repeated without disturbing other
// readers of the record.
long ZYRPRecvRecordMsg::getRecordIndex() const {
    if (!ivValid || ivDataLength < 4) {
        return -1;
    }
    ZYRPWireReader r(pivData, 4);
    int32_t index = -1;
    r.getInt32(index);
    return index;
}

// --- An input result's settings ---------------------------------------------------

namespace {

// Gives the payload size at 8 bytes a double: two discrete and three continuous values make 40.
// The third list is empty by default because distance units have just two field kinds.
long sizeOf(const std::vector<double>& a, const std::vector<double>& b,
            const std::vector<double>& c = {}) {
    return 8 * static_cast<long>(a.size() + b.size() + c.size());
}

// The same for int values at 4 bytes each, since putAll writes them as int32. Lists of 1, 2 and 1
// values make 16.
long sizeOf(const std::vector<int>& a, const std::vector<int>& b, const std::vector<int>& c) {
    return 4 * static_cast<long>(a.size() + b.size() + c.size());
}

// A new buffer of `length` bytes written by `fill`.
template <class Fill> char* packed(long length, Fill fill) {
    // A length of 0 still gets a buffer of one byte, while the writer is told the real length.
    char* data = new char[length > 0 ? length : 1]();
    ZYRPWireWriter w(data, length);
    fill(w);
    return data;
}

// The element type picks the wire form at compile time: 8 bytes for a double, 4 for anything else.
// The sizeOf overloads have to agree with this, or the buffer and its contents no longer match.
template <class T> void putAll(ZYRPWireWriter& w, const std::vector<T>& values) {
    for (T v : values) {
        if constexpr (std::is_same_v<T, double>) {
            w.putDouble(v);
        } else {
            w.putInt32(static_cast<int32_t>(v));
        }
    }
}

// Replaces the previous contents of the vector with n values read from the current position. n
// must not be negative, since it is converted to an unsigned size.
template <class T> void getAll(ZYRPWireReader& r, long n, std::vector<T>& to) {
    to.assign(static_cast<size_t>(n), T());
    for (T& v : to) {
        if constexpr (std::is_same_v<T, double>) {
            r.getDouble(v);
        } else {
            int32_t i = 0;
            r.getInt32(i);
            v = i;
        }
    }
}

// The received data, checked to be `length` bytes long (none for no
// field): 3128 for an invalid object, 3139 for another length.
short payloadOf(const ZYRPRecvTypedVar12NMsg& msg, long length, const char* className,
                const char*& data) {
    char* received = nullptr;
    data = nullptr;
    // Receive has already reported the error, so it is only passed on here.
    if (msg.Receive(received) < 0) {
        return -2;
    }
    // The exact match is what allows getAll and getFlagged to ignore the reader's return codes: a
    // payload with a missing or an extra field never reaches them.
    if (msg.getDataLength() != length) {
        std::string task = std::to_string(msg.getPartnerTask());
        return ZYRMsg::exception(-2, 2, cvBadPeerData, className, task.c_str());
    }
    data = received;
    return 0;
}

// A flag, then the values of the three field kinds.
template <class T>
void getFlagged(ZYRPWireReader& r, int& flag, long nDiscNum, long nDiscNon, long nCont,
                std::vector<T>& discNum, std::vector<T>& discNon, std::vector<T>& cont) {
    int32_t f = 0;
    // The flag is read first because the senders write it directly before the values. The three
    // lists follow without any counts between them, so their order and the counts passed in are
    // the only way to tell them apart.
    r.getInt32(f);
    flag = f;
    getAll(r, nDiscNum, discNum);
    getAll(r, nDiscNon, discNon);
    getAll(r, nCont, cont);
}

} // namespace

// The buffer is filled while the base constructor's arguments are evaluated. The lists must go in
// the order in which Receive takes them out; two discrete units and one continuous unit make 24
// bytes.
ZYRPSendBcastDistUnitMsg::ZYRPSendBcastDistUnitMsg(const std::vector<double>& discNum,
                                                   const std::vector<double>& cont)
    : ZYRPSendVar12NMsg(10,
                        packed(sizeOf(discNum, cont),
                               [&](ZYRPWireWriter& w) {
                                   putAll(w, discNum);
                                   putAll(w, cont);
                               }),
                        sizeOf(discNum, cont)) {}

short ZYRPRecvBcastDistUnitMsg::Receive(long nDiscNum, long nCont, std::vector<double>& discNum,
                                        std::vector<double>& cont) const {
    // The expected length comes from the receiver's own field counts, not from the message. The
    // output vectors are touched only after payloadOf has accepted it.
    const long length = 8 * (nDiscNum + nCont);
    const char* data = nullptr;
    if (payloadOf(*this, length, "ZYRPRecvBcastDistUnitMsg", data) < 0) {
        return -2;
    }
    ZYRPWireReader r(data, length);
    getAll(r, nDiscNum, discNum);
    getAll(r, nCont, cont);
    return 0;
}

// The 12 extra bytes are the version (8) and the flag (4). With 1, 2 and 1 fields the payload is
// 12 + 32 = 44 bytes.
ZYRPSendBcastFldWeightMsg::ZYRPSendBcastFldWeightMsg(double version, int fieldWeighting,
                                                     const std::vector<double>& discNum,
                                                     const std::vector<double>& discNon,
                                                     const std::vector<double>& cont)
    : ZYRPSendVar12NMsg(11,
                        packed(12 + sizeOf(discNum, discNon, cont),
                               [&](ZYRPWireWriter& w) {
                                   w.putDouble(version);
                                   w.putInt32(fieldWeighting);
                                   putAll(w, discNum);
                                   putAll(w, discNon);
                                   putAll(w, cont);
                               }),
                        12 + sizeOf(discNum, discNon, cont)) {}

short ZYRPRecvBcastFldWeightMsg::Receive(long nDiscNum, long nDiscNon, long nCont, double& version,
                                         int& fieldWeighting, std::vector<double>& discNum,
                                         std::vector<double>& discNon,
                                         std::vector<double>& cont) const {
    const long length = 12 + 8 * (nDiscNum + nDiscNon + nCont);
    const char* data = nullptr;
    if (payloadOf(*this, length, "ZYRPRecvBcastFldWeightMsg", data) < 0) {
        return -2;
    }
    ZYRPWireReader r(data, length);
    // The version stands before the flag, so it must be taken out before getFlagged reads on from
    // there.
    r.getDouble(version);
    getFlagged(r, fieldWeighting, nDiscNum, nDiscNon, nCont, discNum, discNon, cont);
    return 0;
}

// The flag takes 4 bytes, so 1, 2 and 1 fields make 4 + 16 = 20. ZYRPSendSinglePartitionMsg also
// uses type number 12, but as a one-to-one message, so the number alone does not identify a kind.
ZYRPSendBcastValWeightMsg::ZYRPSendBcastValWeightMsg(int valueWeighting,
                                                     const std::vector<int>& discNum,
                                                     const std::vector<int>& discNon,
                                                     const std::vector<int>& cont)
    : ZYRPSendVar12NMsg(12,
                        packed(4 + sizeOf(discNum, discNon, cont),
                               [&](ZYRPWireWriter& w) {
                                   w.putInt32(valueWeighting);
                                   putAll(w, discNum);
                                   putAll(w, discNon);
                                   putAll(w, cont);
                               }),
                        4 + sizeOf(discNum, discNon, cont)) {}

short ZYRPRecvBcastValWeightMsg::Receive(long nDiscNum, long nDiscNon, long nCont,
                                         int& valueWeighting, std::vector<int>& discNum,
                                         std::vector<int>& discNon, std::vector<int>& cont) const {
    // Must stay equal to the size computed by the sender; a field added on one side only makes
    // every message fail the length test.
    const long length = 4 + 4 * (nDiscNum + nDiscNon + nCont);
    const char* data = nullptr;
    if (payloadOf(*this, length, "ZYRPRecvBcastValWeightMsg", data) < 0) {
        return -2;
    }
    ZYRPWireReader r(data, length);
    getFlagged(r, valueWeighting, nDiscNum, nDiscNon, nCont, discNum, discNon, cont);
    return 0;
}
