// clusmsg_check: the clustering program's message kinds under MPI, run with
// two tasks. Task 0 plays the master and task 1 the slave: every kind
// carries its payload, a trigger of another kind is refused with 3127, the
// record handshake answers "@Ready" and "_Final", and invalid objects report
// 3128, and the master's collector takes the records of both tasks in
// global record order; an input result's units and weights travel whole.
// Each task prints "FAIL ..." lines; the exit code is the number of
// failures (0: passed).
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "mining/democlus/ZYRPClusMsg.h"
#include "mining/democlus/ZYRSMsgCollector.h"
#include "mining/democlus/ZYRSParallelSettings.h"
#include "mining/democlus/ZYRSRecordLayout.h"
#include "mining/pmsg/ZYRSMpiTask.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Counted per process: each task adds up its own failures and returns them from main.
int cvFailures = 0;

// A failed check only counts and prints; it doesn't leave the step. The sends and receives after
// it still run, so the two tasks stay paired. The text goes to stderr, which keeps it out of what
// printed() captures from standard output.
void check(bool ok, const std::string& what) {
    if (!ok) {
        ++cvFailures;
        std::fprintf(stderr, "FAIL task %d: %s\n", ZYRSMpiTask::taskID, what.c_str());
    }
}

// Reads the most recent exception, so it belongs right after the failing call. The checks rely on
// && for that: the call on the left runs first, then its number is read.
long lastNumber() {
    ZYR_Component component = 0;
    long number = 0;
    ZYRMsg::getLastException(component, number);
    return number;
}

// Byte i is (i * 7 + seed) mod 256, so seed 3 starts 3, 10, 17. As 7 shares no factor with 256,
// the pattern repeats only after 256 bytes and a smaller shift shows up. At least one byte is
// allocated, even for n = 0.
char* payload(long n, int seed) {
    char* data = new char[n > 0 ? n : 1];
    for (long i = 0; i < n; ++i) {
        data[i] = static_cast<char>((i * 7 + seed) & 0xff);
    }
    return data;
}

// Rebuilds the pattern of payload() with the same seed. A null pointer fails only when n is above
// 0. Both sides are compared as char, so values above 127 match whatever the sign of char.
bool samePayload(const char* data, long n, int seed) {
    for (long i = 0; i < n; ++i) {
        if (data == nullptr || data[i] != static_cast<char>((i * 7 + seed) & 0xff)) {
            return false;
        }
    }
    return true;
}

// A segment-id receiver whose object went bad after its receive.
class BrokenSegmentIdMsg : public ZYRPRecvSegmentIdMsg {
public:
    // The base constructor runs first and takes the message off the wire; only then is the object
    // marked invalid. The master therefore sends a second segment id just for this object.
    explicit BrokenSegmentIdMsg(int source) : ZYRPRecvSegmentIdMsg(source) { ivValid = 0; }
};

// Builds an 8-byte record whose first four bytes hold the index as a 32-bit two's complement
// number, highest byte first; the rest stay zero. 42 gives 00 00 00 2A and -1 gives FF FF FF FF.
// The unsigned copy keeps the shifts well defined for negative indexes.
char* indexWord(long index) {
    char* rec = new char[8]();
    uint32_t u = static_cast<uint32_t>(static_cast<int32_t>(index));
    for (int b = 0; b < 4; ++b) {
        rec[b] = static_cast<char>((u >> (24 - 8 * b)) & 0xff);
    }
    return rec;
}

