// ZYRSampleFilter: rule setters, the per-pass working copy, the selection of
// the current record and the random draws.
#include "kernel/filters/ZYRSampleFilter.h"

#include "kernel/filters/ZYRRecordBuffer.h"
#include "kernel/filters/ZYRRecordBufferFIFO.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <cstdint>
#include <ctime>

// Holds one sampling rule and applies it record by record. The setters write ivRule and drop the
// buffer; copyAndOptimizeParameters then copies the rule to ivWork and makes the buffer that a
// rule settled only at the end of the input needs. selectCurrentRecord judges the record numbered
// by ivRecordsSeen, which counts from 1 and must already include the current one. The random rules
// share ivGenerator, so the number and order of draws are part of a reproducible result.
ZYRSampleFilter::ZYRSampleFilter() {
    seedGenerator();
}

ZYRSampleFilter::~ZYRSampleFilter() {
    freeBuf();
}

// Changes the mode alone: the complement flag and the numbers of earlier rules stay in ivRule, so
// a setter must write the numbers its own mode reads.
void ZYRSampleFilter::replaceRule(SampleMode mode) {
    freeBuf();
    ivRule.mode = mode;
}

short ZYRSampleFilter::setSampleEveryNth(long n) {
    replaceRule(ZYR_SM_EVERY_NTH);
    if (n < 1) {
        ivRule.n = 1;
        return -2;
    }
    ivRule.n = n;
    return 0;
}

short ZYRSampleFilter::setSampleAlternate(long in, long out) {
    // A pattern shorter than one record has no period to take records by.
    if (in + out < 1) {
        return setSampleEveryNth(0);
    }
    replaceRule(ZYR_SM_ALTERNATE);
    ivRule.in = in;
    ivRule.out = out;
    return 0;
}

short ZYRSampleFilter::setSampleFirstN(long N) {
    replaceRule(ZYR_SM_FIRST_N);
    ivRule.N = N;
    return 0;
}

short ZYRSampleFilter::setSampleLastN(long N) {
    replaceRule(ZYR_SM_LAST_N);
    ivRule.N = N;
    return 0;
}

short ZYRSampleFilter::setSampleRange(long from, long to) {
    replaceRule(ZYR_SM_RANGE);
    // Both ends belong to the range: 5 to 9 gives N = 5 and M = 5, and the test M <= k < M + N
    // takes records 5 to 9.
    ivRule.N = to - from + 1;
    ivRule.M = from;
    return 0;
}

short ZYRSampleFilter::setSampleFirstMLastN(long M, long N) {
    replaceRule(ZYR_SM_FIRST_M_LAST_N);
    ivRule.M = M;
    ivRule.N = N;
    return 0;
}

short ZYRSampleFilter::setSamplePercent(float p) {
    replaceRule(ZYR_SM_PERCENT);
    ivRule.percent = static_cast<long>(p);
    ivSeed = tossDices();
    return 0;
}

short ZYRSampleFilter::setSampleRandomNth(long n) {
    // A step below 1 leaves no distance between picks.
    if (n < 1) {
        return setSampleEveryNth(0);
    }
    replaceRule(ZYR_SM_RANDOM_NTH);
    ivRule.n = n;
    ivNextPick = -1;
    ivSeed = tossDices();
    return 0;
}

short ZYRSampleFilter::setSampleRandomSize(long N) {
    replaceRule(ZYR_SM_RANDOM_SIZE);
    ivRule.N = N;
    ivSeed = tossDices();
    return 0;
}

short ZYRSampleFilter::setRandomReproducible(long seed) {
    ivSeed = seed;
    seedGenerator();
    return 0;
}

int ZYRSampleFilter::modeUsesRand() const {
    SampleMode m = ivRule.mode;
    return (m == ZYR_SM_PERCENT || m == ZYR_SM_RANDOM_NTH || m == ZYR_SM_RANDOM_SIZE) ? 1 : 0;
}

int ZYRSampleFilter::canPrefetchIntoBuffer() const {
    // Reads ivWork, unlike modeUsesRand, so the answer holds only after copyAndOptimizeParameters.
    // With the complement or all records asked for, records have to come out during the pass,
    // which rules out filling the buffer first.
    return (!ivDeliverAll && !ivWork.complement &&
            (ivWork.mode == ZYR_SM_LAST_N || ivWork.mode == ZYR_SM_RANDOM_SIZE))
               ? 1
               : 0;
}

