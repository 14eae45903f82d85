// Training on several MPI tasks. Every task reads its own partition; task 0,
// the master, keeps the model. A start-up exchange numbers all records
// globally and builds the initial model on the master from a sample of all
// records taken in global order. A pass is cut into parallel reads: every
// task scores a chunk of its records against the last broadcast segments and
// sends its accumulators; the master merges them, places the records that
// fit no segment (rogues) one by one in global record order and broadcasts
// the new segments. A final output pass on every task assigns and writes
// each task's records and completes the final segments on the master.
//
// In score mode 2 each task keeps the segment of every record in its
// look-aside buffer, so the accumulators of a pass hold changes: a record
// that moves leaves its former segment. The rogues that the master placed in
// parallel read c are taken out of their segments again at read c of the
// next pass (or in the output pass), before that pass's own rogues of read
// c come in; so the global segments always describe exactly the current
// assignment of every record.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/filters/ZYRLookasideBuffer.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYROutputCursor.h"
#include "kernel/params/ZYRDemoClusteringParameters.h"
#include "mining/democlus/ZYRPClusMsg.h"
#include "mining/democlus/ZYRSMsgCollector.h"
#include "mining/democlus/ZYRSParallelSettings.h"
#include "mining/democlus/ZYRSRecordLayout.h"
#include "mining/democlus/ZYRSSegment.h"
#include "mining/pmsg/ZYRPWire.h"
#include "mining/pmsg/ZYRSMpiTask.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr long cvPhasePasses = 3052;
constexpr long cvPhaseFinalOutput = 3053;
constexpr long cvPhaseFinished = 3054;
constexpr long cvQualityId = 3060;
constexpr long cvPassInfo = 3071;
constexpr long cvTraceSegment = 3020;
constexpr long cvTracePass = 3021;
constexpr long cvManyInvalid = 2099;
constexpr long cvWarnedInvalid = 10;
constexpr long cvNoRecordWanted = -2;
constexpr long cvEndOfData = -1;
// Values of the parallel-read trigger. 1 starts a new pass, 0 continues the current one, -1 asks
// for the output pass and -2 ends the run. They travel in another message than the two index words
// above, so the equal numbers do not clash.
constexpr long cvTriggerOutputPass = -1;
constexpr long cvTriggerEnd = -2;
constexpr long cvDefaultSpan = 1440;

// Cuts the text at 63 characters. The longest fixed wording used here has 34 characters beside its
// number, so a 64-bit count still fits.
std::string fmt(const char* format, auto... values) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Prints the text and returns -2, so that a caller can report and fail in one return statement.
short notice(const char* text) {
    std::printf("New ZYRMsg <%s>\n", text);
    return -2;
}

// A record message that holds only an index word: the end marker (-1) or
// "nothing more in this read" (-2).
std::unique_ptr<char[]> marker(long length, long index) {
    // make_unique zeroes the array.
    auto buffer = std::make_unique<char[]>(static_cast<size_t>(length));
    // The index is the first word of the message and the rest stays zero. The buffer still has the
    // full record length, since markers and records pass through the same fixed-length messages.
    ZYRPWireWriter w(buffer.get(), length);
    w.putInt32(static_cast<int32_t>(index));
    return buffer;
}

} // namespace

// What a parallel run keeps beside the model.
struct ZYRSParallelState {
    // Translates a task's local record numbers into global ones; the sampling and the collector's
    // choice of the next task both rest on it.
    ZYRSRecordLayout layout;
    // Set on the master alone, in setInitModelInfo.
    std::unique_ptr<MsgCollector> collector;
    // One per global segment, at the same index. They are rebuilt for each parallel read and so
    // hold just that read's contribution.
    std::vector<std::unique_ptr<ZYRSSegment>> accumulators;
    // The master's own holder: 0 reads through the sampling reader, 1 hands
    // out the master's rogues of the current read, then its marker.
    int source = 0;
    std::vector<std::unique_ptr<char[]>> localRogues;
    // Position in localRogues of the next rogue to hand out; it goes back to 0 together with the
    // list at each read.
    size_t nextLocal = 0;
    long localMarker = 0;
    // 1 while the initial model is built, when getOneRecord skips the records outside the sample;
    // 0 afterwards.
    int sampling = 0;
    // Rogues the master placed, by parallel read: those of the previous
    // pass and those of the current one.
    std::vector<std::vector<ZYRSSegmentationModel::RogueRecord>> previousRogues;
    // Becomes previousRogues when the pass ends. The outer index is the number of the parallel
    // read, so a read without rogues still needs its empty entry.
    std::vector<std::vector<ZYRSSegmentationModel::RogueRecord>> currentRogues;
    // Populations at the start of the pass (score mode 2's segment limit).
    std::vector<long> startPopulations;
};

// Gives the size of this task's partition. A base input that is missing or reports a negative size
// counts as 0 records.
long ZYRSSegmentationModel::getLocalRecordCount() const {
    // The statistics pre-pass counted them; after an input result (no
    // pre-pass) the base input's size.
    if (ivLocalRecords >= 0) {
        return ivLocalRecords;
    }
    long n = pivBaseInput != nullptr ? pivBaseInput->getInputSize() : -1;
    return n > 0 ? n : 0;
}

// May be called repeatedly: ivOutputOpened is shared with writeOutputFields, so whichever comes
// first opens the cursor and the other leaves it alone.
short ZYRSSegmentationModel::openOutput() {
    // Every task opens its output, even without records: closing the
    // per-task outputs is a step all tasks take together.
    if (!hasOutputFields() || ivOutputOpened || pivOutputCursor == nullptr) {
        return 0;
    }
    short rc = pivOutputCursor->open(pivCurrentInput->getInputSize());
    if (rc < 0) {
        return rc;
    }
    ivOutputOpened = 1;
    return 0;
}

// Just a reported size of exactly 0 counts. A negative size, or no base input, does not prove that
// there are no records.
bool ZYRSSegmentationModel::inputKnownEmpty() const {
    return pivBaseInput != nullptr && pivBaseInput->getInputSize() == 0;
}

// Stands in for the output pass on a task without records: open the output, agree on the status
// with the other tasks, close. A failed open must not return early, because the others wait in
// agreeStatus.
short ZYRSSegmentationModel::writeNoOutputRecords() {
    short rc = openOutput();
    // The tasks with records agree on their pass before they close their
    // output: this one meets them there.
    const short all = ZYRDMPI::agreeStatus(rc < 0 ? rc : 0);
    // A local error keeps its own code; otherwise a failure elsewhere becomes this task's result,
    // and the output is then not closed here.
    if (rc >= 0 && all < 0) {
        rc = all;
    }
    if (rc >= 0 && ivOutputOpened && pivOutputCursor != nullptr) {
        rc = pivOutputCursor->close();
    }
    pivCurrentInput->close();
    return rc;
}

