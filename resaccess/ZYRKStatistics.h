// ZYRKStatistics: the statistics record of a result file, as the reader
// fills it from the statistics block, the thresholds and the count lines of
// the regions. Fields the result kind does not carry stay 0.
#ifndef ZYR_RESACCESS_ZYRKSTATISTICS_H
#define ZYR_RESACCESS_ZYRKSTATISTICS_H

#include "resaccess/ZYRKHandle.h"

class ZYRKStatistics : public ZYRKHandle {
public:
    static constexpr Kind cvKind = cvStatistics;

    ZYRKStatistics() : ZYRKHandle(cvKind) {}
    ~ZYRKStatistics() = default;

    void clear() {
        ivTransactions = ivItems = ivMaxItemsPerTransaction = 0;
        ivAvgItemsPerTransaction = ivMinimumSupport = ivMinimumConfidence = 0.0f;
        ivItemsets = ivRules = ivResultType = ivCustomers = ivMaxTransactionsPerCustomer = 0;
        ivAvgTransactionsPerCustomer = 0.0f;
        ivSequences = ivFrequentItems = 0;
    }

    long ivTransactions = 0;
    long ivItems = 0;
    long ivMaxItemsPerTransaction = 0;
    float ivAvgItemsPerTransaction = 0.0f;
    // Percentages.
    float ivMinimumSupport = 0.0f;
    float ivMinimumConfidence = 0.0f;
    long ivItemsets = 0;
    long ivRules = 0;
    // 1 association, anything else sequential patterns.
    long ivResultType = 0;
    long ivCustomers = 0;
    long ivMaxTransactionsPerCustomer = 0;
    float ivAvgTransactionsPerCustomer = 0.0f;
    long ivSequences = 0;
    long ivFrequentItems = 0;
};

#endif
