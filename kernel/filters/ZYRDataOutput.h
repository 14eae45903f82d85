// ZYRDataOutput: the interface of a record output that records are pushed
// into: it is told the fields of the records to come, opened with the
// expected number of records, given the current values of the fields one
// record at a time, finished and closed.
#ifndef ZYR_KERNEL_INPUT_ZYRDATAOUTPUT_H
#define ZYR_KERNEL_INPUT_ZYRDATAOUTPUT_H

#include "kernel/base/ZYRArray.h"

class ZYRField;

class ZYRDataOutput {
public:
    ZYRDataOutput() = default;
    ZYRDataOutput(const ZYRDataOutput&) = delete;
    ZYRDataOutput& operator=(const ZYRDataOutput&) = delete;
    virtual ~ZYRDataOutput();

    virtual short initRecord(ZYRArray<ZYRField*>* fields) = 0;
    virtual short open(long expectedRecords) = 0;
    virtual long getState() = 0;
    // Keeps the current values of the fields as one record; 0 or more on
    // success.
    virtual short putRecordRC() = 0;
    // 1 when putRecordRC succeeded, else 0.
    virtual int putRecord();
    virtual short finish() = 0;
    virtual short close() = 0;
};

#endif