// Striped by one record: task 0 holds records 1, 3 and 5, task 1 records 2
// and 4. The slave answers with its records 1 and 2, its end marker, a
// record index beyond its count, and at once its end marker.
void masterCollector() {
    // These counts bound the record indexes: with 2 for task 1, the slave's later index 3 is
    // refused. The layout below gets the same counts and uses them to order the records.
    ZYRSParallelSettings::partition = {3, 2};
    ZYRSRecordLayout layout;
    layout.set({3, 2}, 1, 0);
    // The first four entries feed the ordering loop: three records and the end marker. One -2 is
    // then queued for each of the two fills that follow a restart.
    std::deque<long> local = {1, 2, 3, -1, -2, -2};
    // Taken in turn: 1 (task 0), 2 (task 1), 3 (task 0), 4 (task 1), 5.
    auto source = [&local](std::unique_ptr<ZYRPRecvRecordMsg>& msg) -> short {
        if (local.empty()) {
            return -2;
        }
        // Task 0's own records are wrapped from a local buffer, so no MPI message is involved.
        msg = std::make_unique<ZYRPRecvRecordMsg>(indexWord(local.front()), 8, 0);
        local.pop_front();
        return 0;
    };
    // Starting at -1 makes the check fail if the constructor leaves rc untouched.
    short rc = -1;
    MsgCollector c(rc, 2, 8, 1, source);
    ZYRPRecvRecordMsg* msg = nullptr;
    // Before the first fill a holder is empty but already counts as active; only an end marker
    // makes it inactive.
    check(rc == 0 && c.vacancies() == 1 && c.noneActive() == 0, "collector starts empty");
    check(c.getMsg(-1, msg) == -2 && lastNumber() == 3131, "task -1 gives 3131");
    check(c.getMsg(2, msg) == -2 && lastNumber() == 3131, "task Ntasks gives 3131");
    check(c.clearMsg(2) == -2 && lastNumber() == 3131, "clearing task Ntasks gives 3131");
    std::vector<long> order;
    // Five records need five passes and the sixth ends the loop. The bound of ten stops it if
    // nextTask never turns negative.
    for (int guard = 0; guard < 10; ++guard) {
        check(c.fillVacancies() == 0, "fill vacancies");
        long t = c.nextTask(layout);
        if (t < 0) {
            break;
        }
        check(c.getMsg(t, msg) == 0 && msg != nullptr, "held message");
        // getRecordIndex counts within one task, so the layout converts it: index 2 of task 1 is
        // global record 4. It is read while the collector still holds the message.
        order.push_back(layout.globalNumber(static_cast<int>(t), msg->getRecordIndex()));
        // Clearing empties only this task's holder. The next fill fetches its successor, while the
        // other task's record stays held for comparison.
        check(c.clearMsg(t) == 0, "clear");
    }
    check(order == std::vector<long>{1, 2, 3, 4, 5},
          "records in global order: " + std::to_string(order.size()));
    check(c.noneActive() == 1 && c.isActive(0) == 0 && c.isActive(1) == 0,
          "every holder inactive after the end markers");
    check(c.getMsg(1, msg) == -2 && lastNumber() == 304, "an inactive holder gives 304");
    // A record index beyond the slave's count is refused.
    c.initialise();
    check(c.fillVacancies() == -2 && lastNumber() == 3139, "index word beyond the count: 3139");
    // A slave whose first answer is its end marker: inactive after the
    // first fill; the master's -2 marker is held but never chosen.
    c.initialise();
    // The two markers differ: task 0 stays active with its -2, whereas the -1 from task 1
    // deactivates the holder at once.
    check(c.fillVacancies() == 0 && c.isActive(0) == 1 && c.isActive(1) == 0, "end marker first");
    check(c.nextTask(layout) == -1, "a -2 marker is not chosen");
    check(c.getMsg(1, msg) == -2 && lastNumber() == 304, "304 after the first fill");
}

// Each send is taken by one fill in masterCollector, in this order: 1, 2 and -1 in the ordering
// loop, 3 after the first initialise, the last -1 after the second. Another fill there that asks
// task 1 needs another entry here.
void slaveCollector() {
    for (long index : {1L, 2L, -1L, 3L, -1L}) {
        short rc = -1;
        ZYRPSendRecordMsg msg(rc, indexWord(index), 8);
        int final = -1;
        check(rc == 0 && msg.Send(0, final) == 0 && final == 0,
              "collector record " + std::to_string(index));
    }
}

