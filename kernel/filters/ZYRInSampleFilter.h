// ZYRInSampleFilter: the input filter that delivers the sample of its lower
// input by the rule of its sampling base (ZYRSampleFilter), or every record
// with its mark when deliver-all is on. Held samples (the last N, a random
// fixed size) come out after the lower input has ended: the last N oldest
// first, a random sample in slot order.
//
// It also splits its input into an in-sample and an out-of-sample part of
// fixed block lengths, each read with a reader of its own.
//
// States: 0 closed, 1 ready (after open and rewind), 2 streaming, 3 buffer
// ready for delivery, 4 delivering held records, 5 end, 6 error (a record
// buffer that could not be opened or lost a page); getState answers 0 while
// reading, 3 closed, 1 at the end (2 when the lower input failed), and 2 in
// the error state.
#ifndef ZYR_KERNEL_INPUT_ZYRINSAMPLEFILTER_H
#define ZYR_KERNEL_INPUT_ZYRINSAMPLEFILTER_H

#include "kernel/filters/ZYRInputFilter.h"
#include "kernel/filters/ZYRSampleFilter.h"

class ZYRRecBufCursor;

class ZYRInSampleFilter : public ZYRInputFilter, public ZYRSampleFilter {
public:
    explicit ZYRInSampleFilter(ZYRDataInput* lower);
    ~ZYRInSampleFilter() override;

    short open() override;
    // The number of records a pass delivers by the rule set, as an estimate
    // for the random rules.
    long getInputSize() override;
    int getNextRecord() override;
    int skipRecord(long n) override;
    long getState() const override;
    short rewind() override;
    void close() override;
    long getRecordNumber() const override { return ivRecordNumber; }

    long baseSize() override;
    ZYRArray<ZYRField*>* getSampleFields() override;

    // 1 when the record last read belongs to the sample (with the split on:
    // to the in-sample part).
    int recordIsInSample() const;
    // Reads the rest of the lower input into the buffer by the rule.
    short fillBuffer();

    // Split: blocks of in in-sample records and out out-of-sample records.
    // 0; a count below 1 reports 2043 and returns its severity.
    short setSampleSplit(long in, long out);
    // The next record of the in-sample / out-of-sample part; 0 at the end,
    // and with rc set (2045 / 2044) when the other reader was used.
    int getNextInSampleRecord(short& rc);
    int getNextOutSampleRecord(short& rc);

protected:
    // A rule replaced during the delivery of held records ends the pass.
    void bufferFreed() override;

private:
    int deliver();
    void dropCursor();
    void resetPass();

    long ivState = 0;
    long ivRecordNumber = 0;
    ZYRRecBufCursor* pivBufferCursor = nullptr;
    int ivSplitActive = 0;
    long ivSplitIn = 1000000;
    long ivSplitInCounter = 0;
    long ivSplitOut = 0;
    long ivSplitOutCounter = -1;
};

#endif
