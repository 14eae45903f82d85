// The clustering program's message kinds on MPI, built on the families of
// the message layer. Blocks and pilots hold native int32 words; payloads are
// written by their users with the wire codec.
//
// A receiving object receives in its constructor and checks its kind: a
// trigger by word 0 of its block, a variable kind by the pilot's type word
// (3127 with the number received and the class name). A failed transfer
// leaves the object invalid with 3128 "<class>-CTOR".
#ifndef ZYR_MINING_DEMOCLUS_ZYRPCLUSMSG_H
#define ZYR_MINING_DEMOCLUS_ZYRPCLUSMSG_H

#include "mining/pmsg/ZYRPMsg.h"

#include <vector>

// --- Triggers (fixed one-to-all from task 0) ----------------------------------

class ZYRPSendTriggerMsg : public ZYRPSendFix12NMsg {
public:
    // Word 0 the kind's number, word 1 the value.
    ZYRPSendTriggerMsg(int number, long value);
};

class ZYRPRecvTriggerMsg : public ZYRPRecvFix12NMsg {
public:
    ZYRPRecvTriggerMsg(int root, int number, const char* className);
    // Word 1 of the block; 0 on an invalid object (3128 "<class>::Receive").
    short value(long& v) const;

private:
    const char* pivClassName;
};

#define ZYRP_TRIGGER_KIND(Name, Number)                                                            \
    class ZYRPSend##Name##Msg : public ZYRPSendTriggerMsg {                                        \
    public:                                                                                        \
        ZYRPSend##Name##Msg() : ZYRPSendTriggerMsg(Number, 0) {}                                   \
    };                                                                                             \
    class ZYRPRecv##Name##Msg : public ZYRPRecvTriggerMsg {                                        \
    public:                                                                                        \
        explicit ZYRPRecv##Name##Msg(int root)                                                     \
            : ZYRPRecvTriggerMsg(root, Number, "ZYRPRecv" #Name "Msg") {}                          \
        short Receive() const { return isValid() ? 0 : -2; }                                       \
    };

ZYRP_TRIGGER_KIND(TriggerInitModel, 3)
ZYRP_TRIGGER_KIND(TriggerRogues, 6)
ZYRP_TRIGGER_KIND(TriggerPartition, 11)

#undef ZYRP_TRIGGER_KIND

class ZYRPSendTriggerParallelReadMsg : public ZYRPSendTriggerMsg {
public:
    explicit ZYRPSendTriggerParallelReadMsg(long value) : ZYRPSendTriggerMsg(4, value) {}
};

class ZYRPRecvTriggerParallelReadMsg : public ZYRPRecvTriggerMsg {
public:
    explicit ZYRPRecvTriggerParallelReadMsg(int root)
        : ZYRPRecvTriggerMsg(root, 4, "ZYRPRecvTriggerParallelReadMsg") {}
    short Receive(long& v) const { return value(v); }
};

// --- Variable kinds -------------------------------------------------------------

class ZYRPRecvTypedVar121Msg : public ZYRPRecvVar121Msg {
public:
    ZYRPRecvTypedVar121Msg(int number, const char* className);
    // The data, still owned by the message; 3128 "<class>::Receive" and null
    // on an invalid object.
    short Receive(char*& data) const;

private:
    const char* pivClassName;
};

class ZYRPRecvTypedVar12NMsg : public ZYRPRecvVar12NMsg {
public:
    ZYRPRecvTypedVar12NMsg(int root, int number, const char* className);
    short Receive(char*& data) const;

private:
    const char* pivClassName;
};

#define ZYRP_VAR121_KIND(Name, Number)                                                             \
    class ZYRPSend##Name##Msg : public ZYRPSendVar121Msg {                                         \
    public:                                                                                        \
        ZYRPSend##Name##Msg(char* data, long length) : ZYRPSendVar121Msg(Number, data, length) {}  \
    };                                                                                             \
    class ZYRPRecv##Name##Msg : public ZYRPRecvTypedVar121Msg {                                    \
    public:                                                                                        \
        ZYRPRecv##Name##Msg() : ZYRPRecvTypedVar121Msg(Number, "ZYRPRecv" #Name "Msg") {}          \
    };
#define ZYRP_VAR12N_KIND(Name, Number)                                                             \
    class ZYRPSend##Name##Msg : public ZYRPSendVar12NMsg {                                         \
    public:                                                                                        \
        ZYRPSend##Name##Msg(char* data, long length) : ZYRPSendVar12NMsg(Number, data, length) {}  \
    };                                                                                             \
    class ZYRPRecv##Name##Msg : public ZYRPRecvTypedVar12NMsg {                                    \
    public:                                                                                        \
        explicit ZYRPRecv##Name##Msg(int root)                                                     \
            : ZYRPRecvTypedVar12NMsg(root, Number, "ZYRPRecv" #Name "Msg") {}                      \
    };

ZYRP_VAR12N_KIND(BcastSegments, 7)
ZYRP_VAR121_KIND(SingleAccumulators, 8)
ZYRP_VAR12N_KIND(BcastPartitions, 14)

#undef ZYRP_VAR121_KIND
#undef ZYRP_VAR12N_KIND

// --- An input result's settings (one-to-all from task 0, application) --------
//
// Values by field in the order active discrete numeric, active categorical,
// active continuous fields. The receivers know the numbers of fields from
// their own field lists: a payload of another length leaves nothing set and
// reports 3139.

