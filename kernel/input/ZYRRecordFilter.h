// ZYRRecordFilter: the record selection of a data source with the constant
// fields made for its literals. The data source owns the filter and asks it
// about every record after the computed fields were updated.
#ifndef ZYR_KERNEL_INPUT_ZYRRECORDFILTER_H
#define ZYR_KERNEL_INPUT_ZYRRECORDFILTER_H

#include "kernel/base/ZYRArray.h"

#include <istream>

class ZYRDataInput;
class ZYRDisjunctiveNF;
class ZYRField;

class ZYRRecordFilter {
public:
    // Reads the conjunctions for the input. When rc comes back negative the
    // filter has deleted what it built and holds neither form nor constants.
    ZYRRecordFilter(short& rc, long disjunctions, std::istream& in, ZYRDataInput* input);
    ZYRRecordFilter(const ZYRRecordFilter&) = delete;
    ZYRRecordFilter& operator=(const ZYRRecordFilter&) = delete;
    ~ZYRRecordFilter();

    // 1 when the current record is selected.
    int eval() const;

    const ZYRDisjunctiveNF* getForm() const { return pivForm; }

private:
    void release();

    ZYRArray<ZYRField*>* pivConstants = nullptr;
    ZYRDisjunctiveNF* pivForm = nullptr;
};

#endif
