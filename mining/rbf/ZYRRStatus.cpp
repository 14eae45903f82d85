// Status values of an RBF run and the two functions that report them.
#include "mining/rbf/ZYRRStatus.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRMiningParameters.h"

// Keeps the run's status in process-wide variables and reports it in two ways.
// checkProgressIndicator sends the share of records read and stores it in gvProgress, which
// writeProgressIndicator later writes out with the other values.
long gvPhaseId = 3280;
long gvIterationNumber = 1;
double gvProgress = 0.0;
long gvQualityMeasureId = 3290;
double gvQualityValue = 0.0;
long gvInfoMessageId = 3291;
long gvRecordNumber = 0;
// While this is -1 the computed share is never positive, so no progress is reported.
long gvNumberOfRecords = -1;
long ZYRHRTraceLevel = 0;

void checkProgressIndicator() {
    // Avoids dividing by zero when there are no records.
    if (gvNumberOfRecords == 0) {
        return;
    }
    const double f = static_cast<double>(gvRecordNumber) / static_cast<double>(gvNumberOfRecords);
    // With 1000 records and progress 0, record 10 reports nothing and record 11 does.
    if (f - gvProgress > 0.01) {
        gvProgress = f;
        ZYRMsg::updateStatusProgress(f);
    }
}

void writeProgressIndicator() {
    ZYRMiningParameters::writeStatus(gvPhaseId, gvIterationNumber, gvProgress, gvQualityMeasureId,
                                     gvQualityValue, gvInfoMessageId, "", "", "", "", "", "", "",
                                     "", "");
}