// What a step writes on standard output.
template <class Step> std::string printed(Step step) {
    // Flushing first sends text already buffered to the real output, not into the capture.
    std::fflush(stdout);
    FILE* tmp = std::tmpfile();
    int saved = dup(1);
    dup2(fileno(tmp), 1);
    step();
    // The step's text may still sit in the stdio buffer, so it must be flushed before descriptor 1
    // is restored, or it would miss the temporary file.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    // Descriptor 1 was a duplicate of this file's descriptor and shared its offset, which now
    // stands at the end of the text.
    std::rewind(tmp);
    std::string text;
    for (int ch = std::fgetc(tmp); ch != EOF; ch = std::fgetc(tmp)) {
        text += static_cast<char>(ch);
    }
    std::fclose(tmp);
    return text;
}

// An input result's settings from task 0: units, weights and weighting
// types arrive as sent; a message of another kind or length is refused.
void masterResultSettings() {
    ZYRPSendBcastDistUnitMsg units({0.5, 2.0}, {1.25});
    // Three doubles of 8 bytes make 24; no field counts travel with them.
    check(units.getDataLength() == 24 && units.Send() == 0, "distance units send");
    ZYRPSendBcastFldWeightMsg weights(6.1, 1, {2.0, 1.0}, {3.0}, {0.5});
    // Five doubles, the version and four weights, take 40 bytes and the int flag 4, which makes
    // 44. The length is the same below with the flag at 0.
    check(weights.getDataLength() == 44 && weights.Send() == 0, "field weights send");
    ZYRPSendBcastValWeightMsg types(1, {1, 0}, {2}, {4});
    check(types.getDataLength() == 20 && types.Send() == 0, "weighting types send");
    ZYRPSendBcastFldWeightMsg off(2.0, 0, {1.0, 1.0}, {1.0}, {1.0});
    check(off.getDataLength() == 44 && off.Send() == 0, "field weights without weighting");
    // Where the slave waits for distance units: another kind, then too few.
    ZYRPSendBcastValWeightMsg wrong(0, {0, 0}, {0}, {0});
    check(wrong.Send() == 0, "weighting types where units are awaited");
    ZYRPSendBcastDistUnitMsg few({0.5}, {});
    check(few.Send() == 0, "one unit for three fields");
    ZYRPSendBcastDistUnitMsg none({}, {});
    check(none.isValid() && none.getDataLength() == 0 && none.Send() == 0,
          "no units for categorical fields only");
}

// Takes the seven broadcasts of masterResultSettings one for one and in the same order; a send
// added on one side needs its receiver at the same place on the other.
void slaveResultSettings() {
    std::vector<double> num, cat, cont;
    ZYRPRecvBcastDistUnitMsg units(0);
    // The counts passed in split the payload: with 2 and 1, the first two doubles go to num and
    // the third to cont. The vectors are reused below, so the later comparisons also show that
    // Receive replaces old contents.
    check(units.Receive(2, 1, num, cont) == 0 && num == std::vector<double>{0.5, 2.0} &&
              cont == std::vector<double>{1.25},
          "distance units");
    ZYRPRecvBcastFldWeightMsg weights(0);
    double version = 0.0;
    int flag = -1;
    check(weights.Receive(2, 1, 1, version, flag, num, cat, cont) == 0 && version == 6.1 &&
              flag == 1 && num == std::vector<double>{2.0, 1.0} &&
              cat == std::vector<double>{3.0} && cont == std::vector<double>{0.5},
          "field weights");
    ZYRPRecvBcastValWeightMsg types(0);
    std::vector<int> tNum, tCat, tCont;
    check(types.Receive(2, 1, 1, flag, tNum, tCat, tCont) == 0 && flag == 1 &&
              tNum == std::vector<int>{1, 0} && tCat == std::vector<int>{2} &&
              tCont == std::vector<int>{4},
          "weighting types");
    ZYRPRecvBcastFldWeightMsg off(0);
    check(off.Receive(2, 1, 1, version, flag, num, cat, cont) == 0 && version == 2.0 && flag == 0,
          "field weights without weighting: " + std::to_string(flag));
    std::string text = printed([] {
        // The constructor already takes the weighting-types broadcast off the wire and refuses its
        // kind, so the next receiver gets the following message.
        ZYRPRecvBcastDistUnitMsg wrong(0);
        check(!wrong.isValid() && lastNumber() == 3127, "another kind gives 3127");
        check(checkPMsg(&wrong, "Mdl::readResultStat - bad segment recv") == -2,
              "checkPMsg refuses it");
        std::vector<double> a, b;
        check(wrong.Receive(2, 1, a, b) == -2 && lastNumber() == 3128 && a.empty(),
              "receive of an invalid object gives 3128");
    });
    check(text == "New ZYRMsg <Mdl::readResultStat - bad segment recv>\n", "text: " + text);
    ZYRPRecvBcastDistUnitMsg few(0);
    // num still holds the weights received before; cleared, it shows that the refused Receive
    // writes nothing.
    num.clear();
    // The kind matches, so the object is valid. Only Receive knows the field counts and finds 8
    // bytes where three doubles need 24.
    check(few.isValid() && few.Receive(2, 1, num, cont) == -2 && lastNumber() == 3139 &&
              num.empty(),
          "a payload of another length gives 3139");
    ZYRPRecvBcastDistUnitMsg none(0);
    check(none.Receive(0, 0, num, cont) == 0 && num.empty() && cont.empty(),
          "no units for categorical fields only");
}