// Replaces the accumulators by empty segments, as many as the model has now. It must run after the
// latest segments have arrived and before records are scored, because merging pairs accumulator k
// with segment k. After a failure the list is incomplete and must not be packed.
short ZYRSSegmentationModel::updateAccumulators() {
    auto& acc = pivParallel->accumulators;
    acc.clear();
    for (size_t k = 0; k < ivSegments.size(); ++k) {
        short rc = 0;
        auto s = std::make_unique<ZYRSSegment>(rc, ivActContFields, ivActDiscNumFields,
                                               ivActDiscNonFields, ivSupplContFields,
                                               ivSupplDiscNumFields, ivSupplDiscNonFields,
                                               &ivContDistUnits, &ivDiscNumDistUnits, this);
        if (rc < 0) {
            return rc;
        }
        acc.push_back(std::move(s));
    }
    return 0;
}

// Packs the accumulators for the master. With empty set the message is a single zeroed 4-byte
// word, for which unpackSegmentMsg returns 1; this keeps the one-message-per-task exchange intact
// when a task has read nothing.
short ZYRSSegmentationModel::packAccumulators(int empty, std::unique_ptr<char[]>& buffer,
                                              long& length) {
    length = empty ? 4 : computeSegmentMsgLen();
    // A length below one word means that the size could not be computed, and no buffer is made.
    if (length < 4) {
        return -2;
    }
    buffer = std::make_unique<char[]>(static_cast<size_t>(length));
    if (empty) {
        return 0;
    }
    return packSegmentMsg(buffer.get(), length, pivParallel->accumulators);
}

// The master's broadcast of the model, in the same form as the accumulators but taken from
// ivSegments. Slaves wait for it in acceptGlobalSegments after each parallel read, so it is sent
// even when nothing has changed, then as the single word.
short ZYRSSegmentationModel::distributeGlobalSegments(int empty) {
    std::unique_ptr<char[]> buffer;
    long length = empty ? 4 : computeSegmentMsgLen();
    if (length < 4) {
        return -2;
    }
    buffer = std::make_unique<char[]>(static_cast<size_t>(length));
    if (!empty) {
        short rc = packSegmentMsg(buffer.get(), length, ivSegments);
        if (rc < 0) {
            return rc;
        }
    }
    // release() gives up the buffer, so this method no longer frees it, on the error paths below
    // either.
    ZYRPSendBcastSegmentsMsg msg(buffer.release(), length);
    if (checkPMsg(&msg, "Model::distributeGlobalSegments - bad segment send") < 0) {
        return -2;
    }
    return msg.Send() < 0 ? -2 : 0;
}

// The slave's side of distributeGlobalSegments; one call has to answer one broadcast. The last
// argument of unpackSegmentMsg is 1 here, where the received segments become this task's copy, and
// 0 where the master merges accumulators.
short ZYRSSegmentationModel::acceptGlobalSegments() {
    ZYRPRecvBcastSegmentsMsg msg(0);
    char* data = nullptr;
    if (checkPMsg(&msg, "Model::acceptGlobalSegments - bad segment recv") < 0 ||
        msg.Receive(data) < 0) {
        return -2;
    }
    short rc = unpackSegmentMsg(data, msg.getDataLength(), 0, 1);
    // The one-word broadcast: nobody read a record, the copy stays.
    return rc == 1 ? 0 : rc;
}

// Collects the record counts on the master and broadcasts the complete table. acceptPartitionData
// is the counterpart, with the steps in the matching order.
short ZYRSSegmentationModel::getPartitionData() {
    const int tasks = ZYRSMpiTask::Ntasks;
    std::vector<int64_t> counts(static_cast<size_t>(tasks), 0);
    counts[0] = getLocalRecordCount();
    for (int k = 1; k < tasks; ++k) {
        ZYRPRecvSinglePartitionMsg msg;
        long count = 0;
        if (checkPMsg(&msg, "Model::getPartitionData - bad partition recv") < 0 ||
            msg.Receive(count) < 0) {
            return -2;
        }
        // Counts are filed under their sender and not under k, because the messages may arrive in
        // another order than the task numbers.
        counts[static_cast<size_t>(msg.getPartnerTask())] = count;
    }
    ZYRSParallelSettings::setPartitions(counts.data(), tasks);
    std::vector<char> wire;
    short rc = ZYRSRecordLayout::packCounts(counts, 0, wire);
    if (rc < 0) {
        return rc;
    }
    auto buffer = std::make_unique<char[]>(wire.size());
    // The message is given a buffer released from a unique_ptr, which a vector cannot hand over;
    // hence the copy.
    std::memcpy(buffer.get(), wire.data(), wire.size());
    ZYRPSendBcastPartitionsMsg table(buffer.release(), static_cast<long>(wire.size()));
    if (checkPMsg(&table, "Ctl::buildInitModelForMaster - bad message send") < 0 ||
        table.Send() < 0) {
        return -2;
    }
    return 0;
}

// Sends this task's count before it waits for the table. The master broadcasts after it has
// received a count from each of the others, so with the two steps reversed both sides would wait
// forever.
short ZYRSSegmentationModel::acceptPartitionData() {
    const int tasks = ZYRSMpiTask::Ntasks;
    ZYRPSendSinglePartitionMsg mine(getLocalRecordCount(), ZYRSMpiTask::taskID);
    if (checkPMsg(&mine, "Ctl::buildInitModelForSlave - bad partition send") < 0 ||
        mine.Send(0) < 0) {
        return -2;
    }
    ZYRPRecvBcastPartitionsMsg table(0);
    char* data = nullptr;
    if (checkPMsg(&table, "Ctl::buildInitModelForSlave - bad trigger received") < 0 ||
        table.Receive(data) < 0) {
        return -2;
    }
    std::vector<int64_t> counts;
    short rc = ZYRSRecordLayout::readCounts(data, table.getDataLength(), tasks, 0, counts);
    if (rc < 0) {
        return rc;
    }
    ZYRSParallelSettings::setPartitions(counts.data(), tasks);
    return 0;
}

