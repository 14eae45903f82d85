// ZYRInSortFilter: the sorting filter over an input. With a sort key it
// reads the whole lower input at open and then delivers the records in key
// order (records with a missing key value are left out); without a key it
// passes the records through and collects the sort values of the first
// pass. Quantiles and extreme values are asked for after the first rewind
// and before close.
//
// States: 3 closed, 0 open, 1 end of data, 2 error.
#ifndef ZYR_KERNEL_INPUT_ZYRINSORTFILTER_H
#define ZYR_KERNEL_INPUT_ZYRINSORTFILTER_H

#include "kernel/filters/ZYRInputFilter.h"
#include "kernel/filters/ZYRSortFilter.h"

class ZYRInSortFilter : public ZYRInputFilter, public ZYRSortFilter {
public:
    explicit ZYRInSortFilter(ZYRDataInput* lower);
    ~ZYRInSortFilter() override;

    // -2 after message 2204 when the lower input cannot tell its size.
    short open() override;
    int getNextRecord() override;
    int skipRecord(long n) override;
    long getState() const override { return ivState; }
    short rewind() override;
    void close() override;
    long getRecordNumber() const override { return ivRecordNumber; }

    // Keeps every remaining record of the lower input; 0 or -2.
    short fillBuffer();

private:
    long ivState = 3;
    long ivRecordNumber = 0;
};

#endif
