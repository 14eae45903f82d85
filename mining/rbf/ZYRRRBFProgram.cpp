// The RBF program's road. Each step runs only while the steps before it
// succeeded; a step that returns 2 (a read failure) ends the road as a
// failure too, so no result is written from a partial fit or pass. In the
// parallel build every task agrees on each step's outcome, so all tasks end
// together and in order.
#include "mining/rbf/ZYRRRBFProgram.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/params/ZYRClusPredParameters.h"
#include "kernel/params/ZYRValuePredictionParameters.h"
#include "kernel/results/ZYRDPredictionResult.h"
#include "mining/rbf/ZYRRRBFControl.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "mining/rbf/ZYRRStatus.h"

#ifdef ZYR_MPI
#include "mining/rbf/ZYRMessagePassing.h"
#endif

#include <memory>
#include <string>

namespace {

constexpr int K = kRBFComponent;

bool failed(short rc) {
    return rc < 0 || rc == 2;
}

// The worst code of all tasks; the serial build has only its own.
short agreed(short rc) {
    return ZYRDMPI::agreeStatus(rc);
}

short runTraining(ZYRRRBFModel& model, ZYRRRBFControl& control) {
    gvPhaseId = 3281;
    short rc = agreed(model.doPrePass());
    if (!failed(rc)) {
        rc = agreed(control.doInitialDecomposition());
    }
    if (!failed(rc)) {
        rc = agreed(control.fit());
    }
    if (!failed(rc)) {
        rc = agreed(control.printResults());
    }
    if (!failed(rc)) {
        model.pivInputChain->close();
    }
    return rc;
}

// Test and application: the stored model and one pass; a test run writes
// the result again with its test errors.
short runStored(ZYRRRBFModel& model, ZYRRRBFControl& control) {
    ZYRDPredictionResult* stored = nullptr;
    short rc = agreed(model.readResultStatistics(stored));
    if (!failed(rc)) {
        model.computeVectorSize();
        rc = agreed(control.buildResultRegions(stored));
    }
    if (!failed(rc)) {
        rc = control.doPassTestAndApplication(model.ivUseMode);
    }
    if (!failed(rc)) {
        model.pivInputChain->close();
    }
    if (!failed(rc) && model.ivUseMode == 1) {
        rc = agreed(control.saveResultsAndCloseDataSamples());
    }
    delete stored;
    model.pivStoredResult = nullptr;
    return rc;
}

} // namespace

int zyrrRunRBF(int argc, char** argv) {
#ifdef ZYR_MPI
    ZYRMessagePassing tasks(&argc, &argv);
#endif
    ZYRMsg::setNewHandler();
    auto model = std::make_unique<ZYRRRBFModel>();
    pRBFModel = model.get();
    if (agreed(ZYRValuePredictionParameters::readParameterFile(argc, argv, "")) < 0) {
        pRBFModel = nullptr;
        return 2;
    }
    gvProgress = 0.0;
    gvQualityValue = 0.0;
    gvIterationNumber = 1;
    gvRecordNumber = 0;
    gvNumberOfRecords = -1;
    gvPhaseId = 3280;
    gvQualityMeasureId = 3290;
    gvInfoMessageId = 3291;
    writeProgressIndicator();

    short rc = 0;
    const long tasksRunning = ZYRDMPI::numberOfTasks();
    const long mode = static_cast<long>(ZYRClusPredParameters::cvUseMode);
    // Training and test write one result file from one model: with
    // several tasks each would fit its own partition and write over the
    // others' file.
    if (tasksRunning > 1 && (mode == 0 || mode == 1)) {
        rc = ZYRMsg::exception(-2, K, 3230, std::to_string(tasksRunning).c_str());
    }
    if (!failed(rc)) {
        rc = agreed(model->initialize());
    }
    if (!failed(rc)) {
        rc = agreed(model->openDataCursor());
    }
    std::unique_ptr<ZYRRRBFControl> control;
    if (!failed(rc)) {
        control = std::make_unique<ZYRRRBFControl>();
        if (model->ivUseMode == 0) {
            rc = runTraining(*model, *control);
        } else {
            rc = runStored(*model, *control);
        }
    }
    gvProgress = 1.0;
    gvIterationNumber = 1;
    gvPhaseId = 3294;
    writeProgressIndicator();
    if (control) {
        control.reset();
        model->deleteRBFModel();
    }
    pRBFModel = nullptr;
    model.reset();
    return failed(rc) ? 2 : 0;
}
