// ZYRInSampleFilter: the pass state machine, the expected sizes and the
// in-sample / out-of-sample split.
#include "kernel/filters/ZYRInSampleFilter.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/filters/ZYRRecBufCursor.h"
#include "kernel/filters/ZYRRecordBuffer.h"

#include <cmath>

namespace {
// Delivers a sample of the lower input through a small state machine: open or rewind sets state 1,
// and the first read prepares the rule and chooses between filling the record buffer at once and
// streaming record by record. Records the rule holds back are read from the buffer by a cursor
// once the lower input has ended. The split readers sit on top of getNextRecord and skipRecord and
// count their blocks in two counters, which a new pass resets.
constexpr long kError = 6;
}

ZYRInSampleFilter::ZYRInSampleFilter(ZYRDataInput* lower) : ZYRInputFilter(lower) {}

ZYRInSampleFilter::~ZYRInSampleFilter() {
    dropCursor();
    freeBuf();
}

void ZYRInSampleFilter::dropCursor() {
    delete pivBufferCursor;
    pivBufferCursor = nullptr;
}

// States 3 and 4 read from the buffer and its cursor, so they must not outlive its release; state
// 5 makes the next read return 0.
void ZYRInSampleFilter::bufferFreed() {
    dropCursor();
    if (ivState == 3 || ivState == 4) {
        ivState = 5;
    }
}

long ZYRInSampleFilter::baseSize() {
    return pivLowerInput != nullptr ? pivLowerInput->getInputSize() : -1;
}

ZYRArray<ZYRField*>* ZYRInSampleFilter::getSampleFields() {
    return pivLowerInput != nullptr ? pivLowerInput->getFields() : new ZYRArray<ZYRField*>();
}

// Shared by open and rewind. Reseeding lets a random rule with a fixed seed choose the same
// records in each pass, and -1 in ivSplitOutCounter means that the out-of-sample reader has not
// started in this pass.
void ZYRInSampleFilter::resetPass() {
    ivRecordsSeen = 0;
    ivStoredCount = 0;
    ivInSampleMark = 0;
    ivRecordNumber = 0;
    ivSplitInCounter = 0;
    ivSplitOutCounter = -1;
    dropCursor();
    seedGenerator();
}

short ZYRInSampleFilter::open() {
    resetPass();
    ivState = 0;
    short rc = ZYRInputFilter::open();
    if (rc < 0) {
        return rc;
    }
    clearBuf();
    ivState = 1;
    return rc;
}

short ZYRInSampleFilter::rewind() {
    resetPass();
    clearBuf();
    ivState = 1;
    return ZYRInputFilter::rewind();
}

void ZYRInSampleFilter::close() {
    ivSplitOutCounter = 0;
    ivInSampleMark = 0;
    ivState = 0;
    ivSplitInCounter = 0;
    dropCursor();
    ZYRInputFilter::close();
}

long ZYRInSampleFilter::getState() const {
    switch (ivState) {
    case 1:
    case 2:
    case 3:
    case 4:
        return 0;
    case 0:
        return 3;
    case 5:
        // A lower input that failed is told apart from one that ended only here, as fillBuffer and
        // streaming stop in the same way for both.
        return (pivLowerInput != nullptr && pivLowerInput->getState() == 2) ? 2 : 1;
    default:
        return 2;
    }
}

int ZYRInSampleFilter::deliver() {
    ++ivRecordNumber;
    return 1;
}

short ZYRInSampleFilter::fillBuffer() {
    while (pivLowerInput->getNextRecord()) {
        ++ivRecordsSeen;
        if (putRecordToBuffer() != 0) {
            return -2;
        }
    }
    return 0;
}

int ZYRInSampleFilter::getNextRecord() {
    ivInSampleMark = 0;
    for (;;) {
        switch (ivState) {
        case 1: {
            if (copyAndOptimizeParameters() < 0) {
                ivState = kError;
                return 0;
            }
            // Deliver-all needs every record to come out with its mark, so it goes through state 2
            // even where the rule would allow filling the buffer first.
            if (!ivDeliverAll && canPrefetchIntoBuffer()) {
                if (fillBuffer() != 0) {
                    ivState = kError;
                    return 0;
                }
                ivState = 3;
            } else {
                ivState = 2;
            }
            break;
        }
        case 2: {
            if (!pivLowerInput->getNextRecord()) {
                ivState = pivRecordBuffer != nullptr ? 3 : 5;
                if (ivState == 5) {
                    return 0;
                }
                break;
            }
            ++ivRecordsSeen;
            int mark = selectCurrentRecord();
            if (mark < 0) {
                ivState = kError;
                return 0;
            }
            ivInSampleMark = mark;
            // Mark 1 is delivered, mark 2 only with deliver-all, and for 0 the loop reads on.
            if (mark == 1 || (ivDeliverAll && mark == 2)) {
                return deliver();
            }
            break;
        }
        case 3:
            dropCursor();
            pivBufferCursor = pivRecordBuffer->newCursor();
            pivBufferCursor->setToFirst();
            ivState = 4;
            break;
        case 4: {
            if (!pivBufferCursor->getNextAvailableRecord(pivSampleFields)) {
                dropCursor();
                ivState = pivRecordBuffer->hasFailed() ? kError : 5;
                return 0;
            }
            if (!ivWork.complement) {
                ivInSampleMark = 1;
                return deliver();
            }
            // The held records are the sample that the complement excludes.
            ivInSampleMark = 2;
            if (ivDeliverAll) {
                return deliver();
            }
            // Without deliver-all the excluded records are not wanted, so the pass ends at the
            // first of them.
            dropCursor();
            ivState = 5;
            return 0;
        }
        case kError:
            return 0;
        default:
            ivState = 5;
            return 0;
        }
    }
}

