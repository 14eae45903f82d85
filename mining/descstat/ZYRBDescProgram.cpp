// The road of zyrdesc and zyrdescp. Every step runs while the status is not
// negative. The serial program returns the status; on MPI a negative status
// ends every task through the abnormal end (text, flush, abort with the
// status), and a run that every task finishes ends in order.
#include "mining/descstat/ZYRBDescProgram.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/filters/ZYRInStatisticsFilter.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/params/ZYRDescQuantSampleParameters.h"
#include "kernel/results/ZYRDPartition.h"
#include "kernel/stats/ZYRFieldsStatistics.h"
#include "mining/descstat/ZYRBStatisticModel.h"

#ifdef ZYR_MPI
#include "mining/descstat/ZYRPPartitionMsg.h"
#include "mining/pmsg/ZYRPMsg.h"
#include "mining/pmsg/ZYRSMpiTask.h"
#endif

#include <cstdio>
#include <memory>

namespace {

using M = ZYRBStatisticModel;

constexpr long cvPassPhase = 7620;
constexpr long cvEndPhase = 7621;

void writePhase(long phase, long pass, double progress) {
    ZYRMiningParameters::writeStatus(phase, pass, progress, 0, 0.0, 0);
}

// Opens the top of the input chain; the size steers the progress.
short openInput() {
    short rc = M::pivDataInput->open();
    long size = rc < 0 ? 0 : M::pivDataInput->getInputSize();
    M::ivTotalNumRecords = size > 0 ? size : 0;
    return rc < 0 ? rc : 0;
}

#ifdef ZYR_MPI

void abnormalText(short status) {
    std::fprintf(
        stderr, "\nThis Statistics-Kernel has terminated abnormally:\n\tThe status code was %d\n\n",
        status);
    std::fflush(stderr);
    std::fflush(stdout);
}

// Set once a failure has come back from an agreement: every task then knows
// it, and the run can end in order.
bool svFailureAgreed = false;

short agree(short rc) {
    rc = ZYRDMPI::agreeStatus(rc);
    if (rc < 0) {
        svFailureAgreed = true;
    }
    return rc;
}

// A failure that only some tasks met: the others may wait for them, so the
// job ends by abort.
[[noreturn]] void abnormalEnd(short status) {
    abnormalText(status);
    ZYRDMPI::abortTasks(status);
}

// The field statistics of the live fields, gathered on the master.
short gatherStatistics(long pass, std::unique_ptr<ZYRFieldsStatistics>& stats) {
    short rc = 0;
    stats = std::make_unique<ZYRFieldsStatistics>(rc, M::pivContFields, M::pivDiscFields);
    if (ZYRSMpiTask::Ntasks == 1) {
        // Nobody to gather from: the task's own statistics are the merge.
        return rc;
    }
    if (M::ivIsMaster) {
        return stats->gatherMergeStatsFromSlaves(M::ivTaskId, ZYRSMpiTask::Ntasks - 1,
                                                 static_cast<int>(pass));
    }
    return stats->sendStatsToMaster(0);
}

// The master's own message merge: the slaves' partitions in arrival order.
short receivePartitions() {
    short rc = 0;
    for (int k = 1; k < ZYRSMpiTask::Ntasks && rc >= 0; ++k) {
        ZYRPRecvPartitionMsg msg;
        if (checkPMsg(&msg, "Main  - bad accumulator recv") < 0) {
            std::printf("New ZYRMsg <%s>\n", "Main: error receiving an Accumulators message");
            rc = -2;
            break;
        }
        char* data = nullptr;
        msg.Receive(data);
        rc = M::mergePartitions(data, msg.getDataLength());
    }
    return rc;
}

short sendPartitions() {
    long length = M::computeMsgLen();
    char* buffer = new char[static_cast<size_t>(length)]();
    short rc = M::packPartitionMsg(buffer, length);
    // Every slave's packing is agreed before any message moves, so that the
    // master never waits for a message that a failed slave will not send.
    rc = agree(rc);
    if (rc < 0) {
        delete[] buffer;
        return rc;
    }
    ZYRPSendPartitionMsg msg(buffer, length);
    if (checkPMsg(&msg, "Main   create SegmentMSg - bad segment send") < 0) {
        return -2;
    }
    return msg.Send(0);
}

int runParallel(int argc, char** argv) {
    ZYRMsg::setNewHandler();
    ZYRPMsg::setMessageNumbers(10, 20, 30);
    if (ZYRSMpiTask::startTask(int(argc), argv) != 0) {
        return -2;
    }
    M::ivTaskId = ZYRSMpiTask::taskID;
    M::ivMasterTaskId = 0;
    M::ivNumSlaves = ZYRSMpiTask::Ntasks - 1;
    short rc = agree(ZYRDescQuantSampleParameters::readParameterFile(argc, argv, nullptr));
    if (rc >= 0) {
        rc = agree(M::initialize());
        M::ivIsMaster = ZYRSMpiTask::thisIsTheMaster;
    }
    if (rc >= 0) {
        rc = agree(openInput());
    }
    long pass = 1;
    if (rc >= 0 && M::ivIsMaster) {
        writePhase(cvPassPhase, pass, 0.0);
    }
    if (rc >= 0 && !M::ivStat) {
        rc = M::doPassWithoutStats();
    } else if (rc >= 0) {
        rc = M::doPrepass();
        if (rc >= 0) {
            // The last statistics pass rewinds the input itself.
            rc = agree(M::ivLastStatPass ? 0 : M::pivDataInput->rewind());
        }
        std::unique_ptr<ZYRFieldsStatistics> stats;
        if (rc >= 0) {
            M::retrieveFields();
            rc = gatherStatistics(pass, stats);
        }
        if (rc >= 0 && M::ivIsMaster) {
            rc = stats->updateFields(M::pivContFields, M::pivDiscFields);
            M::pivStatFilter->cleanupChangesToCont();
            // The tasks' ranges together may give more buckets than each one.
            if (rc >= 0) {
                rc = M::checkBucketCounts();
            }
        }
        rc = agree(rc);
        if (rc >= 0 && !M::ivLastStatPass) {
            // One task has nobody to hand the statistics to.
            if (M::ivIsMaster && ZYRSMpiTask::Ntasks > 1) {
                rc = stats->broadcastMergedStats(M::ivTaskId);
            } else if (!M::ivIsMaster) {
                std::unique_ptr<ZYRFieldsStatistics> merged(
                    ZYRFieldsStatistics::receiveMergedStats(0));
                rc = merged ? merged->updateFields(M::pivContFields, M::pivDiscFields) : -2;
                M::pivStatFilter->cleanupChangesToCont();
            }
            rc = agree(rc);
            pass = 2;
            if (rc >= 0 && M::ivIsMaster) {
                writePhase(cvPassPhase, pass, 0.0);
            }
            if (rc >= 0) {
                rc = M::doPrepass();
            }
            if (rc >= 0) {
                rc = gatherStatistics(pass, stats);
            }
            if (rc >= 0 && M::ivIsMaster) {
                rc = stats->updateFields(M::pivContFields, M::pivDiscFields);
                if (rc >= 0) {
                    rc = M::checkBucketCounts();
                }
            }
            rc = agree(rc);
        }
        if (rc >= 0 && M::pivSegments != nullptr) {
            if (M::ivIsMaster) {
                rc = agree(0);
                if (rc >= 0) {
                    rc = receivePartitions();
                }
                M::changePartitionNames();
                // The invalid values of all tasks: kept when any task saw one.
                ZYRDPartition* invalid = M::invalidValuesPartition();
                if (rc >= 0 && invalid != nullptr && invalid->getFrequency() <= 0) {
                    delete invalid;
                }
            } else {
                rc = sendPartitions();
            }
        }
        if (rc >= 0 && M::ivIsMaster) {
            rc = M::printResult();
        }
    }
    if (rc >= 0 && M::ivIsMaster) {
        writePhase(cvEndPhase, pass, 1.0);
    }
    if (M::pivDataInput != nullptr) {
        M::pivDataInput->close();
    }
    if (rc < 0 && !svFailureAgreed) {
        abnormalEnd(rc);
    }
    if (rc < 0) {
        // Every task met the failure: they end in order.
        abnormalText(rc);
        ZYRDMPI::finalize();
        return rc;
    }
    ZYRDMPI::finalize();
    return 0;
}

#else

int runSerial(int argc, char** argv) {
    ZYRMsg::setNewHandler();
    short rc = ZYRDescQuantSampleParameters::readParameterFile(argc, argv, nullptr);
    if (rc >= 0) {
        rc = M::initialize();
    }
    if (rc >= 0) {
        rc = openInput();
    }
    long pass = 1;
    if (rc >= 0) {
        writePhase(cvPassPhase, pass, 0.0);
    }
    if (rc >= 0 && !M::ivStat) {
        rc = M::doPassWithoutStats();
    } else if (rc >= 0) {
        rc = M::doPrepass();
        if (rc >= 0 && !M::ivLastStatPass) {
            rc = M::pivDataInput->rewind();
            pass = 2;
            if (rc >= 0) {
                writePhase(cvPassPhase, pass, 0.0);
                rc = M::doPrepass();
            }
        }
    }
    if (rc >= 0) {
        writePhase(cvEndPhase, pass, 1.0);
    }
    if (M::pivDataInput != nullptr) {
        M::pivDataInput->close();
    }
    return rc < 0 ? rc : 0;
}

#endif

} // namespace

int zyrbRunDesc(int argc, char** argv) {
#ifdef ZYR_MPI
    return runParallel(argc, argv);
#else
    return runSerial(argc, argv);
#endif
}
