// The master's collector of record messages: holders per task, filled by
// asking each slave for its next record, emptied as the master takes them.
#include "mining/democlus/ZYRSMsgCollector.h"

#include "kernel/base/ZYRMsg.h"
#include "mining/democlus/ZYRSParallelSettings.h"
#include "mining/democlus/ZYRSRecordLayout.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

namespace {

// These numbers drive a cycle: fillVacancies puts one record message into each active empty
// holder, nextTask picks the holder to serve, getMsg lends its message and clearMsg empties it for
// the next fill. The first four are message numbers; the last two are special values of a
// message's record index. End of data switches a holder off, whereas a no-record message stays in
// its holder until cleared.
constexpr long cvNoCollector = 301;
constexpr long cvInactiveHolder = 304;
constexpr long cvOutsideHolders = 3131;
constexpr long cvBadPeerData = 3139;
constexpr long cvNoRecordWanted = -2;
constexpr long cvEndOfData = -1;

} // namespace

MsgCollector::MsgCollector(short& rc, long tasks, long recordLength, int dataStoredLocally,
                           LocalSource local)
    : ivRecordLength(recordLength), ivDataStoredLocally(dataStoredLocally),
      ivLocal(std::move(local)) {
    rc = 0;
    try {
        // A task count of 0 or less gives a collector without holders.
        ivHolders.resize(static_cast<size_t>(tasks > 0 ? tasks : 0));
    } catch (const std::bad_alloc&) {
        rc = ZYRMsg::exception(-2, 2, cvNoCollector);
        return;
    }
    initialise();
}

// Drops all held messages, so pointers obtained from getMsg become invalid. Holder 0 stands for
// the local source and takes part only if data is stored locally.
short MsgCollector::initialise() {
    for (size_t t = 0; t < ivHolders.size(); ++t) {
        ivHolders[t].msg.reset();
        ivHolders[t].active = t == 0 ? ivDataStoredLocally : 1;
    }
    return 0;
}

// Fills holders in task order and stops at the first failure; holders filled before it keep their
// messages, and the failing one stays active and empty.
short MsgCollector::fillVacancies() {
    for (size_t t = 0; t < ivHolders.size(); ++t) {
        Holder& h = ivHolders[t];
        if (!h.active || h.msg != nullptr) {
            continue;
        }
        std::unique_ptr<ZYRPRecvRecordMsg> msg;
        short rc = 0;
        if (t == 0) {
            rc = ivLocal ? ivLocal(msg) : -2;
        } else {
            msg = std::make_unique<ZYRPRecvRecordMsg>(static_cast<int>(t),
                                                      static_cast<int>(ivRecordLength));
        }
        if (rc < 0 || msg == nullptr || !msg->isValid()) {
            std::printf("New ZYRMsg <%s>\n", "Collector unable to get message\n");
            std::fflush(stdout);
            return -2;
        }
        // A damaged index word must not be taken for another record.
        const long index = msg->getRecordIndex();
        const auto& counts = ZYRSParallelSettings::partition;
        // Record indexes count from 1, so with 100 records in the partition 0 and 101 are
        // rejected. A task without a partition entry gets only the lower check.
        if (index != cvEndOfData && index != cvNoRecordWanted &&
            (index < 1 || (t < counts.size() && index > counts[t]))) {
            return ZYRMsg::exception(-2, 2, cvBadPeerData, "record message: index word",
                                     std::to_string(t).c_str());
        }
        // The end marker is not stored: the holder turns inactive and is not asked again until
        // initialise.
        if (index == cvEndOfData) {
            h.active = 0;
            continue;
        }
        h.msg = std::move(msg);
    }
    return 0;
}

int MsgCollector::vacancies() const {
    for (const Holder& h : ivHolders) {
        if (h.active && h.msg == nullptr) {
            return 1;
        }
    }
    return 0;
}

int MsgCollector::noneActive() const {
    for (const Holder& h : ivHolders) {
        if (h.active) {
            return 0;
        }
    }
    return 1;
}

// A task number out of range simply counts as inactive, without the message that getMsg raises.
int MsgCollector::isActive(long task) const {
    return task >= 0 && task < static_cast<long>(ivHolders.size()) &&
           ivHolders[static_cast<size_t>(task)].active;
}

short MsgCollector::outside(long task) const {
    std::string t = std::to_string(task);
    std::string last = std::to_string(static_cast<long>(ivHolders.size()) - 1);
    return ZYRMsg::exception(-2, 2, cvOutsideHolders, t.c_str(), last.c_str());
}

// The collector keeps ownership, so msg is valid only until clearMsg or initialise. An active but
// empty holder gives 0 with a null msg, so callers must test the pointer too.
short MsgCollector::getMsg(long task, ZYRPRecvRecordMsg*& msg) {
    msg = nullptr;
    if (task < 0 || task >= static_cast<long>(ivHolders.size())) {
        return outside(task);
    }
    Holder& h = ivHolders[static_cast<size_t>(task)];
    if (!h.active) {
        return ZYRMsg::exception(-2, 2, cvInactiveHolder, std::to_string(task).c_str());
    }
    msg = h.msg.get();
    return 0;
}

// Leaves the active flag alone, which is what makes the holder a vacancy for the next
// fillVacancies.
short MsgCollector::clearMsg(long task) {
    if (task < 0 || task >= static_cast<long>(ivHolders.size())) {
        return outside(task);
    }
    ivHolders[static_cast<size_t>(task)].msg.reset();
    return 0;
}

// Picks the held record with the smallest global number: 12 from task 1 and 7 from task 2 give
// task 2, and equal numbers go to the lower task. Empty holders are passed over, so fill vacancies
// first or a smaller number may be missed. The result is -1 when no holder has a usable record.
long MsgCollector::nextTask(const ZYRSRecordLayout& layout) const {
    long best = -1;
    long bestNumber = INT32_MAX;
    for (size_t t = 0; t < ivHolders.size(); ++t) {
        const Holder& h = ivHolders[t];
        if (!h.active || h.msg == nullptr) {
            continue;
        }
        const long index = h.msg->getRecordIndex();
        if (index == cvNoRecordWanted || index < 1) {
            continue;
        }
        const long number = layout.globalNumber(static_cast<long>(t), index);
        if (number > 0 && number < bestNumber) {
            best = static_cast<long>(t);
            bestNumber = number;
        }
    }
    return best;
}