// Derives the layout and the read and sampling settings on each task. The inputs are the shared
// partition table and the run's parameters, so tasks given the same parameters reach the same
// values without another exchange. The partition table must be in place first.
short ZYRSSegmentationModel::setInitModelInfo() {
    using PS = ZYRSParallelSettings;
    // The table must have one count per task, since tasks serve as indexes into it later.
    if (PS::partition.size() != static_cast<size_t>(ZYRSMpiTask::Ntasks)) {
        return notice("Model::setInitModelInfo - bad partition data");
    }
    if (!pivParallel) {
        pivParallel = std::make_shared<ZYRSParallelState>();
    }
    ZYRSParallelState& p = *pivParallel;
    // The stripe width is the run's "nstripe" (0: records task after task).
    const long stripe = ZYRDemoClusteringParameters::cvNStripe;
    PS::Nstripe = static_cast<int32_t>(std::clamp<long>(stripe, 0, INT32_MAX));
    p.layout.set(PS::partition, PS::Nstripe, ZYRSMpiTask::taskID);
    // The layout's own width is written back, so the setting and the layout cannot differ.
    PS::Nstripe = static_cast<int32_t>(p.layout.stripe());
    PS::dataStoredLocally = 1;
    int64_t largest = 0;
    for (int64_t c : PS::partition) {
        largest = std::max(largest, c);
    }
    // Every task holds the same table, so every task takes the same value.
    PS::Npara = ZYRSParallelSettings::chooseNpara(ZYRDemoClusteringParameters::cvNPara, largest,
                                                  ZYRSMpiTask::Ntasks);
    const long total = p.layout.totalRecords();
    const long span = ZYRDemoClusteringParameters::cvNSpan < 1
                          ? cvDefaultSpan
                          : ZYRDemoClusteringParameters::cvNSpan;
    // Turns the wanted sample size into a distance. With 100000 records and a span of 1440 Nspan
    // is 69; with 1440 records or fewer it is 0, and every record enters the initial model.
    PS::Nspan = static_cast<int32_t>(span < total ? total / span : 0);
    ivRecordTotal = total;
    std::printf("Model::setInitModelInfo - initial Model parameters set to:\n");
    std::printf("\t\tFirstLocalRecord=%ld\n", p.layout.firstLocalRecord());
    std::printf("\t\tAbsLastRecord=%ld\n", p.layout.absLastRecord());
    std::printf("\t\tNumRecsInBand=%ld\n", p.layout.numRecsInBand());
    std::printf("\t\tBandToBandSkip=%ld\n", p.layout.bandToBandSkip());
    std::printf("\t\tnStripe=%ld\n", p.layout.stripe());
    std::printf("\t\tZYRSParallelSettings::Nstripe=%d\n", PS::Nstripe);
    ZYRSParallelSettings::show();
    // Must come before the collector is built and before any marker is made, as both use
    // ivRecordMsgLen.
    computeRecordMsgLen();
    if (ZYRSMpiTask::thisIsTheMaster) {
        short rc = 0;
        // The callback supplies the master's own records in the form of received messages from
        // task 0. The collector can then order them together with the records of the other tasks.
        p.collector = std::make_unique<MsgCollector>(
            rc, ZYRSMpiTask::Ntasks, ivRecordMsgLen, PS::dataStoredLocally,
            [this](std::unique_ptr<ZYRPRecvRecordMsg>& msg) -> short {
                ZYRSParallelState& q = *pivParallel;
                std::unique_ptr<char[]> buffer;
                if (q.source == 0) {
                    short readRc = 0;
                    // The return value is not needed: at the end of the data getOneRecord has put
                    // the end marker into the buffer, and that is passed on like a record.
                    getOneRecord(readRc, buffer);
                    if (readRc < 0) {
                        return readRc;
                    }
                } else if (q.nextLocal < q.localRogues.size()) {
                    buffer = std::move(q.localRogues[q.nextLocal++]);
                } else {
                    // Made anew for each request, so asking again after the last rogue gives the
                    // same answer.
                    buffer = marker(ivRecordMsgLen, q.localMarker);
                }
                msg = std::make_unique<ZYRPRecvRecordMsg>(buffer.release(),
                                                          static_cast<int>(ivRecordMsgLen), 0);
                return 0;
            });
        if (rc < 0) {
            return rc;
        }
    }
    return 0;
}

// Fetches the next record to send. It returns 1 with a packed record, or 0 with the end marker or
// after an error; rc alone tells those last two apart, so callers must test rc first.
short ZYRSSegmentationModel::getOneRecord(short& rc, std::unique_ptr<char[]>& buffer) {
    rc = 0;
    ZYRSParallelState& p = *pivParallel;
    const long span = ZYRSParallelSettings::Nspan;
    for (;;) {
        if (!pivCurrentInput->getNextRecord()) {
            rc = readError(0, 0);
            buffer = marker(ivRecordMsgLen, cvEndOfData);
            return 0;
        }
        // Skipped records are counted as well, so the index word is the record's true local
        // number, which the master checks.
        ++ivRecordCounter;
        if (p.sampling && span > 0) {
            // The sample: every (span + 1)-th global number in the
            // contiguous numbering, every span-th in the striped one.
            const long g = p.layout.globalNumber(ZYRSMpiTask::taskID, ivRecordCounter);
            // With a span of 69 the contiguous numbering steps by 70 and takes global records 1,
            // 71 and 141; the striped one steps by 69 and takes 1, 70 and 139.
            const long step = p.layout.stripe() > 0 ? span : span + 1;
            if ((g - 1) % step != 0) {
                if (ivScoreMode == 2) {
                    // A record outside the sample is stored with segment -1. It has to be written
                    // now, as the look-aside entries follow the reading order; a sampled record
                    // gets its entry once the master has chosen a segment.
                    pivSegmentIndexField->setValue(-1.0, 1);
                    rc = pivLookAside->writeRecordToUpdatableBuffer();
                    if (rc < 0) {
                        return 0;
                    }
                }
                continue;
            }
        }
        buffer = std::make_unique<char[]>(static_cast<size_t>(ivRecordMsgLen));
        rc = packRecordMsg(buffer.get(), ivRecordMsgLen, ivRecordCounter);
        return rc < 0 ? 0 : 1;
    }
}

// Loads a record message into the model's fields and scores it against the global segments. The
// result is 0 for a scored record, 1 for an invalid one and -2 after a failure; ivBestIndex then
// tells where the record went.
short ZYRSSegmentationModel::processOneRecordMessage(ZYRPRecvRecordMsg* msg) {
    if (unpackRecordMsg(msg->getData(), msg->getDataLength(), msg->getPartnerTask()) < 0) {
        return notice("Model::processOneRecordMessage - could not unpack record message");
    }
    // Tells the scoring that the field values come from a message and not from this task's input.
    ivRecordFromMessage = 1;
    int noRoom = 0;
    short rc = processOneRecord(&ivSegments, 4, noRoom);
    // Reset before the result is tested, so that a failure cannot leave the flag on for the next
    // record.
    ivRecordFromMessage = 0;
    if (rc < 0) {
        return notice("Mdl::processOneRecordMessage - processing failed");
    }
    return rc;
}

