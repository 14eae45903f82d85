// pmsg_check: the message layer under MPI, run with two or more tasks.
//
//   pmsg_check [desc]
//     With "desc" the layer reports the descriptive-statistics numbers
//     (10, 20, 30) instead of 3128, 3127 and 3129.
//
// Every task checks the task record, then task 0 and the others pass each
// family's payload, an empty variable message, a message of the wrong type
// and a pilot that announces -1 bytes; invalid objects and checkPMsg are
// checked on every task. Each task prints "FAIL ..." lines for what went
// wrong; the exit code is the number of failures on any task (0: passed).
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "mining/pmsg/ZYRPMsg.h"
#include "mining/pmsg/ZYRSMpiTask.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

int cvFailures = 0;

void check(bool ok, const std::string& what) {
    if (!ok) {
        ++cvFailures;
        std::fprintf(stderr, "FAIL task %d: %s\n", ZYRSMpiTask::taskID, what.c_str());
    }
}

long lastNumber() {
    ZYR_Component component = 0;
    long number = 0;
    ZYRMsg::getLastException(component, number);
    return number;
}

// A receiver of the test's own type 7.
class RecvTypedMsg : public ZYRPRecvVar121Msg {
public:
    RecvTypedMsg() { checkType(7, "RecvTypedMsg"); }
};

