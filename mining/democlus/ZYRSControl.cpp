// The run control of the clustering program. The serial program returns
// the run's status; on MPI every task ends through terminateSegmentation: a
// run that ends without failure finalises and exits 0, a failure writes the
// abnormal-end text and aborts the job with the status as its code.
#include "mining/democlus/ZYRSControl.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRDemoClusteringParameters.h"
#include "mining/democlus/ZYRSSegmentationModel.h"

#ifdef ZYR_MPI
#include "kernel/base/ZYRDMPI.h"
#include "mining/democlus/ZYRPClusMsg.h"
#include "mining/democlus/ZYRSParallelSettings.h"
#include "mining/pmsg/ZYRSMpiTask.h"

#include <cstdio>
#include <cstdlib>
#endif

#include <memory>

namespace {

constexpr long cvNoTestMode = 3148;

#ifdef ZYR_MPI
constexpr long cvTaskStartFailed = 3104;

// Set where a failure is met by every task at the same step: the run then
// ends in order instead of by abort.
bool svFailureKnownToAll = false;

void abnormalText(short status) {
    std::fprintf(stderr,
                 "\nThis segmentation has terminated abnormally:\n\tThe status code was %d\n\n",
                 status);
    std::fflush(stderr);
}

short notice(const char* text) {
    std::printf("New ZYRMsg <%s>\n", text);
    return -2;
}
#endif

} // namespace

#ifdef ZYR_MPI

short ZYRSControl::buildSegmentation() {
    short rc = 0;
    auto model = std::make_unique<ZYRSSegmentationModel>(rc);
    if (rc < 0) {
        svFailureKnownToAll = model->getInputAgreement() < 0;
        return rc;
    }
    if (ZYRSMpiTask::Ntasks == 1) {
        // One task holds all records: the passes are those of the serial
        // program, and so is the result.
        ZYRSParallelSettings::Npara = 1;
        rc = model->buildFirstSegment();
        if (rc >= 0) {
            rc = model->doSegmentation();
        }
        if (rc >= 0) {
            rc = model->copyRestInResult();
        }
        return rc;
    }
    if (ZYRSMpiTask::thisIsTheMaster) {
        rc = buildInitModelForMaster(model.get());
        if (rc >= 0) {
            rc = model->doMasterSegmentation();
        }
        if (rc >= 0) {
            short crc = model->copyRestInResult();
            rc = crc < 0 ? crc : rc;
        }
        return rc;
    }
    rc = buildInitModelForSlave(model.get());
    if (rc >= 0) {
        rc = model->doSlaveSegmentation();
    }
    return rc;
}

short ZYRSControl::buildInitModelForMaster(ZYRSSegmentationModel* model) {
    ZYRPSendTriggerPartitionMsg partition;
    if (checkPMsg(&partition, "(Control)notifySlaves - bad trigger send") < 0 ||
        partition.Send() < 0) {
        return -2;
    }
    short rc = model->getPartitionData();
    if (rc >= 0) {
        rc = model->setInitModelInfo();
    }
    if (rc < 0) {
        return rc;
    }
    // Several tasks always read at least two records at a time.
    ZYRPSendTriggerInitModelMsg init;
    if (checkPMsg(&init, "(Control)notifySlaves - bad trigger send") < 0 || init.Send() < 0) {
        return -2;
    }
    return model->doMasterInitModel();
}

short ZYRSControl::buildInitModelForSlave(ZYRSSegmentationModel* model) {
    {
        ZYRPRecvTriggerPartitionMsg partition(0);
        if (checkPMsg(&partition, "Control::buildInitModelForSlave - bad trigger recv") < 0 ||
            partition.Receive() < 0) {
            return -2;
        }
    }
    short rc = model->acceptPartitionData();
    if (rc < 0) {
        return rc;
    }
    ZYRPRecvTriggerInitModelMsg init(0);
    if (checkPMsg(&init, "Control::buildInitModelForSlave - bad trigger recv") < 0 ||
        init.Receive() < 0) {
        return -2;
    }
    rc = model->setInitModelInfo();
    if (rc >= 0) {
        rc = model->doSlaveInitModel();
    }
    return rc;
}