// Counts delivered records, not those of the lower input; an n of 0 or less reads nothing and
// returns 1.
int ZYRInSampleFilter::skipRecord(long n) {
    int rc = 1;
    for (long i = 0; i < n; ++i) {
        rc = getNextRecord();
        if (rc == 0) {
            break;
        }
    }
    return rc;
}

long ZYRInSampleFilter::getInputSize() {
    long S = baseSize();
    if (ivDeliverAll) {
        return S;
    }
    const Rule& r = ivRule;
    bool c = r.complement != 0;
    switch (r.mode) {
    case ZYR_SM_FIRST_N:
    case ZYR_SM_LAST_N:
    case ZYR_SM_RANGE:
    case ZYR_SM_RANDOM_SIZE:
        if (S < 0) {
            return -1;
        }
        // The last 12 of 10 records gives 10, and the complement is held at 0 instead of -2.
        return c ? (S - r.N > 0 ? S - r.N : 0) : (S < r.N ? S : r.N);
    case ZYR_SM_FIRST_M_LAST_N:
        if (S < 0) {
            return -1;
        }
        return c ? (S - r.M - r.N > 0 ? S - r.M - r.N : 0) : (S < r.M + r.N ? S : r.M + r.N);
    default:
        break;
    }
    if (S < 0) {
        return S;
    }
    switch (r.mode) {
    case ZYR_SM_ALTERNATE: {
        long period = r.in + r.out;
        long q = S / period;
        long rest = S % period;
        // Full periods plus the part of a last block: 2 in and 1 out over 7 records gives q = 2
        // and rest = 1, so 2 * 2 + 1 = 5 and a complement of 2.
        long in = r.in * q + (r.in < rest ? r.in : rest);
        return c ? S - in : in;
    }
    case ZYR_SM_EVERY_NTH:
    case ZYR_SM_RANDOM_NTH:
        return c ? S - S / r.n : S / r.n;
    case ZYR_SM_PERCENT: {
        double part = static_cast<double>(S) * static_cast<double>(r.percent) / 100.0;
        return c ? S - static_cast<long>(std::ceil(part)) : static_cast<long>(std::round(part));
    }
    default:
        return S;
    }
}

int ZYRInSampleFilter::recordIsInSample() const {
    if (ivSplitActive) {
        // With 2 in and 1 out, record 3 gives 2 % 3 = 2, which is not below 2, so 0; record 4
        // gives 0 and starts the next block.
        return ((ivRecordNumber - 1) % (ivSplitIn + ivSplitOut) < ivSplitIn) ? 1 : 0;
    }
    return isInSample();
}

short ZYRInSampleFilter::setSampleSplit(long in, long out) {
    if (in < 1 || out < 1) {
        return ZYRMsg::exception(-2, 0, 2043);
    }
    // Every record has to pass the rule, because the blocks are counted by position in the
    // delivered sequence.
    setSampleEveryNth(1);
    ivSplitActive = 1;
    ivSplitIn = in;
    ivSplitOut = out;
    ivSplitInCounter = 0;
    ivSplitOutCounter = -1;
    return 0;
}

int ZYRInSampleFilter::getNextInSampleRecord(short& rc) {
    rc = 0;
    // An in-sample counter of 0 with an out-of-sample counter of 1 or more means the other reader
    // has already moved the input.
    if (ivSplitInCounter == 0 && ivSplitOutCounter >= 1) {
        rc = ZYRMsg::exception(-2, 0, 2045);
        return 0;
    }
    if (ivSplitInCounter >= ivSplitIn) {
        ivSplitInCounter = 0;
        if (!skipRecord(ivSplitOut)) {
            return 0;
        }
    }
    if (!getNextRecord()) {
        return 0;
    }
    ++ivSplitInCounter;
    return 1;
}

int ZYRInSampleFilter::getNextOutSampleRecord(short& rc) {
    rc = 0;
    if (ivSplitOutCounter == -1 && ivSplitInCounter > 0) {
        rc = ZYRMsg::exception(-2, 0, 2044);
        return 0;
    }
    // The out-of-sample part comes after an in-sample block, so the first call skips one too: with
    // 2 and 1 it skips records 1 and 2, then reads 3.
    if (ivSplitOutCounter == -1 || ivSplitOutCounter == ivSplitOut) {
        ivSplitOutCounter = 0;
        if (!skipRecord(ivSplitIn)) {
            return 0;
        }
    }
    if (!getNextRecord()) {
        return 0;
    }
    ++ivSplitOutCounter;
    return 1;
}
