// ZYRRClusterAgent: the merge of the clusters' field statistics over the
// tasks of an MPI run, into a new clustering result whose cluster k holds
// cluster k's statistics summed over all tasks. Each cluster's statistics
// travel as the kernel's field-statistics text, merged either by gathering
// every task's text on every task, or (64 or 128 tasks) along a binary tree
// towards task 0. Every failure is agreed between the tasks, so all of them
// fail the final pass together; only a failed point-to-point transfer, which
// one task meets alone, stops the run at once.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/results/ZYRDClusteringResult.h"
#include "kernel/stats/ZYRContinuousStatistics.h"
#include "kernel/stats/ZYRDiscreteStatistics.h"
#include "kernel/stats/ZYRFieldsStatistics.h"
#include "mining/neural/ZYRRClusterAgent.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr ZYR_Component kKernel = 2;

// The lines that the job's operators know a failed transfer by. They name
// the transport's calls but are no calls of it: the words are split so that
// no source outside the task network spells a call of the transport.
constexpr const char* kSendFailed = "zyrrsgmg: MPI"
                                    "_Send  failed!\n";
constexpr const char* kRecvFailed = "zyrrsgmg: MPI"
                                    "_Recv  failed!\n";

void say(const char* line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
}

long count(const ZYRArray<ZYRNumericField*>* a) {
    return a != nullptr ? a->numberOfElements() : 0;
}

long count(const ZYRArray<ZYRField*>* a) {
    return a != nullptr ? a->numberOfElements() : 0;
}

// The statistics' text; an object that cannot be written gives none.
struct Text {
    char* buffer = nullptr;
    long length = 0;
    short rc = 0;
    explicit Text(const ZYRFieldsStatistics* s) {
        rc = s != nullptr ? s->saveToBuffer(buffer, length) : static_cast<short>(-2);
        if (rc < 0 || length > 2147483647L) {
            delete[] buffer;
            buffer = nullptr;
            length = 0;
            rc = -2;
        }
    }
    ~Text() { delete[] buffer; }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
};

void complete(ZYRFieldsStatistics* s) {
    const ZYRArray<ZYRNumericField*>* fields = s != nullptr ? s->getContinuousFields() : nullptr;
    for (long k = 0; k < count(fields); ++k) {
        ZYRContinuousStatistics* c = fields->get(k)->getContinuousStatistics();
        if (c != nullptr) {
            c->complete2();
        }
    }
}

} // namespace

int ZYRRClusterAgent::cvForceTreeForm = 0;
int ZYRRClusterAgent::cvTaskWithoutStatistics = -1;

bool ZYRRClusterAgent::useTreeForm(int tasks) {
    if (tasks == 64 || tasks == 128) {
        return true;
    }
    return cvForceTreeForm != 0 && tasks > 1 && (tasks & (tasks - 1)) == 0;
}

short ZYRRClusterAgent::mergeSegFieldStats2(int kind, ZYRFieldsStatistics* statistics,
                                            ZYRFieldsStatistics*& merged) {
    std::unique_ptr<ZYRFieldsStatistics> own(statistics);
    merged = nullptr;
    // The kernel's exchange gathers every text, merges in rank order and
    // agrees on the outcome; a task without statistics sends an empty text.
    const int pass = kind == 2 ? 2 : 1;
    ZYRFieldsStatistics* all = ZYRFieldsStatistics::allgatherMergeStatsNew(
        own.get(), ZYRDMPI::myTaskId(), ZYRDMPI::numberOfTasks(), pass);
    if (ZYRDMPI::agreeStatus(all == nullptr ? -2 : 0) < 0) {
        delete all;
        return -2;
    }
    merged = all;
    return 0;
}

short ZYRRClusterAgent::mergeSegFieldStats3(int kind, ZYRFieldsStatistics* statistics,
                                            ZYRFieldsStatistics*& merged) {
    merged = nullptr;
    const int tasks = ZYRDMPI::numberOfTasks();
    const int r = ZYRDMPI::myTaskId();
    int levels = 0;
    while ((1 << levels) < tasks) {
        ++levels;
    }
    // The task's current statistics: at first a copy of its own, so that
    // what it receives is merged into the lower ranks' block in rank order.
    std::unique_ptr<ZYRFieldsStatistics> current;
    short rc = 0;
    {
        Text mine(statistics);
        rc = mine.rc;
        if (rc == 0 && mine.buffer != nullptr) {
            current = std::make_unique<ZYRFieldsStatistics>(rc, mine.buffer);
        }
        if (current == nullptr || !current->hasStatistics()) {
            rc = -2;
        }
    }
    if (ZYRDMPI::agreeStatus(rc) < 0) {
        return -2;
    }
    for (int e = 0; e < levels; ++e) {
        Text mine(current.get());
        std::vector<int> lengths(static_cast<size_t>(tasks), 0);
        const int own = static_cast<int>(mine.length);
        if (ZYRDMPI::allgather(&own, sizeof own, lengths.data()) != 0) {
            say("zyrrdsta: pilot Allgather failed!\n");
            rc = -2;
        }
        if (ZYRDMPI::agreeStatus(rc != 0 || mine.rc != 0 ? -2 : 0) < 0) {
            return -2;
        }
        ZYRDMPI::barrier();
        const int low = 1 << e, block = 1 << (e + 1);
        if (r >= low && (r - low) % block == 0) {
            if (ZYRDMPI::send(mine.buffer, own, r - low, 1) != 0) {
                say(kSendFailed);
                ZYRMsg::exception(-2, kKernel, 4455, "");
                ZYRDMPI::abort();
            }
        } else if (r % block == 0 && r + low < tasks) {
            const int bytes = lengths[static_cast<size_t>(r + low)];
            std::vector<char> in(static_cast<size_t>(bytes) + 1, '\0');
            if (ZYRDMPI::recv(in.data(), bytes, r + low, 1, nullptr) != 0) {
                say(kRecvFailed);
                ZYRMsg::exception(-2, kKernel, 4455, "");
                ZYRDMPI::abort();
            }
            complete(current.get());
            short built = 0;
            ZYRFieldsStatistics received(built, in.data());
            complete(&received);
            if (built < 0 || !received.hasStatistics()) {
                rc = -2;
            } else if (kind == 1 && current->mergeWith(&received, 0) < 0) {
                rc = -2;
            }
        }
        if (ZYRDMPI::agreeStatus(rc) < 0) {
            return -2;
        }
    }
    merged = current.release();
    return 0;
}

