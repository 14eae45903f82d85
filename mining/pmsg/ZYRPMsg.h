// ZYRPMsg: the message layer of the descriptive-statistics and clustering
// programs on MPI. A message is an object: a sending object is built with
// its payload and sent with Send; a receiving object receives in its
// constructor and afterwards holds the data, or stays invalid. Every
// transfer moves bytes through the kernel's task network on the world group.
//
// Families: fixed one-to-one and one-to-all (a 100-byte block), variable
// one-to-one and one-to-all (a 100-byte pilot block with type and length as
// native int32, then the data), and selective one-to-one (data with tag 1
// from a sender the derived receiver picks). Unused block bytes are zero.
//
// The numbers reported for an invalid object, a type mismatch and a
// transport failure are class-level: 3128, 3127 and 3129 unless a program
// sets its own (the descriptive-statistics program: 10, 20 and 30).
#ifndef ZYR_MINING_PMSG_ZYRPMSG_H
#define ZYR_MINING_PMSG_ZYRPMSG_H

struct ZYRTaskStatus;

class ZYRPMsg {
public:
    ZYRPMsg();
    ~ZYRPMsg();
    ZYRPMsg(const ZYRPMsg&) = delete;
    ZYRPMsg& operator=(const ZYRPMsg&) = delete;

    static constexpr int cvBlockSize = 100;
    // The largest data part a pilot may announce.
    static constexpr long cvMaxDataLength = 1L << 30;
    static constexpr int cvPilotTag = 0;
    static constexpr int cvDataTag = 1;

    static long cvInvalidObjectNumber;
    static long cvTypeMismatchNumber;
    static long cvTransportFailureNumber;
    static void setMessageNumbers(long invalidObject, long typeMismatch, long transportFailure);
    // With idle waits a task that waits for a transfer gives the processor
    // up between its tests of it, leaving it to others instead of spinning
    // in the MPI library. Every task of a run chooses alike: broadcasts are
    // then begun without waiting, and such a broadcast matches only its own
    // kind.
    static void setIdleWaits(bool on);

    int getPartnerTask() const { return ivPartnerTask; }
    char* getData() const { return pivData; }
    long getDataLength() const { return ivDataLength; }
    int isValid() const { return ivValid; }

protected:
    // The transfers of every family, on the world group, waiting as chosen.
    static int transferSend(const void* data, int bytes, int dest, int tag);
    static int transferRecv(void* data, int capacity, int from, int tag, ZYRTaskStatus* status);
    static int transferBroadcast(void* data, long bytes, int root);
    static short reportInvalid(const char* place);
    static short reportTransport(const char* place, long code);
    static short reportMismatch(long received, const char* className);
    // Takes a caller's buffer over (valid when its length is usable).
    void adopt(char* data, long length);
    void allocateBlock();

    int ivPartnerTask = 0;
    char* pivData = nullptr;
    long ivDataLength = 0;
    int ivValid = 0;
};

// Returns 0 for an existing valid message; otherwise writes
// "New ZYRMsg <place>" on standard output and returns -2.
short checkPMsg(const ZYRPMsg* msg, const char* place);

// --- Fixed one-to-one ---------------------------------------------------------

class ZYRPFix121Msg : public ZYRPMsg {};

class ZYRPSendFix121Msg : public ZYRPFix121Msg {
public:
    // A zeroed 100-byte block for the destination task.
    explicit ZYRPSendFix121Msg(int dest);
    char* block() { return pivData; }
    short send();
};

class ZYRPRecvFix121Msg : public ZYRPFix121Msg {
public:
    explicit ZYRPRecvFix121Msg(int source);
};

// --- Fixed one-to-all ---------------------------------------------------------

class ZYRPFix12NMsg : public ZYRPMsg {};

class ZYRPSendFix12NMsg : public ZYRPFix12NMsg {
public:
    ZYRPSendFix12NMsg();
    char* block() { return pivData; }
    short Send();
};

class ZYRPRecvFix12NMsg : public ZYRPFix12NMsg {
public:
    explicit ZYRPRecvFix12NMsg(int root);
};

// --- Variable families --------------------------------------------------------

class ZYRPVarMsg : public ZYRPMsg {
public:
    // The type word of the pilot block.
    int getType() const;

protected:
    void setPilot(int type, long length);
    // The length word; -1 with the transport-failure message when it is out
    // of range.
    long announcedLength(const char* place) const;
    // After a valid receive: a type other than `expected` reports the
    // mismatch and leaves the object invalid.
    void checkType(int expected, const char* className);

    char ivPilot[cvBlockSize] = {};
};

class ZYRPVar121Msg : public ZYRPVarMsg {};

class ZYRPSendVar121Msg : public ZYRPVar121Msg {
public:
    // Takes the buffer over; valid when the length lies in [0, limit].
    ZYRPSendVar121Msg(int type, char* data, long length);
    short Send(int dest);
};

class ZYRPRecvVar121Msg : public ZYRPVar121Msg {
public:
    // The first pilot from any task, then the data from its sender.
    ZYRPRecvVar121Msg();
};

class ZYRPVar12NMsg : public ZYRPVarMsg {};

class ZYRPSendVar12NMsg : public ZYRPVar12NMsg {
public:
    ZYRPSendVar12NMsg(int type, char* data, long length);
    short Send();
};

class ZYRPRecvVar12NMsg : public ZYRPVar12NMsg {
public:
    explicit ZYRPRecvVar12NMsg(int root);
};

// --- Selective one-to-one -----------------------------------------------------

class ZYRPSel121Msg : public ZYRPMsg {};

class ZYRPSendSel121Msg : public ZYRPSel121Msg {
public:
    ZYRPSendSel121Msg(char* data, long length);
    short Send(int dest);
};

class ZYRPRecvSel121Msg : public ZYRPSel121Msg {
protected:
    ZYRPRecvSel121Msg() = default;
    // Receives up to `capacity` bytes from `source` with tag 1.
    void receiveFrom(int source, long capacity, const char* place);
};

#endif
