// AprioriStat: the pass statistics of the association and sequence passes
// with the layout of their trace table, and the program's progress state
// for the status file.
#ifndef ZYR_MINING_ASSOC_APRIORISTAT_H
#define ZYR_MINING_ASSOC_APRIORISTAT_H

#include "mining/assoc/passes/AlgStat.h"

class AprioriStat : public AlgStat {
public:
    explicit AprioriStat(unsigned char showTrans);
    ~AprioriStat() override = default;

    void display_dyn(long row) override;
    void expand_arr(long newSize) override;

    // Writes the status on task 0: phase, iteration, progress, quality
    // measure 0, quality, information message and its first insert.
    static void updateProgressIndicator(float progress);
    // Progress of a counting scan that covers [progressOffset,
    // progressOffset + progressFactor] of the phase, after done of total
    // transactions: reported in steps of thresholdInc when it has grown.
    static void scanProgress(long done, long total);

    std::vector<double> trans_len;
    std::vector<long> hits;
    unsigned char show_trans;

    static long pKernelPhase;
    static long pIterationIndex;
    static long pinfoMessageId;
    static const char* pMessageParm1;
    static float qualityValue;
    static float lastProgress;
    static float progressFactor;
    static float progressOffset;
    static float thresholdInc;

    // The two header lines of the table.
    std::string headerLine1() const;
    std::string headerLine2() const;
    // The table line of a row.
    std::string rowLine(long row) const;
};

#endif