// Builds the initial model record by record in global order: fill the empty slots, take the next
// task's record, score it, return its segment, empty the slot. The slaves run doSlaveInitModel in
// step with it.
short ZYRSSegmentationModel::doMasterInitModel() {
    ZYRSParallelState& p = *pivParallel;
    ivRecordCounter = 0;
    p.sampling = 1;
    p.source = 0;
    short rc = pivCurrentInput->rewind();
    if (rc < 0) {
        return rc;
    }
    p.collector->initialise();
    // The local number of the last sampled record of each task: the next one
    // a task sends must be its next sampled record.
    std::vector<long> last(static_cast<size_t>(ZYRSMpiTask::Ntasks), 0);
    const long span = ZYRSParallelSettings::Nspan;
    const long step = p.layout.stripe() > 0 ? span : span + 1;
    for (;;) {
        rc = p.collector->fillVacancies();
        if (rc < 0) {
            return rc;
        }
        const long task = p.collector->nextTask(p.layout);
        // A negative task means that no slot holds a further record, which ends the sample.
        if (task < 0) {
            break;
        }
        ZYRPRecvRecordMsg* msg = nullptr;
        rc = p.collector->getMsg(task, msg);
        if (rc < 0) {
            return rc;
        }
        // Repeats the sender's sampling to find the local number that must come next. With
        // partitions of 95 and 105 records, no striping and a step of 10, task 1 starts with local
        // record 6, which is global record 101. With a span of 0 it is simply the following
        // number.
        long expected = last[static_cast<size_t>(task)] + 1;
        while (span > 0 && expected <= ZYRSParallelSettings::partition[static_cast<size_t>(task)] &&
               (p.layout.globalNumber(static_cast<int>(task), expected) - 1) % step != 0) {
            ++expected;
        }
        // A different number means that sender and master disagree on the sample, and the global
        // order could no longer be kept.
        if (msg->getRecordIndex() != expected) {
            return ZYRMsg::exception(-2, 2, 3139, "initial model: index word",
                                     std::to_string(task).c_str());
        }
        last[static_cast<size_t>(task)] = expected;
        rc = processOneRecordMessage(msg);
        if (rc < 0) {
            return rc;
        }
        if (ivScoreMode == 2) {
            // An invalid record (no segment) is scored again in pass 1.
            const long segment = rc == 1 ? -1 : ivBestIndex;
            // The master writes its own look-aside entry directly. This is possible because its
            // next record is read no earlier than the next fillVacancies.
            if (task == 0) {
                pivSegmentIndexField->setValue(static_cast<double>(segment), 1);
                rc = pivLookAside->writeRecordToUpdatableBuffer();
                if (rc < 0) {
                    return rc;
                }
            } else {
                // The sending task waits for this answer before it reads on, so in score mode 2
                // each record of a slave must be answered, an invalid one too.
                ZYRPSendSegmentIdMsg id(segment, task);
                if (checkPMsg(&id, "Model::doMasterInitModel - bad segment id send") < 0 ||
                    id.send() < 0) {
                    return -2;
                }
            }
        }
        // Emptying the slot lets fillVacancies fetch this task's next record, so it comes after
        // the segment has been stored or sent.
        p.collector->clearMsg(task);
    }
    p.sampling = 0;
    // Sent in full form, since the slaves have no segments of the initial model yet.
    return distributeGlobalSegments(0);
}

// Sends the sampled records to the master one at a time. In score mode 2 it waits after each one
// for the segment and stores it in the look-aside buffer before reading on, which keeps the entry
// with the right record.
short ZYRSSegmentationModel::doSlaveInitModel() {
    ZYRSParallelState& p = *pivParallel;
    ivRecordCounter = 0;
    p.sampling = 1;
    short rc = pivCurrentInput->rewind();
    if (rc < 0) {
        return rc;
    }
    for (;;) {
        short readRc = 0;
        std::unique_ptr<char[]> buffer;
        const short got = getOneRecord(readRc, buffer);
        if (readRc < 0) {
            return readRc;
        }
        // At the end of the data this sends the end marker, from which the master learns that no
        // more records will come from this task.
        ZYRPSendRecordMsg msg(rc, buffer.release(), static_cast<int>(ivRecordMsgLen));
        int final = 0;
        if (rc < 0 || msg.Send(0, final) < 0) {
            return -2;
        }
        // After the marker no segment number follows, so the loop must end before the receive
        // below.
        if (final || !got) {
            break;
        }
        if (ivScoreMode == 2) {
            ZYRPRecvSegmentIdMsg id(0);
            long segment = -1;
            if (checkPMsg(&id, "Model::doSlaveInitModel - bad segment id recv") < 0 ||
                id.Receive(segment) < 0) {
                return -2;
            }
            pivSegmentIndexField->setValue(static_cast<double>(segment), 1);
            rc = pivLookAside->writeRecordToUpdatableBuffer();
            if (rc < 0) {
                return rc;
            }
        }
    }
    p.sampling = 0;
    // Meets the broadcast at the end of doMasterInitModel.
    return acceptGlobalSegments();
}

// Reads and scores up to limit records against the last global segments, collecting the changes in
// the accumulators. A null rogues pointer selects the output pass: records that fit nowhere are
// not kept, and each record is written if there are output fields.
short ZYRSSegmentationModel::readParallelRecords(long limit, long& read, int& ended,
                                                 std::vector<std::unique_ptr<char[]>>* rogues) {
    read = 0;
    ended = 0;
    auto* acc = &pivParallel->accumulators;
    while (read < limit) {
        if (!pivCurrentInput->getNextRecord()) {
            // The end shows only when a read fails. With 10 records and a limit of 5 the reads
            // give 5, 5 and 0 records, and just the third sets ended.
            ended = 1;
            return readError(0, 0);
        }
        ++read;
        ++ivRecordCounter;
        int noRoom = 0;
        short rc = processOneRecord(acc, 2, noRoom);
        if (rc < 0) {
            return rc;
        }
        // A result of 1 is an invalid record and never a rogue. A rogue is packed with its local
        // number, from which its global place follows.
        if (noRoom && rc == 0 && rogues != nullptr) {
            auto buffer = std::make_unique<char[]>(static_cast<size_t>(ivRecordMsgLen));
            rc = packRecordMsg(buffer.get(), ivRecordMsgLen, ivRecordCounter);
            if (rc < 0) {
                return rc;
            }
            rogues->push_back(std::move(buffer));
        }
        if (rogues == nullptr) {
            // The output pass.
            if (hasOutputFields()) {
                rc = writeOutputFields();
                if (rc < 0) {
                    return rc;
                }
            }
            // The zero test guards the division; the status is then updated only after a gain of
            // more than one percent.
            if (ZYRSMpiTask::thisIsTheMaster && ivRecordTotal != 0) {
                double progress =
                    static_cast<double>(ivRecordCounter) / static_cast<double>(ivRecordTotal);
                if (progress - ivLastProgress > 0.01) {
                    ivLastProgress = progress;
                    ZYRMsg::updateStatusProgress(progress);
                }
            }
        }
    }
    return 0;
}

// Takes the rogues of one earlier read out of the global segments. getRogueFromList loads the
// stored values into the model's fields, and subMember subtracts what it finds there, so the two
// must follow each other directly for each rogue.
short ZYRSSegmentationModel::removeStoredRogues(std::vector<RogueRecord>& rogues) {
    for (const RogueRecord& r : rogues) {
        const long segment = getRogueFromList(r);
        std::printf("Mdl::doMasterParallelScoring - rogue removed from seg %ld\n", segment);
        // An index outside the present list has no segment to leave, and the rogue is passed over.
        if (segment < 0 || segment >= static_cast<long>(ivSegments.size())) {
            continue;
        }
        short rc = ivSegments[static_cast<size_t>(segment)]->subMember(
            ivActContFields, ivActDiscNumFields, ivActDiscNonFields, ivSupplContFields,
            ivSupplDiscNumFields, ivSupplDiscNonFields);
        if (rc < 0) {
            return rc;
        }
    }
    // An emptied list cannot be subtracted a second time.
    rogues.clear();
    return 0;
}

