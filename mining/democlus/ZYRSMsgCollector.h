// The master's collector of record messages in a parallel clustering run:
// one holder per task with at most one pending record, filled on request,
// from which the master takes the records in global record order.
#ifndef ZYR_MINING_DEMOCLUS_ZYRSMSGCOLLECTOR_H
#define ZYR_MINING_DEMOCLUS_ZYRSMSGCOLLECTOR_H

#include "mining/democlus/ZYRPClusMsg.h"

#include <functional>
#include <memory>
#include <vector>

class ZYRSRecordLayout;

class MsgCollector {
public:
    // The master's own next record message (an end marker when it has no
    // more); a negative code is a failure.
    using LocalSource = std::function<short(std::unique_ptr<ZYRPRecvRecordMsg>&)>;

    // One holder per task, each active and empty; holder 0 only active when
    // the master holds data of its own. 301 when the holders cannot be had.
    MsgCollector(short& rc, long tasks, long recordLength, int dataStoredLocally,
                 LocalSource local);
    // Every holder active and empty again (holder 0 as at construction).
    short initialise();
    // Gives every active, empty holder its task's next record message, in
    // task order; the end marker (-1) makes a holder inactive. -2 when a
    // message cannot be had; 3139 for an index word other than -2, -1 or
    // 1 to the task's record count (ZYRSParallelSettings::partition).
    short fillVacancies();
    int vacancies() const;
    int noneActive() const;
    int isActive(long task) const;
    // 3131 for a task outside the holders, 304 for an inactive holder;
    // otherwise `msg` is the pending message or null.
    short getMsg(long task, ZYRPRecvRecordMsg*& msg);
    // 3131 for a task outside the holders; the holder keeps its active flag.
    short clearMsg(long task);
    // Among the active holders whose message is a record (index word not
    // -2), the task whose record has the smallest global number; -1 when
    // there is none. Ties cannot occur: global numbers are unique.
    long nextTask(const ZYRSRecordLayout& layout) const;

private:
    struct Holder {
        int active = 1;
        std::unique_ptr<ZYRPRecvRecordMsg> msg;
    };
    short outside(long task) const;

    std::vector<Holder> ivHolders;
    long ivRecordLength;
    int ivDataStoredLocally;
    LocalSource ivLocal;
};

#endif
