// ZYRInputFilter: the base of every input filter of the kernel.
//
// A filter wraps one lower-level input, shows the very field objects of that
// input and forwards every record operation to it; a derived filter (the
// look-aside buffer, the sampling, sorting and statistics filters) overrides
// what it changes. Reading a record through any filter of a chain therefore
// fills the fields that the cursor at the bottom fills.
#ifndef ZYR_KERNEL_INPUT_ZYRINPUTFILTER_H
#define ZYR_KERNEL_INPUT_ZYRINPUTFILTER_H

#include "kernel/input/ZYRDataInput.h"

class ZYRInputFilter : public ZYRDataInput {
public:
    // Takes the lower input's numeric, categorical and multi-valued field
    // lists as its own (the same field objects); the all-fields list and the
    // name stay empty. The lower input is not owned.
    explicit ZYRInputFilter(ZYRDataInput* lower);
    // Deletes the lower input only when it is owned.
    ~ZYRInputFilter() override;

    long getInputType() const override { return 1; }
    long getBaseTableType() const override;
    ZYRDataInput* getLowerLevelInput() const override { return pivLowerInput; }
    short open() override;
    long getInputSize() override;
    int getNextRecord() override;
    int skipRecord(long n) override;
    long getState() const override;
    short rewind() override;
    void close() override;
    long getRecordNumber() const override;

    // With a non-zero flag the filter deletes its lower input when it is
    // destroyed.
    void setOwnsLowerInput(int owns) { ivOwnsLowerInput = owns; }
    int ownsLowerInput() const { return ivOwnsLowerInput; }

protected:
    ZYRDataInput* pivLowerInput;
    int ivOwnsLowerInput = 0;
};

#endif
