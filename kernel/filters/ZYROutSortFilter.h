// ZYROutSortFilter: the sorting filter as a record output. Records pushed
// into it are kept (with a sort key) and their sort values collected; at
// finish they are sorted and, when there is a next output, pushed into it
// in key order. forgetRecords starts a new series with the same buffers.
//
// States: 3 closed, 0 open, 2 error.
#ifndef ZYR_KERNEL_INPUT_ZYROUTSORTFILTER_H
#define ZYR_KERNEL_INPUT_ZYROUTSORTFILTER_H

#include "kernel/filters/ZYRDataOutput.h"
#include "kernel/filters/ZYRSortFilter.h"

class ZYROutSortFilter : public ZYRDataOutput, public ZYRSortFilter {
public:
    // The next output is not owned; none by default.
    explicit ZYROutSortFilter(ZYRDataOutput* next = nullptr);
    ~ZYROutSortFilter() override;

    void setNextOutput(ZYRDataOutput* next) { pivNextOutput = next; }

    // Keeps a copy of the list; the next output's result, else 0.
    short initRecord(ZYRArray<ZYRField*>* fields) override;
    // -2 after message 2204 for a negative count.
    short open(long expectedRecords) override;
    long getState() override { return ivState; }
    // 0, or -2 when the record buffer failed.
    short putRecordRC() override;
    // Sorts and pushes the records into the next output; the last result of
    // the next output (0 when nothing was pushed), or its first negative one.
    short finish() override;
    short close() override;
    short forgetRecords();

private:
    ZYRDataOutput* pivNextOutput;
    long ivState = 3;
    ZYRArray<ZYRField*>* pivInitFields = nullptr;
};

#endif
