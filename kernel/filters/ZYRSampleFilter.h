// ZYRSampleFilter: the sampling rules of the kernel.
//
// A rule says which records of an input form the sample: the first N, the
// last N, the first M and the last N, a range, an alternating pattern, every
// n-th record, a percentage, a random every-n-th pattern or a random sample
// of fixed size. The complement of the sample can be asked for instead, and
// every record can be delivered with a mark that tells whether it is in the
// sample. Samples known only at the end of the input (the last N, the
// random fixed size) are held in a record buffer.
//
// Random rules draw from a 64-bit generator of the filter's own, seeded with
// the rule's seed at every open and rewind, so every pass over the same
// input selects the same records. ZYRInSampleFilter applies the rules to an
// input.
#ifndef ZYR_KERNEL_INPUT_ZYRSAMPLEFILTER_H
#define ZYR_KERNEL_INPUT_ZYRSAMPLEFILTER_H

#include "kernel/base/ZYRArray.h"

#include <random>

class ZYRField;
class ZYRRecordBuffer;
class ZYRRecordBufferFIFO;

class ZYRSampleFilter {
public:
    enum SampleMode {
        ZYR_SM_EVERY_NTH = 0,
        ZYR_SM_ALTERNATE = 1,
        ZYR_SM_FIRST_N = 2,
        ZYR_SM_LAST_N = 3,
        ZYR_SM_RANGE = 4,
        ZYR_SM_FIRST_M_LAST_N = 5,
        ZYR_SM_PERCENT = 6,
        ZYR_SM_RANDOM_NTH = 7,
        ZYR_SM_RANDOM_SIZE = 8
    };

    // Every n-th with n 1: every record is in the sample.
    ZYRSampleFilter();
    ZYRSampleFilter(const ZYRSampleFilter&) = delete;
    ZYRSampleFilter& operator=(const ZYRSampleFilter&) = delete;
    virtual ~ZYRSampleFilter();

    // Records of the underlying input; -1 when undetermined.
    virtual long baseSize() = 0;
    // A new list (owned by the caller) of the fields a held record keeps.
    virtual ZYRArray<ZYRField*>* getSampleFields() = 0;

    // Rule setters; each replaces the rule and frees a buffer made for the
    // rule before. 0, or -2 for a step below 1 (every n-th, random every
    // n-th) or an alternating pattern shorter than 1 record, after which
    // every record is in the sample. The random rules take the time as
    // their seed; setRandomReproducible, called after the setter, fixes it.
    short setSampleEveryNth(long n);
    short setSampleAlternate(long in, long out);
    short setSampleFirstN(long N);
    short setSampleLastN(long N);
    short setSampleRange(long from, long to);
    short setSampleFirstMLastN(long M, long N);
    short setSamplePercent(float p);
    short setSampleRandomNth(long n);
    short setSampleRandomSize(long N);
    short setRandomReproducible(long seed);

    void setComplementBehavior(int on) { ivRule.complement = on; }
    void complementBehavior() { ivRule.complement = !ivRule.complement; }
    void getAll(int all) { ivDeliverAll = all; }

    // 1 when the current record is in the sample.
    int isInSample() const { return ivInSampleMark == 1 ? 1 : 0; }
    int modeUsesRand() const;
    int canPrefetchIntoBuffer() const;

    SampleMode getMode() const { return ivRule.mode; }
    long getSeed() const { return ivSeed; }

    // Takes the working copy of the rule for a pass and makes the buffer the
    // rule needs; the buffer's open result, or 0; -2 for a buffer that
    // cannot be used.
    short copyAndOptimizeParameters();
    // Applies the working rule to the current record: 1 in the sample, 2
    // not in the sample, 3 held in the buffer; -2 when the buffer failed.
    int selectCurrentRecord();
    // Stores the current record into the buffer by the rule (the FIFO for
    // the last N, the reservoir for the random size); 0 or -2.
    short putRecordToBuffer();
    // Reservoir slot of the current record; 1 when it is to be stored.
    int getRandomInsertionIndex(long& index);
    // Empties the buffer.
    void clearBuf();
    // Frees the buffer and the sample fields.
    void freeBuf();

    // Draws: 1 with probability p (p / 100); a uniform number in
    // [low, high]. The current time in seconds.
    int randomBoolProb(double p);
    int randomBoolPercent(double p);
    long randomNumber(long low, long high);
    static long tossDices();

protected:
    // Told when the buffer has been freed, so that nothing goes on reading
    // it (a rule may be replaced in the middle of a pass).
    virtual void bufferFreed() {}
    // Seeds the generator with the rule's seed.
    void seedGenerator();
    // Rule and working copy.
    struct Rule {
        SampleMode mode = ZYR_SM_EVERY_NTH;
        int complement = 0;
        long n = 1;
        long in = 0;
        long out = 0;
        long percent = 0;
        long N = 0;
        long M = 0;
    };
    // A setter's common part: the new mode, the buffer freed.
    void replaceRule(SampleMode mode);

    Rule ivRule;
    long ivSeed = 0;
    Rule ivWork;
    int ivDeliverAll = 0;
    long ivRecordsSeen = 0;
    long ivNextPick = -1;
    ZYRRecordBuffer* pivRecordBuffer = nullptr;
    ZYRRecordBufferFIFO* pivFIFOBuffer = nullptr;
    long ivBufferCapacity = 0;
    ZYRArray<ZYRField*>* pivSampleFields = nullptr;
    long ivStoredCount = 0;
    int ivInSampleMark = 0;
    std::mt19937_64 ivGenerator;
};

#endif