void ZYRSampleFilter::seedGenerator() {
    ivGenerator.seed(static_cast<std::uint64_t>(ivSeed));
    // -1 lies below every record number, so the first record of a pass draws a new pick instead of
    // meeting one left from an earlier pass.
    ivNextPick = -1;
}

void ZYRSampleFilter::clearBuf() {
    if (pivRecordBuffer != nullptr) {
        pivRecordBuffer->clearData();
    }
    ivStoredCount = 0;
}

void ZYRSampleFilter::freeBuf() {
    bool had = pivRecordBuffer != nullptr;
    delete pivRecordBuffer;
    pivRecordBuffer = nullptr;
    // For the last-N rules this points to the same object as pivRecordBuffer, so it is cleared and
    // not deleted again.
    pivFIFOBuffer = nullptr;
    ivBufferCapacity = 0;
    delete pivSampleFields;
    pivSampleFields = nullptr;
    ivStoredCount = 0;
    if (had) {
        bufferFreed();
    }
}

short ZYRSampleFilter::copyAndOptimizeParameters() {
    ivWork = ivRule;
    SampleMode m = ivWork.mode;
    if (m != ZYR_SM_LAST_N && m != ZYR_SM_FIRST_M_LAST_N && m != ZYR_SM_RANDOM_SIZE) {
        return 0;
    }
    if (pivSampleFields == nullptr) {
        pivSampleFields = getSampleFields();
    }
    // replaceRule frees the buffer, so one that still exists was made for this rule. It is used
    // again as it stands; clearBuf is what empties it.
    if (pivRecordBuffer != nullptr) {
        // A buffer of an earlier pass that could not be opened or lost a
        // page stays unusable.
        return (pivRecordBuffer->isConsistentAndOpen() && !pivRecordBuffer->hasFailed()) ? 0 : -2;
    }
    long capacity = ivWork.N > 0 ? ivWork.N : 0;
    if (m == ZYR_SM_RANDOM_SIZE) {
        pivRecordBuffer = new ZYRRecordBuffer(pivSampleFields, capacity);
        pivFIFOBuffer = nullptr;
    } else {
        pivFIFOBuffer = new ZYRRecordBufferFIFO(pivSampleFields, capacity);
        pivRecordBuffer = pivFIFOBuffer;
    }
    ivBufferCapacity = capacity;
    ivStoredCount = 0;
    pivRecordBuffer->setTempSpaceDirectory(ZYRMiningParameters::pcvTempDirectory);
    return pivRecordBuffer->open();
}

// Reservoir sampling: the first N records fill slots 0 to N - 1, and a later record k enters with
// probability N / k, replacing a random slot. With N = 10, record 40 enters with probability 0.25.
// Each call may raise ivStoredCount, so call it once a record.
int ZYRSampleFilter::getRandomInsertionIndex(long& index) {
    long k = ivRecordsSeen;
    long N = ivWork.N;
    if (k <= N) {
        index = k - 1;
        ++ivStoredCount;
        return 1;
    }
    if (N < 1) {
        index = -1;
        return 0;
    }
    // The slot is drawn before the yes or no; swapping the two would change which records a given
    // seed selects.
    index = randomNumber(0, N - 1);
    return randomBoolProb(static_cast<double>(N) / static_cast<double>(k));
}

short ZYRSampleFilter::putRecordToBuffer() {
    if (pivRecordBuffer == nullptr) {
        return -2;
    }
    if (ivWork.mode == ZYR_SM_RANDOM_SIZE) {
        long slot = 0;
        if (getRandomInsertionIndex(slot)) {
            return pivRecordBuffer->storeRecord(slot, pivSampleFields);
        }
        return 0;
    }
    if (pivFIFOBuffer == nullptr) {
        return -2;
    }
    long slot = pivFIFOBuffer->putRecord(pivSampleFields);
    if (slot == -2) {
        return -2;
    }
    if (ivStoredCount < ivWork.N) {
        ++ivStoredCount;
    }
    return 0;
}

