// ZYRStOutputs: held results, the checks before an output is put in place,
// and the outputs' end.
#include "stats/engine/ZYRStOutputs.h"

#include "kernel/input/ZYROutputCursor.h"
#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStatTrace.h"
#include "stats/result/ZYRStatisticsResult.h"

// Puts one check between a run and its visible outputs: begin makes saves wait, close lets a table
// through only if check gives 0, and finish commits or discards the held results. A nonzero rc
// passed to finish skips the check and comes back unchanged.
void ZYRStOutputs::begin() {
    ZYRStatisticsResult::holdSaves(true);
}

short ZYRStOutputs::check() {
    // The cursor has reported the lost records.
    if (ZYRStInput::readsWhole() != 0) {
        return -2;
    }
    if (ZYRStatTrace::tracedNonFinite()) {
        return ZYRStatTrace::message(-2, ZYRStatTrace::cvNonFinite);
    }
    return 0;
}

short ZYRStOutputs::close(ZYROutputCursor* output) {
    if (output == nullptr) {
        return 0;
    }
    short rc = check();
    if (rc != 0) {
        abandon(output);
        return rc;
    }
    return output->close();
}

void ZYRStOutputs::abandon(ZYROutputCursor* output) {
    if (output == nullptr) {
        return;
    }
    // discard has to precede close, which would otherwise put the table in place. State 3 is left
    // alone.
    if (output->getState() != 3) {
        output->discard();
        output->close();
    }
}

short ZYRStOutputs::finish(short rc) {
    if (rc == 0) {
        rc = check();
    }
    if (rc != 0) {
        ZYRStatisticsResult::discardHeld();
        return rc;
    }
    return ZYRStatisticsResult::commitHeld();
}