// Runs one pass on the master. Each read has a fixed sequence: trigger, own records, accumulators
// from each slave, removal of old rogues, rogue trigger, placing of new rogues, broadcast.
// doSlaveParallelScoring follows the same sequence, so a step added or moved here must change
// there too, or the tasks wait for each other.
short ZYRSSegmentationModel::doMasterParallelScoring() {
    ZYRSParallelState& p = *pivParallel;
    const int tasks = ZYRSMpiTask::Ntasks;
    const long pass = ivActNumPasses;
    ivRecordCounter = 0;
    ivLastProgress = 0.0;
    p.collector->initialise();
    // When no task has records, no trigger is sent, and the slaves keep waiting for the one that
    // ends the run or starts the output pass.
    if (p.collector->noneActive()) {
        return 0;
    }
    int active = 1;
    long trigger = 1;
    p.currentRogues.clear();
    for (size_t read = 0;; ++read) {
        ZYRPSendTriggerParallelReadMsg t(trigger);
        if (checkPMsg(&t, "Model::doMasterParallelScoring - TriggerParallelRead CTOR failed") < 0) {
            return -2;
        }
        if (t.Send() < 0) {
            return notice("Model::doMasterParallelScoring - trigger->Send failed");
        }
        // Only the first read of a pass carries 1; a second 1 would make the slaves rewind and
        // count another pass.
        trigger = 0;
        p.localRogues.clear();
        p.nextLocal = 0;
        long got = 0;
        int ended = 0;
        short rc = 0;
        // The master may run out of records before the others. It then skips its own scoring but
        // still merges, places rogues and broadcasts.
        if (active) {
            rc = updateAccumulators();
            if (rc >= 0) {
                rc = readParallelRecords(ZYRSParallelSettings::Npara, got, ended, &p.localRogues);
            }
            if (rc < 0) {
                return rc;
            }
            // Handed out after the last own rogue: the end marker once the input is exhausted,
            // otherwise the one that closes this read.
            p.localMarker = ended ? cvEndOfData : cvNoRecordWanted;
        }
        // Accumulators of every task, merged in task order.
        std::vector<std::unique_ptr<char[]>> payloads(static_cast<size_t>(tasks));
        std::vector<long> lengths(static_cast<size_t>(tasks), 0);
        // The master's accumulators are packed like those of a slave and go through the same
        // unpacking below.
        rc = packAccumulators(!active || (ended && got == 0), payloads[0], lengths[0]);
        if (rc < 0) {
            return notice(
                "Model::doMasterParallelScoring - could not create send accumulators msg");
        }
        std::vector<std::unique_ptr<ZYRPRecvSingleAccumulatorsMsg>> received;
        for (int k = 1; k < tasks; ++k) {
            auto msg = std::make_unique<ZYRPRecvSingleAccumulatorsMsg>();
            char* data = nullptr;
            if (checkPMsg(msg.get(), "Mdl::doMasterParallelScoring - bad accumulator recv") < 0 ||
                msg->Receive(data) < 0) {
                return notice(
                    "Mdl::doMasterParallelScoring - error receiving an Accumulators message");
            }
            received.push_back(std::move(msg));
        }
        // The messages may arrive in any order. Filing them by sender makes the merge run in task
        // order, so the floating-point sums are formed in the same sequence each time; an unknown
        // or repeated sender ends the pass.
        std::vector<ZYRPRecvSingleAccumulatorsMsg*> byTask(static_cast<size_t>(tasks), nullptr);
        for (auto& m : received) {
            const int from = m->getPartnerTask();
            if (from < 1 || from >= tasks || byTask[static_cast<size_t>(from)] != nullptr) {
                return ZYRMsg::exception(-2, 2, 3139, "accumulators: sender",
                                         std::to_string(from).c_str());
            }
            byTask[static_cast<size_t>(from)] = m.get();
        }
        // Stays 1 only if each message was the single word. The broadcast then shrinks to one word
        // as well, and the slaves keep their copies.
        int allEmpty = 1;
        for (int k = 0; k < tasks; ++k) {
            short urc =
                k == 0 ? unpackSegmentMsg(payloads[0].get(), lengths[0], 0, 0)
                       : unpackSegmentMsg(byTask[static_cast<size_t>(k)]->getData(),
                                          byTask[static_cast<size_t>(k)]->getDataLength(), k, 0);
            if (urc < 0) {
                return urc;
            }
            if (urc != 1) {
                allEmpty = 0;
            }
        }
        // The messages are destroyed only now because byTask points to them during the merge.
        received.clear();
        // The previous pass's rogues of this read leave their segments.
        if (ivScoreMode == 2 && pass >= 2 && read < p.previousRogues.size()) {
            std::printf("Mdl::doMasterParallelScoring - start  R E M O V E   rogue from list\n");
            std::printf("Mdl::doMasterParallelScoring - numParaInPass=%zu contain %zu rogues to "
                        "remove\n",
                        read, p.previousRogues[read].size());
            rc = removeStoredRogues(p.previousRogues[read]);
            if (rc < 0) {
                return rc;
            }
        }
        // From here the callback hands out the rogues of this read instead of reading the input,
        // so this must be set before fillVacancies runs.
        p.source = 1;
        ZYRPSendTriggerRoguesMsg rt;
        if (checkPMsg(&rt, "Model::doMasterParallelScoring - TriggerRogues CTOR failed") < 0) {
            return -2;
        }
        if (rt.Send() < 0) {
            return notice("Model::doMasterParallelScoring - triggerRogues->Send failed");
        }
        // Added even if no rogue follows: the next pass looks up the list by the number of the
        // read.
        p.currentRogues.emplace_back();
        for (;;) {
            rc = p.collector->fillVacancies();
            if (rc < 0) {
                return rc;
            }
            const long task = p.collector->nextTask(p.layout);
            if (task < 0) {
                break;
            }
            std::printf("Mdl::doMasterParallelScoring - processing rogue from node %ld\n", task);
            ZYRPRecvRecordMsg* msg = nullptr;
            rc = p.collector->getMsg(task, msg);
            if (rc >= 0) {
                rc = processOneRecordMessage(msg);
            }
            if (rc < 0) {
                return rc;
            }
            // Only a valid rogue that found a segment is remembered. Invalid or unplaced ones
            // changed no segment, so nothing needs to be subtracted for them in the next pass.
            if (ivScoreMode == 2 && rc == 0 && ivBestIndex >= 0) {
                RogueRecord r;
                putRogueInList(r);
                std::printf("Mdl::doMasterParallelScoring - rogue from node %ld inserted in "
                            "seg=%ld\n",
                            task, ivBestIndex);
                p.currentRogues.back().push_back(std::move(r));
            }
            p.collector->clearMsg(task);
        }
        p.source = 0;
        // The slots still hold the markers of this read; they are emptied so that the next read
        // can collect new messages.
        for (long k = 0; k < tasks; ++k) {
            p.collector->clearMsg(k);
        }
        // Set after the rogues are placed, because the last read may still have brought records.
        if (ended) {
            active = 0;
        }
        if (ivUseMode == 0 && ivScoreMode == 1 && pass >= 2 && p.collector->noneActive()) {
            // Score mode 1: records join in every pass; a segment that no
            // record joined goes, before the pass's last broadcast, so that
            // every task holds the same list.
            for (size_t k = ivSegments.size(); k-- > 0;) {
                // Going backwards keeps the lower indexes in line with startPopulations after an
                // erase. Segments opened during this pass lie beyond its size and stay.
                if (k < p.startPopulations.size() &&
                    ivSegments[k]->getPopulation() == p.startPopulations[k]) {
                    ivSegments.erase(ivSegments.begin() + static_cast<long>(k));
                    // The shortened list has to reach the slaves even if no task read a record, so
                    // the one-word form is ruled out.
                    allEmpty = 0;
                }
            }
        }
        rc = distributeGlobalSegments(allEmpty);
        if (rc < 0) {
            return rc;
        }
        p.localRogues.clear();
        // The pass ends when each task has delivered its end marker, which is tested after the
        // broadcast because the slaves still wait for that.
        if (p.collector->noneActive()) {
            break;
        }
    }
    // Reads of the previous pass beyond this pass's last one have no
    // counterpart: their rogues leave now.
    for (size_t c = p.currentRogues.size(); c < p.previousRogues.size(); ++c) {
        short rc = removeStoredRogues(p.previousRogues[c]);
        if (rc < 0) {
            return rc;
        }
    }
    // The next pass subtracts these rogues read by read, and the output pass discards them.
    p.previousRogues = std::move(p.currentRogues);
    p.currentRogues.clear();
    return 0;
}