class ZYRPSendBcastDistUnitMsg : public ZYRPSendVar12NMsg {
public:
    // The distance units of the discrete numeric, then of the continuous
    // fields (8 bytes each).
    ZYRPSendBcastDistUnitMsg(const std::vector<double>& discNum, const std::vector<double>& cont);
};

class ZYRPRecvBcastDistUnitMsg : public ZYRPRecvTypedVar12NMsg {
public:
    explicit ZYRPRecvBcastDistUnitMsg(int root)
        : ZYRPRecvTypedVar12NMsg(root, 10, "ZYRPRecvBcastDistUnitMsg") {}
    using ZYRPRecvTypedVar12NMsg::Receive;
    short Receive(long nDiscNum, long nCont, std::vector<double>& discNum,
                  std::vector<double>& cont) const;
};

class ZYRPSendBcastFldWeightMsg : public ZYRPSendVar12NMsg {
public:
    // The result version, the field-weighting flag and one weight a field:
    // 8 x fields + 12 bytes whatever the flag.
    ZYRPSendBcastFldWeightMsg(double version, int fieldWeighting,
                              const std::vector<double>& discNum,
                              const std::vector<double>& discNon, const std::vector<double>& cont);
};

class ZYRPRecvBcastFldWeightMsg : public ZYRPRecvTypedVar12NMsg {
public:
    explicit ZYRPRecvBcastFldWeightMsg(int root)
        : ZYRPRecvTypedVar12NMsg(root, 11, "ZYRPRecvBcastFldWeightMsg") {}
    using ZYRPRecvTypedVar12NMsg::Receive;
    short Receive(long nDiscNum, long nDiscNon, long nCont, double& version, int& fieldWeighting,
                  std::vector<double>& discNum, std::vector<double>& discNon,
                  std::vector<double>& cont) const;
};

class ZYRPSendBcastValWeightMsg : public ZYRPSendVar12NMsg {
public:
    // The value-weighting flag and one weighting type a field: 4 x fields +
    // 4 bytes.
    ZYRPSendBcastValWeightMsg(int valueWeighting, const std::vector<int>& discNum,
                              const std::vector<int>& discNon, const std::vector<int>& cont);
};

class ZYRPRecvBcastValWeightMsg : public ZYRPRecvTypedVar12NMsg {
public:
    explicit ZYRPRecvBcastValWeightMsg(int root)
        : ZYRPRecvTypedVar12NMsg(root, 12, "ZYRPRecvBcastValWeightMsg") {}
    using ZYRPRecvTypedVar12NMsg::Receive;
    short Receive(long nDiscNum, long nDiscNon, long nCont, int& valueWeighting,
                  std::vector<int>& discNum, std::vector<int>& discNon,
                  std::vector<int>& cont) const;
};

// One task's record count: exactly 4 bytes, a big-endian int32. A count that
// does not fit leaves the object invalid with 3149.
class ZYRPSendSinglePartitionMsg : public ZYRPSendVar121Msg {
public:
    ZYRPSendSinglePartitionMsg(long count, int task);
};

class ZYRPRecvSinglePartitionMsg : public ZYRPRecvTypedVar121Msg {
public:
    ZYRPRecvSinglePartitionMsg() : ZYRPRecvTypedVar121Msg(12, "ZYRPRecvSinglePartitionMsg") {}
    // The count (0 on an invalid object, 3128; 3139 for a payload that is
    // not one count).
    short Receive(long& count) const;
};

// --- Segment id (fixed one-to-one, master to one slave) -----------------------

class ZYRPSendSegmentIdMsg : public ZYRPSendFix121Msg {
public:
    ZYRPSendSegmentIdMsg(long segmentId, long destination);
};

class ZYRPRecvSegmentIdMsg : public ZYRPRecvFix121Msg {
public:
    explicit ZYRPRecvSegmentIdMsg(int source) : ZYRPRecvFix121Msg(source) {}
    // Word 0; an invalid object reports 3128 and gives 0.
    short Receive(long& segmentId) const;
};

// --- Completion (selective one-to-one, slave to master) -----------------------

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

// --- Record with handshake (slave to master on the master's request) ----------

class ZYRPSendRecordMsg : public ZYRPMsg {
public:
    // Takes the record buffer over.
    ZYRPSendRecordMsg(short& rc, char* record, int length);
    // Waits for the master's request: "@Ready" sends the record, "_Final"
    // finalises and ends the process with exit status 0, anything else 3130.
    short Send(int dest);
    // The same, but "_Final" sets `final` to 1 and returns 0.
    short Send(int dest, int& final);

private:
    short answer(int dest, int& final, bool endOnFinal);
};

class ZYRPRecvRecordMsg : public ZYRPRecvSel121Msg {
public:
    // Length -1 sends "_Final" and leaves the object invalid; otherwise
    // "@Ready", then receives at most `length` bytes.
    ZYRPRecvRecordMsg(int source, int length);
    // A record the master holds itself, taken over as if task `task` had
    // sent it: the master's own records wait in the collector beside the
    // slaves' ones.
    ZYRPRecvRecordMsg(char* record, int length, int task);
    // Word 0 of the record (big-endian int32), -1 on an invalid object.
    long getRecordIndex() const;
};

#endif