// Mirrors slave() step by step. Messages are matched by their order, so a step moved here must
// move there too.
void master() {
    {
        ZYRPSendTriggerParallelReadMsg read(-2);
        check(read.Send() == 0, "parallel-read trigger send");
        ZYRPSendTriggerRoguesMsg rogues;
        check(rogues.Send() == 0, "rogue trigger send");
        ZYRPSendTriggerInitModelMsg init;
        check(init.Send() == 0, "init-model trigger send");
        ZYRPSendTriggerPartitionMsg part;
        check(part.Send() == 0, "partition trigger send");
    }
    {
        ZYRPRecvSinglePartitionMsg part;
        long count = 0;
        check(part.isValid() && part.Receive(count) == 0 && count == 145 &&
                  part.getDataLength() == 4,
              "single partition: " + std::to_string(count));
        ZYRPRecvSingleAccumulatorsMsg acc;
        char* data = nullptr;
        check(acc.Receive(data) == 0 && acc.getDataLength() == 1400 && samePayload(data, 1400, 3) &&
                  acc.getPartnerTask() == 1,
              "accumulators payload");
    }
    {
        ZYRPSendBcastSegmentsMsg segs(payload(144, 5), 144);
        check(segs.Send() == 0, "segment broadcast");
        std::vector<char> wire;
        check(ZYRSRecordLayout::packCounts({145, 290}, 0, wire) == 0, "pack counts");
        char* table = new char[wire.size()];
        // The message constructor takes a char pointer, so the packed counts are copied from the
        // vector into a new[] buffer, as payload() supplies elsewhere.
        std::memcpy(table, wire.data(), wire.size());
        ZYRPSendBcastPartitionsMsg parts(table, static_cast<long>(wire.size()));
        check(parts.Send() == 0, "partition table broadcast");
        ZYRPSendSegmentIdMsg id(5, 1);
        check(id.send() == 0, "segment id send");
        ZYRPSendSegmentIdMsg id2(6, 1);
        check(id2.send() == 0, "second segment id send");
    }
    {
        ZYRPRecvCompletionMsg done(1);
        long code = 0;
        check(done.Receive(code) == 0 && code == 1, "completion code " + std::to_string(code));
    }
    {
        // 100 is the room offered, not the length expected; getDataLength reports the 8 bytes that
        // came.
        ZYRPRecvRecordMsg rec(1, 100);
        check(rec.isValid() && rec.getDataLength() == 8 && rec.getRecordIndex() == 42,
              "a shorter record arrives whole: " + std::to_string(rec.getDataLength()));
        // A length of -1 asks for no record but tells the slave that this was the last request;
        // its second Send then sets final to 1.
        ZYRPRecvRecordMsg fin(1, -1);
        check(!fin.isValid() && fin.getRecordIndex() == -1, "final request object");
    }
    masterCollector();
    masterResultSettings();
}

