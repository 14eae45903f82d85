// The run's status values and progress functions of the RBF program. One
// run per process: every pass writes these process-wide values and reports
// them through the status file.
#ifndef ZYR_MINING_RBF_ZYRRSTATUS_H
#define ZYR_MINING_RBF_ZYRRSTATUS_H

extern long gvPhaseId;
extern long gvIterationNumber;
extern double gvProgress;
extern long gvQualityMeasureId;
extern double gvQualityValue;
extern long gvInfoMessageId;
extern long gvRecordNumber;
extern long gvNumberOfRecords;
// Trace level of the run, copied from the parameters by the model.
extern long ZYRHRTraceLevel;

// Component number of the program's messages (Kernel).
constexpr int kRBFComponent = 2;

// Per record: moves the progress when it grew by more than 0.01.
void checkProgressIndicator();
// Rewrites the whole status record from the values above.
void writeProgressIndicator();

#endif
