// ZYRInStatisticsFilter: the input filter that computes field statistics
// while a program reads its records. It passes every record through
// unchanged and, as long as the statistics are not complete, updates the
// chosen fields' statistics with it; at the end of each pass (rewind or
// close) it completes what the pass produced and decides whether another
// pass is needed. The statistics work is ZYRStatisticsMethods.
#ifndef ZYR_KERNEL_INPUT_ZYRINSTATISTICSFILTER_H
#define ZYR_KERNEL_INPUT_ZYRINSTATISTICSFILTER_H

#include "kernel/filters/ZYRInputFilter.h"
#include "kernel/filters/ZYRStatisticsMethods.h"

class ZYRInStatisticsFilter : public ZYRInputFilter, public ZYRStatisticsMethods {
public:
    explicit ZYRInStatisticsFilter(ZYRDataInput* lower);
    ~ZYRInStatisticsFilter() override;

    // Statistics on for the fields of these names (continuous fields, then
    // discrete ones; names without a field are skipped); null: every field.
    void setWithStatistics(const ZYRArray<char*>* names);

    // Without chosen fields: every continuous and every discrete field.
    short open() override;
    int getNextRecord() override;
    // Skipped records do not reach the statistics.
    int skipRecord(long n) override;
    // Both end a pass.
    short rewind() override;
    void close() override;
};

#endif