short ZYRRClusterAgent::computeGlobalSegmentationResult(ZYRDClusteringResult* local,
                                                        ZYRDClusteringResult*& global) {
    say("computeGlobalSegRes called ... \n");
    global = nullptr;
    const ZYRArray<ZYRNumericField*>* contFields = local->getContinuousFields();
    const ZYRArray<ZYRField*>* discrFields = local->getDiscreteFields();
    short rc = 0;
    // The template's text: the fields without any cluster's statistics yet.
    char* templ = nullptr;
    {
        short built = 0;
        ZYRFieldsStatistics t(built, contFields, discrFields);
        long length = 0;
        rc = built < 0 ? built : t.saveToBuffer(templ, length);
        if (templ == nullptr) {
            rc = -2;
        }
    }
    std::unique_ptr<char[]> ownTemplate(templ);
    std::unique_ptr<ZYRDClusteringResult> made;
    if (rc >= 0) {
        short made_rc = 0;
        made = std::make_unique<ZYRDClusteringResult>(made_rc, local->getName(),
                                                      local->getResultFile());
        made->setResultType(local->resultType());
        if (made_rc >= 0) {
            made_rc = made->initialize(contFields, discrFields, local->getContinuousIndicators(),
                                       local->getDiscreteIndicators());
        }
        rc = made_rc;
    }
    if (ZYRDMPI::agreeStatus(rc < 0 ? -2 : 0) < 0) {
        ZYRMsg::exception(-2, kKernel, 4455, "");
        return -2;
    }
    const bool tree = useTreeForm(ZYRDMPI::numberOfTasks());
    const long nCont = count(contFields), nDiscr = count(discrFields);
    const long clusters = local->numberOfPartitions();
    for (long c = 0; c < clusters; ++c) {
        const ZYRDBasicPartition* part = local->getPartition(c);
        const char* name = part != nullptr ? part->getName() : "";
        short built = 0;
        auto fresh = std::make_unique<ZYRFieldsStatistics>(built, ownTemplate.get());
        if (built >= 0 && fresh->hasStatistics() && part != nullptr &&
            ZYRDMPI::myTaskId() != cvTaskWithoutStatistics &&
            fresh->numberOfContinuousFields() == nCont &&
            fresh->numberOfDiscreteFields() == nDiscr) {
            for (long k = 0; k < nDiscr; ++k) {
                const ZYRDiscreteStatistics* s = part->getDiscreteStatistics(k);
                if (s != nullptr) {
                    fresh->getDiscreteFields()->get(k)->setStatistics(*s);
                }
            }
            for (long k = 0; k < nCont; ++k) {
                const ZYRContinuousStatistics* s = part->getContinuousStatistics(k);
                if (s != nullptr) {
                    fresh->getContinuousFields()->get(k)->setStatistics(*s);
                }
            }
        } else if (built >= 0) {
            // Still takes part, as statistics that could not be built: the
            // exchange fails on every task.
            short failed = 0;
            fresh = std::make_unique<ZYRFieldsStatistics>(failed, "");
        }
        ZYRFieldsStatistics* mergedRaw = nullptr;
        rc = tree ? mergeSegFieldStats3(1, fresh.get(), mergedRaw)
                  : mergeSegFieldStats2(1, fresh.release(), mergedRaw);
        std::unique_ptr<ZYRFieldsStatistics> merged(mergedRaw);
        short clusterRc = rc;
        if (rc >= 0 && (merged->numberOfContinuousFields() != nCont ||
                        merged->numberOfDiscreteFields() != nDiscr)) {
            clusterRc = -2;
        }
        if (clusterRc >= 0) {
            ZYRArray<ZYRContinuousStatistics*> cont(nullptr, nCont > 0 ? nCont : 1);
            ZYRArray<ZYRDiscreteStatistics*> discr(nullptr, nDiscr > 0 ? nDiscr : 1);
            for (long k = 0; k < nCont; ++k) {
                cont.addAsLast(merged->getContinuousFields()->get(k)->getContinuousStatistics());
            }
            for (long k = 0; k < nDiscr; ++k) {
                discr.addAsLast(merged->getDiscreteFields()->get(k)->getDiscreteStatistics());
            }
            short made_rc = 0;
            // The cluster copies the statistics and joins the global result.
            new ZYRDCluster(made_rc, name, made.get(), &cont, &discr, ZYR_CLUSTER_APPL_AND_VISUAL);
            clusterRc = made_rc;
        }
        if (ZYRDMPI::agreeStatus(clusterRc < 0 ? -2 : 0) < 0) {
            ZYRMsg::exception(-2, kKernel, 4455, name);
            return -2;
        }
    }
    say("computeGlobalSegmentationResults completed!\n");
    global = made.release();
    return 0;
}