// Publishes the quality of the model after a pass. The similarity matrix is computed first, from
// the segments as they now stand; of the three values from calculateCondorcetOfModel just the last
// is reported.
void ZYRSSegmentationModel::reportPassQuality() {
    calculateSegmentSimilarityMatrix();
    double pro = 0.0, tot = 0.0, cond = 0.0;
    calculateCondorcetOfModel(pro, tot, cond);
    ZYRMsg::updateStatusQuality(cvQualityId, cond);
    std::string pass = fmt("%ld", ivActNumPasses);
    for (size_t k = 0; k < ivSegments.size(); ++k) {
        ZYRMsg::trace(2, 1, cvTraceSegment, pass.c_str(), fmt("%zu", k).c_str(),
                      fmt("%lf", ivSegments[k]->getCondorcet()).c_str());
    }
    ZYRMsg::trace(2, 1, cvTracePass, pass.c_str(), fmt("%lf", cond).c_str());
    ZYRMsg::updateStatusMessage(cvPassInfo, pass.c_str(), fmt("%zu", ivSegments.size()).c_str(),
                                fmt("%.3f", cond).c_str());
}

// Leads the training after the initial model: passes until the limit or the wanted accuracy is
// reached, then the output pass and the result. Whatever way the passes end, the slaves get a last
// trigger, as they would otherwise wait for the next read.
short ZYRSSegmentationModel::doMasterSegmentation() {
    ZYRSParallelState& p = *pivParallel;
    short rc = 0;
    ivPhase = cvPhasePasses;
    ZYRMsg::updateStatusPhase(cvPhasePasses, 1, 0.0);
    long iteration = 0;
    ivActNumPasses = 0;
    ivPrevCondorcet = 0.0;
    rc = pivCurrentInput->rewind();
    if (rc >= 0) {
        rc = openOutput();
    }
    // With a limit of 0 no pass runs and the initial model goes straight to the output pass.
    while (rc >= 0 && ivMaxNumPasses > 0) {
        ++ivActNumPasses;
        ++iteration;
        ZYRMsg::updateStatusIteration(iteration, ivLastProgress);
        // The first pass uses the rewind made before the loop.
        if (ivActNumPasses >= 2) {
            rc = pivCurrentInput->rewind();
            if (rc < 0) {
                break;
            }
        }
        p.startPopulations.clear();
        for (auto& s : ivSegments) {
            if (ivScoreMode == 1) {
                s->resetCounts();
            }
            // Taken after the counts were reset, so that a comparison at the end of the pass shows
            // whether records have joined.
            p.startPopulations.push_back(s->getPopulation());
        }
        std::printf("\nMdl::doMasterSegmentation - starting pass %ld\n\n", ivActNumPasses);
        rc = doMasterParallelScoring();
        if (rc < 0) {
            break;
        }
        if (ivActNumPasses >= 2 && ivScoreMode == 2) {
            // A segment emptied in this pass keeps its place (the stored
            // segment indexes refer to it), and one more segment may open.
            for (size_t k = 0; k < ivSegments.size(); ++k) {
                // A start population above 0 means that the segment was emptied in this very pass,
                // so it raises the limit once and not again in later passes. With a limit of 10
                // and two segments emptied the new limit is 12.
                if (ivSegments[k]->getPopulation() == 0 && k < p.startPopulations.size() &&
                    p.startPopulations[k] > 0) {
                    ++ivMaxNumberOfSegments;
                }
            }
        }
        reportPassQuality();
        if (ivActNumPasses >= ivMaxNumPasses || isAccurateEnough()) {
            break;
        }
    }
    if (rc < 0) {
        // Lets the waiting slaves leave their loop. The result of Send is ignored since the pass
        // has already failed and its code is returned.
        ZYRPSendTriggerParallelReadMsg end(cvTriggerEnd);
        if (end.isValid()) {
            end.Send();
        }
        return rc;
    }
    initResult();
    // This part of the result is taken from the trained segments. The part for display is copied
    // at the end, after the output pass has completed them.
    rc = copySegmentsInResult(ZYR_CLUSTER_APPL_ONLY);
    if (rc < 0) {
        ZYRPSendTriggerParallelReadMsg end(cvTriggerEnd);
        if (end.isValid()) {
            end.Send();
        }
        return rc;
    }
    ZYRPSendTriggerParallelReadMsg out(cvTriggerOutputPass);
    if (checkPMsg(&out, "Model::doMasterSegmentation - termination trigger failed") < 0 ||
        out.Send() < 0) {
        return notice("Model::doMasterSegmentation - termination trigger failed");
    }
    // One more than the number of records, so a single read covers the input and also meets its
    // end. For 1000 records the limit is 1001.
    ZYRSParallelSettings::Npara =
        static_cast<int32_t>(std::min<long>(ivRecordTotal + 1, static_cast<long>(INT32_MAX)));
    ivFinalPass = 1;
    ++ivActNumPasses;
    // Must come before doMasterOutputPass, which scores into these accumulators without making new
    // ones.
    rc = updateAccumulators();
    if (rc < 0) {
        return rc;
    }
    std::printf("Mdl::doMasterSegmentation - calling doMasterOutputPass NPara=%d pass=%ld\n",
                ZYRSParallelSettings::Npara, ivActNumPasses);
    rc = doMasterOutputPass();
    if (rc < 0) {
        return rc;
    }
    if (hasOutputFields() && ivOutputOpened && pivOutputCursor != nullptr) {
        short crc = pivOutputCursor->close();
        if (crc < 0) {
            return crc;
        }
    }
    pivCurrentInput->close();
    // The output pass has changed the segments, so similarities and quality are computed again
    // before the rest of the result is written.
    calculateSegmentSimilarityMatrix();
    double pro = 0.0, tot = 0.0, cond = 0.0;
    calculateCondorcetOfModel(pro, tot, cond);
    ZYRMsg::updateStatusQuality(cvQualityId, cond);
    writeFieldCondorcetValues();
    ivPhase = cvPhaseFinished;
    ZYRMsg::updateStatusPhase(cvPhaseFinished, 1, 1.0);
    short crc = copySegmentsInResult(ZYR_CLUSTER_VISUAL_ONLY);
    // If the copy succeeds, a warning code from the output pass is still returned.
    return crc < 0 ? crc : rc;
}