short ZYRSControl::useSegmentation() {
    short rc = 0;
    auto model = std::make_unique<ZYRSSegmentationModel>(rc);
    if (rc < 0) {
        svFailureKnownToAll = model->getInputAgreement() < 0;
        return rc;
    }
    if (ZYRSMpiTask::Ntasks == 1) {
        ZYRSParallelSettings::Npara = 1;
    }
    if (!model->hasOutputFields()) {
        // Every task built the same model and meets this together.
        svFailureKnownToAll = true;
        return ZYRSMpiTask::thisIsTheMaster ? notice("Application mode but no output fields!") : -2;
    }
    // Every task built the same segments from the result; each assigns its
    // own records and writes its own output files (a task without records
    // an empty one).
    rc = ZYRSMpiTask::Ntasks > 1 && model->inputKnownEmpty() ? model->writeNoOutputRecords()
                                                             : model->doSegmentation();
    if (rc < 0) {
        return rc;
    }
    const long warned = model->getInvalidRecords() > 10 ? 1 : 0;
    if (!ZYRSMpiTask::thisIsTheMaster) {
        ZYRPSendCompletionMsg done(warned);
        if (checkPMsg(&done, "Mdl::doSlaveOutputPass - could not create completion msg") < 0) {
            return -2;
        }
        return done.Send(0) < 0 ? -2 : 0;
    }
    for (int k = 1; k < ZYRSMpiTask::Ntasks; ++k) {
        ZYRPRecvCompletionMsg done(k);
        long code = 0;
        if (checkPMsg(&done, "Mdl::doMasterOutputPass - bad completion recv") < 0 ||
            done.Receive(code) < 0) {
            return -2;
        }
        if (code != 0) {
            rc = static_cast<short>(rc | code);
            std::printf("Slave (with taskid=%d) reported a warning during output pass\n", k);
        }
    }
    return rc;
}

void ZYRSControl::terminateSegmentation(short status) {
    std::fflush(stdout);
    if (status >= 0) {
        ZYRDMPI::finalize();
        std::exit(0);
    }
    // A failure of this task alone: the others may wait for it, so the job
    // ends by abort, with the status as its code.
    abnormalText(status);
    ZYRDMPI::abortTasks(status);
}

short ZYRSControl::run(int argc, char** argv) {
    // The tasks share the launcher's output: each line goes out whole, in
    // one write, so that lines of different tasks do not run into each
    // other.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    ZYRMsg::setNewHandler();
    if (ZYRSMpiTask::startTask(int(argc), argv) != 0) {
        ZYRMsg::exception(-2, 2, cvTaskStartFailed);
        return -2;
    }
    // Tasks wait for each other at every parallel read, a task with few
    // records for long: waiting leaves the processor to the others.
    ZYRPMsg::setIdleWaits(true);
    short rc = ZYRDemoClusteringParameters::readParameterFile(argc, argv, nullptr);
    if (rc >= 0 && ZYRDemoClusteringParameters::cvUseMode == 1) {
        // A test run would compute nothing and pass for a success.
        rc = ZYRMsg::exception(-2, 2, cvNoTestMode);
    }
    // What the parameter file gives is known to every task: a refusal there
    // ends every task in order.
    rc = ZYRDMPI::agreeStatus(rc);
    if (rc < 0) {
        std::printf("Main - Task %d is stopping with status %d \n", ZYRSMpiTask::taskID, rc);
        std::fflush(stdout);
        abnormalText(rc);
        ZYRDMPI::finalize();
        return rc;
    }
    if (rc >= 0) {
        switch (ZYRDemoClusteringParameters::cvUseMode) {
        case 0:
            rc = buildSegmentation();
            break;
        case 2:
            rc = useSegmentation();
            break;
        default:
            // A test run would compute nothing and pass for a success.
            rc = ZYRMsg::exception(-2, 2, cvNoTestMode);
            break;
        }
    }
    std::printf("Main - Task %d is stopping with status %d \n", ZYRSMpiTask::taskID, rc);
    if (rc < 0 && svFailureKnownToAll) {
        std::fflush(stdout);
        abnormalText(rc);
        ZYRDMPI::finalize();
        return rc;
    }
    terminateSegmentation(rc);
}

#else

short ZYRSControl::buildSegmentation() {
    short rc = 0;
    auto model = std::make_unique<ZYRSSegmentationModel>(rc);
    if (rc >= 0) {
        rc = model->buildFirstSegment();
    }
    if (rc >= 0) {
        rc = model->doSegmentation();
    }
    if (rc >= 0) {
        rc = model->copyRestInResult();
    }
    return rc;
}

short ZYRSControl::useSegmentation() {
    short rc = 0;
    auto model = std::make_unique<ZYRSSegmentationModel>(rc);
    if (rc >= 0) {
        rc = model->doSegmentation();
    }
    return rc;
}

short ZYRSControl::run(int argc, char** argv) {
    ZYRMsg::setNewHandler();
    short rc = ZYRDemoClusteringParameters::readParameterFile(argc, argv, nullptr);
    if (rc < 0) {
        return rc;
    }
    switch (ZYRDemoClusteringParameters::cvUseMode) {
    case 0:
        return buildSegmentation();
    case 2:
        return useSegmentation();
    case 1:
        // A test run would compute nothing and pass for a success.
        return ZYRMsg::exception(-2, 2, cvNoTestMode);
    default:
        return rc;
    }
}

#endif
