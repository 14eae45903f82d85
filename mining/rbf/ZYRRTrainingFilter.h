// ZYRRTrainingFilter: the input filter at the bottom of the RBF program's
// chain. It counts every record it reads, applies outlier treatment 2, and
// drops records that cannot be used: in training and test those without a
// predicted value and those with no more than a quarter of their active
// fields valid.
#ifndef ZYR_MINING_RBF_ZYRRTRAININGFILTER_H
#define ZYR_MINING_RBF_ZYRRTRAININGFILTER_H

#include "kernel/filters/ZYRInputFilter.h"

class ZYRRTrainingFilter : public ZYRInputFilter {
public:
    explicit ZYRRTrainingFilter(ZYRDataInput* lower);
    ~ZYRRTrainingFilter() override;
    // The fields of the model's data source named by its active names.
    void initialize();
    short open() override;
    int getNextRecord() override;
    int skipRecord(long n) override;

    ZYRArray<ZYRField*>* pivFieldList = nullptr;
    long ivFieldListLength = 0;
};

#endif