// Assigns the master's own records for the last time, merges the accumulators of all tasks into
// the final segments and gathers the slaves' completion codes.
short ZYRSSegmentationModel::doMasterOutputPass() {
    ZYRSParallelState& p = *pivParallel;
    const int tasks = ZYRSMpiTask::Ntasks;
    const int output = hasOutputFields() ? 1 : 0;
    std::printf("Mdl::doMasterOutputPass - invoked  pass=%ld  output=%d\n", ivActNumPasses, output);
    ivPhase = cvPhaseFinalOutput;
    ZYRMsg::updateStatusPhase(cvPhaseFinalOutput, 1, 0.0);
    // Comes before the master's own reading, so that the slaves can score their records at the
    // same time.
    if (distributeGlobalSegments(0) < 0) {
        return notice("Model::doMasterOutputPass - error sending segments");
    }
    // The limit becomes the present number of segments, as it does on the slaves, so the
    // accumulators keep matching the broadcast list.
    ivMaxNumberOfSegments = static_cast<long>(ivSegments.size());
    const int changeCursor = ivChangeCursorInLastPass == 1;
    // In score mode 2 the segments took only the training's changes: their
    // extremes and sums may still hold records that left them (or that an
    // input result brought). The final pass builds them afresh from every
    // record's final assignment, as the serial final pass does.
    const int rebuild = changeCursor || ivScoreMode == 2;
    // doSlaveOutputPass makes the same switch. Score mode and input have to agree on all tasks, or
    // their accumulators would not mean the same thing.
    if (changeCursor) {
        ivScoreMode = 1;
        pivCurrentInput = pivBaseInput;
    }
    short rc = pivCurrentInput->rewind();
    if (rc < 0) {
        return rc;
    }
    ivRecordCounter = ivActNumPasses == 1 ? 1 : 0;
    ivLastProgress = 0.0;
    long got = 0;
    int ended = 0;
    // The counts from before the pass are kept so that the report covers the texts found in this
    // pass.
    const auto invalidBefore = invalidTextCounts();
    rc = readParallelRecords(ZYRSParallelSettings::Npara, got, ended, nullptr);
    if (rc < 0) {
        return rc;
    }
    reportInvalidTexts(invalidBefore);
    if (ivInvalidRecords > cvWarnedInvalid) {
        std::string text = fmt("%ld invalid records found and ignored", ivInvalidRecords);
        ZYRMsg::exception(1, 2, cvManyInvalid, text.c_str());
    }
    std::vector<std::unique_ptr<char[]>> own(1);
    long ownLength = 0;
    if (packAccumulators(0, own[0], ownLength) < 0) {
        return notice("Mdl::doMasterOutputPass - could not create send accumulators msg");
    }
    // Here the array itself owns the messages, which keeps their data in place until the merge is
    // done.
    std::vector<std::unique_ptr<ZYRPRecvSingleAccumulatorsMsg>> byTask(static_cast<size_t>(tasks));
    for (int k = 1; k < tasks; ++k) {
        auto msg = std::make_unique<ZYRPRecvSingleAccumulatorsMsg>();
        char* data = nullptr;
        if (checkPMsg(msg.get(), "Mdl::doMasterOutputPass - bad accumulator recv") < 0 ||
            msg->Receive(data) < 0) {
            return notice("Mdl::doMasterOutputPass - error receiving an Accumulators message");
        }
        const int from = msg->getPartnerTask();
        if (from < 1 || from >= tasks || byTask[static_cast<size_t>(from)] != nullptr) {
            return ZYRMsg::exception(-2, 2, 3139, "accumulators: sender",
                                     std::to_string(from).c_str());
        }
        byTask[static_cast<size_t>(from)] = std::move(msg);
    }
    // Follows the reading, which still scored against the trained segments, and precedes the
    // merge, which fills the new ones.
    if (rebuild) {
        for (auto& s : ivSegments) {
            short src = 0;
            auto fresh = std::make_unique<ZYRSSegment>(src, ivActContFields, ivActDiscNumFields,
                                                       ivActDiscNonFields, ivSupplContFields,
                                                       ivSupplDiscNumFields, ivSupplDiscNonFields,
                                                       &ivContDistUnits, &ivDiscNumDistUnits, this);
            if (src < 0) {
                return src;
            }
            // The records the master kept as the segment's best stay.
            std::swap(fresh->getBestRecords(), s->getBestRecords());
            s = std::move(fresh);
        }
    }
    for (int k = 0; k < tasks; ++k) {
        short urc = k == 0
                        ? unpackSegmentMsg(own[0].get(), ownLength, 0, 0)
                        : unpackSegmentMsg(byTask[static_cast<size_t>(k)]->getData(),
                                           byTask[static_cast<size_t>(k)]->getDataLength(), k, 0);
        if (urc < 0) {
            return notice("Model::doMasterOutputPass - error unpacking Accumulators message");
        }
    }
    // The rogues of the last pass are in the rebuilt segments as every
    // other record.
    for (auto& rogues : p.previousRogues) {
        rogues.clear();
    }
    short result = 0;
    // Each slave sends one completion code after its accumulators. The codes are joined with a
    // bitwise or, so a single 1 makes the result 1, which is a warning and not a failure.
    for (int k = 1; k < tasks; ++k) {
        ZYRPRecvCompletionMsg done(k);
        long code = 0;
        if (checkPMsg(&done, "Mdl::doMasterOutputPass - bad completion recv") < 0 ||
            done.Receive(code) < 0) {
            return -2;
        }
        if (code != 0) {
            result = static_cast<short>(result | code);
            std::printf("Slave (with taskid=%d) reported a warning during output pass\n", k);
        }
    }
    return result;
}