// What checkPMsg writes on standard output, and its result.
std::string checkOutput(const ZYRPMsg* msg, const char* place, short& rc) {
    std::fflush(stdout);
    int saved = dup(1);
    char name[] = "/tmp/pmsgcheckXXXXXX";
    int fd = mkstemp(name);
    dup2(fd, 1);
    rc = checkPMsg(msg, place);
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string text;
    char buf[256];
    lseek(fd, 0, SEEK_SET);
    ssize_t n = 0;
    while ((n = read(fd, buf, sizeof buf)) > 0) {
        text.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    unlink(name);
    return text;
}

char* payload(long n, int seed) {
    char* data = new char[n > 0 ? n : 1];
    for (long i = 0; i < n; ++i) {
        data[i] = static_cast<char>((i * 7 + seed) & 0xff);
    }
    return data;
}

bool samePayload(const char* data, long n, int seed) {
    for (long i = 0; i < n; ++i) {
        if (data[i] != static_cast<char>((i * 7 + seed) & 0xff)) {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool desc = argc > 1 && std::strcmp(argv[1], "desc") == 0;
    long invalidNumber = desc ? 10 : 3128;
    long mismatchNumber = desc ? 20 : 3127;
    long transportNumber = desc ? 30 : 3129;
    if (desc) {
        ZYRPMsg::setMessageNumbers(10, 20, 30);
    }

    char* before[8] = {};
    for (int i = 0; i < argc && i < 8; ++i) {
        before[i] = argv[i];
    }
    if (ZYRSMpiTask::startTask(int(argc), argv) != 0) {
        return 99;
    }
    for (int i = 0; i < argc && i < 8; ++i) {
        check(argv[i] == before[i], "the by-value start changed the argument list");
    }
    const int me = ZYRSMpiTask::taskID;
    const int n = ZYRSMpiTask::Ntasks;
    check(n >= 2, "fewer than two tasks");
    check(ZYRSMpiTask::thisIsTheMaster == (me == 0 ? 1 : 0), "master flag");
    check(ZYRSMpiTask::processorNameLen > 0, "processor name");

    // Invalid objects make no transfer and report the invalid-object number.
    {
        ZYRPSendVar121Msg bad(1, nullptr, 5);
        check(!bad.isValid(), "a null buffer of 5 bytes is valid");
        check(bad.Send(0) == -2 && lastNumber() == invalidNumber, "Send of an invalid object");
        ZYRPSendVar121Msg negative(1, nullptr, -1);
        check(!negative.isValid(), "a negative length is valid");
        ZYRPSendSel121Msg sel(nullptr, 3);
        check(sel.Send(0) == -2 && lastNumber() == invalidNumber, "selective Send on invalid");
        short rc = 0;
        std::string text = checkOutput(&bad, "place A", rc);
        check(rc == -2 && text == "New ZYRMsg <place A>\n", "checkPMsg invalid: " + text);
        text = checkOutput(nullptr, "place B", rc);
        check(rc == -2 && text == "New ZYRMsg <place B>\n", "checkPMsg null: " + text);
        ZYRPSendVar121Msg good(1, nullptr, 0);
        text = checkOutput(&good, "place C", rc);
        check(rc == 0 && text.empty(), "checkPMsg valid: " + text);
    }

    // Variable one-to-one: each other task sends a payload of 10 * task
    // bytes (task 1: 10, ...) and an empty one; task 0 takes them in
    // arrival order and learns the sender from the message.
    if (me == 0) {
        int seen[64] = {};
        for (int k = 0; k < 2 * (n - 1); ++k) {
            ZYRPRecvVar121Msg msg;
            check(checkPMsg(&msg, "var121 recv") == 0, "var121 receive");
            int from = msg.getPartnerTask();
            check(from > 0 && from < n, "var121 partner");
            if (msg.getType() == 3) {
                check(msg.getDataLength() == 10L * from &&
                          samePayload(msg.getData(), msg.getDataLength(), from),
                      "var121 payload");
            } else {
                check(msg.getType() == 4 && msg.getDataLength() == 0, "var121 empty");
            }
            ++seen[from & 63];
        }
        for (int t = 1; t < n; ++t) {
            check(seen[t] == 2, "var121 count of task " + std::to_string(t));
        }
    } else {
        ZYRPSendVar121Msg msg(3, payload(10L * me, me), 10L * me);
        check(msg.Send(0) == 0, "var121 send");
        ZYRPSendVar121Msg empty(4, nullptr, 0);
        check(empty.Send(0) == 0, "var121 empty send");
    }

    // The fixed one-to-one block shares tag 0 with the pilots: every phase
    // ends before the next begins, so no block meets a receiver of another.
    ZYRDMPI::barrier();

    // Fixed one-to-one, then selective one-to-one, from the last task to 0.
    if (me == n - 1) {
        ZYRPSendFix121Msg fix(0);
        std::memcpy(fix.block(), "fixed block", 12);
        check(fix.send() == 0, "fix121 send");
        ZYRPSendSel121Msg sel(payload(333, 5), 333);
        check(sel.Send(0) == 0, "sel121 send");
    } else if (me == 0) {
        ZYRPRecvFix121Msg fix(n - 1);
        check(fix.isValid() && fix.getDataLength() == 100 &&
                  std::memcmp(fix.getData(), "fixed block", 12) == 0 && fix.getData()[99] == 0,
              "fix121 payload");
        struct SelRecv : ZYRPRecvSel121Msg {
            explicit SelRecv(int source) { receiveFrom(source, 1000, "SelRecv"); }
        } sel(n - 1);
        check(sel.isValid() && sel.getDataLength() == 333 && samePayload(sel.getData(), 333, 5) &&
                  sel.getPartnerTask() == n - 1,
              "sel121 payload");
    }

    ZYRDMPI::barrier();

    // Broadcasts from task 1: a fixed block, a variable one and an empty one.
    const int root = 1;
    if (me == root) {
        ZYRPSendFix12NMsg fix;
        std::memcpy(fix.block(), "all of you", 11);
        check(fix.Send() == 0, "fix12n send");
        ZYRPSendVar12NMsg var(9, payload(4097, 3), 4097);
        check(var.Send() == 0, "var12n send");
        ZYRPSendVar12NMsg empty(9, nullptr, 0);
        check(empty.Send() == 0, "var12n empty send");
    } else {
        ZYRPRecvFix12NMsg fix(root);
        check(fix.isValid() && std::memcmp(fix.getData(), "all of you", 11) == 0, "fix12n payload");
        ZYRPRecvVar12NMsg var(root);
        check(var.isValid() && var.getType() == 9 && var.getDataLength() == 4097 &&
                  samePayload(var.getData(), 4097, 3),
              "var12n payload");
        ZYRPRecvVar12NMsg empty(root);
        check(empty.isValid() && empty.getDataLength() == 0, "var12n empty");
    }

    ZYRDMPI::barrier();

    // A receiver of type 7 gets type 8, then a pilot that announces -1.
    if (me == 1) {
        ZYRPSendVar121Msg wrong(8, payload(5, 1), 5);
        check(wrong.Send(0) == 0, "wrong-type send");
        char pilot[100] = {};
        int32_t words[2] = {7, -1};
        std::memcpy(pilot, words, sizeof words);
        check(ZYRDMPI::send(pilot, 100, 0, 0) == 0, "damaged pilot send");
    } else if (me == 0) {
        RecvTypedMsg typed;
        check(!typed.isValid() && lastNumber() == mismatchNumber, "type mismatch");
        ZYRPRecvVar121Msg damaged;
        check(!damaged.isValid() && lastNumber() == transportNumber && damaged.getData() == nullptr,
              "pilot announcing -1 bytes");
    }

    int32_t mine = cvFailures;
    int32_t worst = 0;
    ZYRDMPI::allreduce(&mine, &worst, 1, ZYRReduceOp::Max);
    ZYRDMPI::finalize();
    return worst;
}