void slave() {
    {
        ZYRPRecvTriggerParallelReadMsg read(0);
        long v = 0;
        check(read.Receive(v) == 0 && v == -2, "parallel-read value " + std::to_string(v));
        // The rogue trigger where the partition trigger is expected.
        ZYRPRecvTriggerPartitionMsg wrong(0);
        check(!wrong.isValid() && lastNumber() == 3127, "another trigger's code gives 3127");
        ZYRPRecvTriggerInitModelMsg init(0);
        check(init.Receive() == 0, "init-model trigger");
        ZYRPRecvTriggerPartitionMsg part(0);
        check(part.Receive() == 0, "partition trigger");
    }
    {
        // The count travels in 4 bytes, and 2147483648 is one above the largest signed 32-bit
        // value. This object is never sent, so the master's first count is the 145 below.
        ZYRPSendSinglePartitionMsg huge(2147483648L, 1);
        check(!huge.isValid() && lastNumber() == 3149, "a count of 2^31 gives 3149");
        ZYRPSendSinglePartitionMsg part(145, 1);
        check(part.Send(0) == 0, "single partition send");
        ZYRPSendSingleAccumulatorsMsg acc(payload(1400, 3), 1400);
        check(acc.Send(0) == 0, "accumulators send");
    }
    {
        ZYRPRecvBcastSegmentsMsg segs(0);
        char* data = nullptr;
        check(segs.Receive(data) == 0 && segs.getDataLength() == 144 && samePayload(data, 144, 5),
              "segment payload");
        ZYRPRecvBcastPartitionsMsg parts(0);
        std::vector<int64_t> counts;
        check(parts.Receive(data) == 0 &&
                  ZYRSRecordLayout::readCounts(data, parts.getDataLength(), 2, 0, counts) == 0 &&
                  counts == std::vector<int64_t>{145, 290},
              "partition table");
        ZYRPRecvSegmentIdMsg id(0);
        long s = 0;
        check(id.Receive(s) == 0 && s == 5, "segment id " + std::to_string(s));
        BrokenSegmentIdMsg broken(0);
        // s held 5 from the receive before, so 0 shows that the refused call resets it and does
        // not pass on the 6 that was sent.
        check(broken.Receive(s) == -2 && lastNumber() == 3128 && s == 0,
              "segment id of an invalid object gives 3128");
    }
    {
        ZYRPSendCompletionMsg done(1);
        check(done.Send(0) == 0, "completion send");
    }
    {
        char* rec = new char[8]();
        // Byte 3 is the lowest byte of the index word, so the master reads record index 42.
        rec[3] = 42;
        short rc = -1;
        ZYRPSendRecordMsg msg(rc, rec, 8);
        int final = -1;
        check(rc == 0 && msg.Send(0, final) == 0 && final == 0, "record sent on request");
        // The same object is sent again, but the master's request is now the final one, so the
        // call succeeds and reports the end through final.
        check(msg.Send(0, final) == 0 && final == 1, "final request sets final");
    }
    slaveCollector();
    slaveResultSettings();
}

} // namespace

int main(int argc, char** argv) {
    if (ZYRSMpiTask::startTask(int(argc), argv) != 0) {
        return 99;
    }
    check(ZYRSMpiTask::Ntasks == 2, "not two tasks");
    // With another number of tasks the paired sends and receives would lack their partner, so the
    // steps are skipped and only the failure above is reported.
    if (ZYRSMpiTask::Ntasks == 2) {
        if (ZYRSMpiTask::taskID == 0) {
            master();
        } else {
            slave();
        }
    }
    ZYRDMPI::finalize();
    return cvFailures;
}