// The slave's part of the output pass. Its messages leave in the order in which the master takes
// them: accumulators first, completion code last.
short ZYRSSegmentationModel::doSlaveOutputPass() {
    const int output = hasOutputFields() ? 1 : 0;
    ivRecordCounter = 0;
    std::printf("Mdl::doSlaveOutputPass - invoked  pass=%ld  output=%d\n", ivActNumPasses, output);
    if (ivChangeCursorInLastPass == 1) {
        ivScoreMode = 1;
        pivCurrentInput = pivBaseInput;
    }
    short rc = pivCurrentInput->rewind();
    if (rc < 0) {
        return rc;
    }
    if (acceptGlobalSegments() < 0) {
        return notice("Model::doSlaveOutputPass - error getting segments");
    }
    ivMaxNumberOfSegments = static_cast<long>(ivSegments.size());
    // Waits until the final segments have arrived, since their number decides how many
    // accumulators are made.
    rc = updateAccumulators();
    if (rc < 0) {
        return rc;
    }
    long got = 0;
    int ended = 0;
    const auto invalidBefore = invalidTextCounts();
    rc = readParallelRecords(ZYRSParallelSettings::Npara, got, ended, nullptr);
    if (rc < 0) {
        return rc;
    }
    reportInvalidTexts(invalidBefore);
    long warned = 0;
    // Ten invalid records pass without a warning; the eleventh sets the code that the master
    // reports.
    if (ivInvalidRecords > cvWarnedInvalid) {
        std::string text = fmt("%ld invalid records found and ignored", ivInvalidRecords);
        ZYRMsg::exception(1, 2, cvManyInvalid, text.c_str());
        warned = 1;
    }
    std::unique_ptr<char[]> buffer;
    long length = 0;
    if (packAccumulators(0, buffer, length) < 0) {
        return notice("Mdl::doSlaveOutputPass - could not create accumulators msg");
    }
    ZYRPSendSingleAccumulatorsMsg acc(buffer.release(), length);
    if (checkPMsg(&acc, "Mdl::doSlaveOutputPass - bad accumulator send") < 0 || acc.Send(0) < 0) {
        return -2;
    }
    ZYRPSendCompletionMsg done(warned);
    if (checkPMsg(&done, "Mdl::doSlaveOutputPass - could not create completion msg") < 0) {
        return -2;
    }
    return done.Send(0) < 0 ? -2 : 0;
}

// Serves the master's triggers until the run ends. For each read it sends accumulators, waits for
// the rogue trigger, sends rogues and a marker, and takes the new segments. ended becomes 1 when
// the master has finished or has refused a message.
short ZYRSSegmentationModel::doSlaveParallelScoring(int& ended) {
    int active = 0;
    int endSent = 0;
    ended = 0;
    ivActNumPasses = 0;
    for (;;) {
        long value = 0;
        {
            ZYRPRecvTriggerParallelReadMsg t(0);
            if (checkPMsg(&t, "Mdl::doSlaveParallelScoring - trigger recv CTOR failed") < 0 ||
                t.Receive(value) < 0) {
                return -2;
            }
        }
        if (value == cvTriggerOutputPass) {
            // The limit is one more than this task's own records, so one read covers the partition
            // and meets its end.
            ZYRSParallelSettings::Npara = static_cast<int32_t>(
                std::min<long>(getLocalRecordCount() + 1, static_cast<long>(INT32_MAX)));
            ivFinalPass = 1;
            ++ivActNumPasses;
            std::printf("Mdl::doSlaveParallelScoring - Npara=%d  pass=%ld\n",
                        ZYRSParallelSettings::Npara, ivActNumPasses);
            short rc = doSlaveOutputPass();
            if (rc < 0) {
                return rc;
            }
            ended = 1;
            return rc;
        }
        if (value == cvTriggerEnd) {
            ended = 1;
            return 0;
        }
        // A value of 0 skips this block and carries on reading where the last read stopped.
        if (value == 1) {
            ++ivActNumPasses;
            std::printf("Mdl::doSlaveParallelScoring - ivActNumPasses=%ld\n", ivActNumPasses);
            // For the first pass doSlaveSegmentation has already rewound the input.
            if (ivActNumPasses >= 2) {
                short rc = pivCurrentInput->rewind();
                if (rc < 0) {
                    return rc;
                }
            }
            ivRecordCounter = 0;
            active = 1;
            endSent = 0;
        }
        // One parallel read.
        std::vector<std::unique_ptr<char[]>> rogues;
        long got = 0;
        int endedNow = 0;
        if (active) {
            short rc = updateAccumulators();
            if (rc >= 0) {
                rc = readParallelRecords(ZYRSParallelSettings::Npara, got, endedNow, &rogues);
            }
            if (rc < 0) {
                return rc;
            }
        }
        std::unique_ptr<char[]> buffer;
        long length = 0;
        // A message is sent even when this task has no records left, since the master receives one
        // from each slave in each read.
        if (packAccumulators(!active || (endedNow && got == 0), buffer, length) < 0) {
            return notice("Model::doSlaveParallelScoring - could not create accumulators msg");
        }
        {
            ZYRPSendSingleAccumulatorsMsg acc(buffer.release(), length);
            if (checkPMsg(&acc, "Mdl::doSlaveParallelScoring - bad accumulator send") < 0 ||
                acc.Send(0) < 0) {
                return -2;
            }
        }
        {
            // The rogues wait for this trigger, which the master sends after merging the
            // accumulators and removing the old rogues.
            ZYRPRecvTriggerRoguesMsg rt(0);
            if (checkPMsg(&rt, "Mdl::doSlaveParallelScoring - bad trigger recv") < 0 ||
                rt.Receive() < 0) {
                return -2;
            }
        }
        for (auto& r : rogues) {
            short rc = 0;
            ZYRPSendRecordMsg msg(rc, r.release(), static_cast<int>(ivRecordMsgLen));
            int final = 0;
            if (rc < 0 || msg.Send(0, final) < 0) {
                return -2;
            }
            // Send reports through final that the master wants nothing more, so the remaining
            // rogues are dropped and the loop ends.
            if (final) {
                ended = 1;
                return 0;
            }
        }
        // One marker closes each read. Once the end marker has gone out, this task sends no more
        // record messages in the pass but still takes part in the accumulators and the broadcast.
        if (!endSent) {
            const long index = endedNow ? cvEndOfData : cvNoRecordWanted;
            short rc = 0;
            ZYRPSendRecordMsg msg(rc, marker(ivRecordMsgLen, index).release(),
                                  static_cast<int>(ivRecordMsgLen));
            int final = 0;
            if (rc < 0 || msg.Send(0, final) < 0) {
                return -2;
            }
            if (final) {
                ended = 1;
                return 0;
            }
            // Applies also when the last read brought records; they have been sent already, and
            // the following reads of this pass are empty here.
            if (endedNow) {
                endSent = 1;
                active = 0;
            }
        }
        // The next read must score against the new segments, and its accumulators are sized by
        // them.
        short rc = acceptGlobalSegments();
        if (rc < 0) {
            return rc;
        }
    }
}

// Frames the slave's loop: rewind, open the output, serve the master, close. The output is opened
// even if this task writes no record.
short ZYRSSegmentationModel::doSlaveSegmentation() {
    short rc = pivCurrentInput->rewind();
    if (rc >= 0) {
        rc = openOutput();
    }
    if (rc < 0) {
        return rc;
    }
    int ended = 0;
    rc = doSlaveParallelScoring(ended);
    // A failed close replaces the code, while a successful one leaves a warning from the output
    // pass untouched.
    if (rc >= 0 && hasOutputFields() && ivOutputOpened && pivOutputCursor != nullptr) {
        short crc = pivOutputCursor->close();
        if (crc < 0) {
            rc = crc;
        }
    }
    // The input is closed after a failed loop as well; an early return above happens only when
    // rewinding or opening has failed.
    pivCurrentInput->close();
    return rc;
}