int ZYRSampleFilter::selectCurrentRecord() {
    long k = ivRecordsSeen;
    const Rule& w = ivWork;
    int result = 2;
    // In these two cases a record pushed out of the buffer is still wanted as output, so it is
    // handed back in place of the current one.
    bool swapOut = ivDeliverAll || w.complement;
    switch (w.mode) {
    case ZYR_SM_EVERY_NTH:
        result = (k % w.n == 0) ? 1 : 2;
        break;
    case ZYR_SM_ALTERNATE:
        result = ((k - 1) % (w.in + w.out) < w.in) ? 1 : 2;
        break;
    case ZYR_SM_FIRST_N:
        result = k <= w.N ? 1 : 2;
        break;
    case ZYR_SM_RANGE:
        result = (w.M <= k && k < w.M + w.N) ? 1 : 2;
        break;
    case ZYR_SM_FIRST_M_LAST_N:
        if (k <= w.M) {
            result = 1;
            break;
        }
        [[fallthrough]];
    case ZYR_SM_LAST_N: {
        // The buffer may be gone although ivWork still names this mode, because a setter can
        // replace the rule in the middle of a pass.
        long slot = pivFIFOBuffer != nullptr ? pivFIFOBuffer->getNextFIFOIndex() : -1;
        if (slot < 0) {
            result = 2;
        } else if (swapOut && pivFIFOBuffer->isAvailable(slot)) {
            // The current record takes the slot; the evicted one, which
            // can no longer be among the last, becomes the current record.
            if (pivFIFOBuffer->saveRecord(slot) != 0 ||
                pivFIFOBuffer->putRecord(pivSampleFields) < 0 ||
                pivFIFOBuffer->retrieveSavedRecord(pivSampleFields) != 0) {
                return -2;
            }
            result = 2;
        } else {
            if (pivFIFOBuffer->putRecord(pivSampleFields) < 0) {
                return -2;
            }
            if (ivStoredCount < w.N) {
                ++ivStoredCount;
            }
            result = 3;
        }
        break;
    }
    case ZYR_SM_PERCENT:
        result = randomBoolPercent(static_cast<double>(w.percent)) ? 1 : 2;
        break;
    case ZYR_SM_RANDOM_NTH:
        if (k > ivNextPick) {
            // Steps between picks run from 1 to 2n - 1 and average n: for n = 5 the draw adds 0 to
            // 8 to the record after the last pick, so steps run from 1 to 9.
            ivNextPick = k + randomNumber(0, 2 * w.n - 2);
        }
        result = k == ivNextPick ? 1 : 2;
        break;
    case ZYR_SM_RANDOM_SIZE: {
        long slot = -1;
        if (pivRecordBuffer == nullptr || !getRandomInsertionIndex(slot)) {
            result = 2;
        } else if (swapOut && pivRecordBuffer->isAvailable(slot)) {
            if (pivRecordBuffer->saveRecord(slot) != 0 ||
                pivRecordBuffer->storeRecord(slot, pivSampleFields) != 0 ||
                pivRecordBuffer->retrieveSavedRecord(pivSampleFields) != 0) {
                return -2;
            }
            result = 2;
        } else {
            if (pivRecordBuffer->storeRecord(slot, pivSampleFields) != 0) {
                return -2;
            }
            result = 3;
        }
        break;
    }
    }
    // A held record keeps 3, because its place in the sample is settled only at the end. The
    // others swap 1 and 2, so an evicted record is delivered as part of the complement.
    if (w.complement && result != 3) {
        result = result == 1 ? 2 : 1;
    }
    return result;
}

int ZYRSampleFilter::randomBoolProb(double p) {
    // 53 random bits: a uniform double in [0, 1).
    double u = static_cast<double>(ivGenerator() >> 11) * 0x1.0p-53;
    return u < p ? 1 : 0;
}

int ZYRSampleFilter::randomBoolPercent(double p) {
    return randomBoolProb(p / 100.0);
}

long ZYRSampleFilter::randomNumber(long low, long high) {
    if (high <= low) {
        return low;
    }
    std::uint64_t range = static_cast<std::uint64_t>(high - low) + 1;
    // Draws at or above the largest multiple of range are drawn again, so
    // every number of the range is equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    // For a range of 10, UINT64_MAX leaves a remainder of 5, so the six highest values are drawn
    // again.
    std::uint64_t r = ivGenerator();
    while (r >= limit) {
        r = ivGenerator();
    }
    return low + static_cast<long>(r % range);
}

long ZYRSampleFilter::tossDices() {
    return static_cast<long>(std::time(nullptr));
}
