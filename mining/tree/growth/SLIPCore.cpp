// The node statistics of the growth on MPI tasks and their exchange: a
// ring of size - 1 steps in which every pair of tasks trades its own counts
// once, so that below and above together hold the node's records of all
// tasks and below exactly those on lower ranks.
#include "mining/tree/growth/SLIPCore.h"

#include "mining/parallel/ParAlg.h"
#include "mining/tree/data/Feature.h"
#include "mining/tree/model/TreeClassifier.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/base/ZYRDMPI.h"

#include <cstdint>

namespace zyr::tree {

namespace {

int freshTag() {
    if (ParAlg::_msgtype >= ParAlg::_highmsgtype) {
        ParAlg::_err() << "ERROR: Ran out of message ids.  Cannot continue.";
        ParAlg::abort(-2);
    }
    return ParAlg::_msgtype++;
}

// One ring over the tasks: this task's `bytes` of `mine` go to every other
// task once; `add` takes each received buffer with its source rank.
template <class T, class F> void ring(const std::vector<T>& mine, F&& add) {
    const int size = ParAlg::_gsize;
    const int r = ParAlg::_myrank;
    if (size < 2 || mine.empty()) {
        return;
    }
    const int tag = freshTag();
    const int bytes = static_cast<int>(mine.size() * sizeof(T));
    std::vector<T> got(mine.size());
    for (int k = 1; k < size; ++k) {
        int to = (r + k) % size;
        int from = (r - k + size) % size;
        ZYRTaskRequest req;
        ZYRTaskStatus st;
        if (ZYRDMPI::isend(mine.data(), bytes, to, tag, req, ParAlg::_group) != 0 ||
            ZYRDMPI::recv(got.data(), bytes, from, tag, &st, ParAlg::_group) != 0 ||
            ZYRDMPI::wait(req, nullptr) != 0 || st.bytes != bytes) {
            treeMessage(-2, 8518, "node statistics");
            ParAlg::abort(-2);
        }
        add(got, from);
    }
}

} // namespace

SLIPCore::SLIPCore(TreeNode* n, int s, int numAtts)
    : SPRINTCore(n, s, numAtts), entryCounts(static_cast<std::size_t>(numAtts), 0),
      below(std::make_unique<DistMatrix>(n->numClasses, numAtts)),
      above(std::make_unique<DistMatrix>(n->numClasses, numAtts)), numAtts_(numAtts) {
    MemUsed += static_cast<std::int64_t>(sizeof(SLIPCore) - sizeof(SPRINTCore));
    if (Regression != 0) {
        for (auto* v : {&belowSums, &belowSumSqs, &aboveSums, &aboveSumSqs}) {
            v->assign(static_cast<std::size_t>(numAtts), 0.0);
        }
        MemUsed += static_cast<std::int64_t>(numAtts) * 32;
    }
}

SLIPCore::~SLIPCore() {
    MemUsed -= static_cast<std::int64_t>(sizeof(SLIPCore) - sizeof(SPRINTCore));
    if (!belowSums.empty()) {
        MemUsed -= static_cast<std::int64_t>(numAtts_) * 32;
    }
}

void SLIPCore::addEntry(int a, float classValue) {
    if (a < 0 || a >= numAtts_ || !above) {
        return;
    }
    entryCounts[static_cast<std::size_t>(a)] += 1;
    int* row = above->data() + static_cast<std::size_t>(a) * above->classes();
    if (Regression != 0) {
        row[0] += 1;
        aboveSums[static_cast<std::size_t>(a)] += classValue;
        aboveSumSqs[static_cast<std::size_t>(a)] += static_cast<double>(classValue * classValue);
        return;
    }
    int c = static_cast<int>(classValue);
    if (c >= 0 && c < above->classes()) {
        row[c] += 1;
    }
}

void SLIPCore::synchronizeStats() {
    const int r = ParAlg::_myrank;
    std::vector<int> mine(static_cast<std::size_t>(above->classes()) *
                          static_cast<std::size_t>(above->attributes()));
    above->dump(mine.data());
    ring(mine, [&](const std::vector<int>& got, int from) {
        (from > r ? above : below)->add(got.data());
    });
    if (!node->classCounts.empty() && above->attributes() > 0) {
        for (int c = 0; c < node->numClasses; ++c) {
            int n = below->data()[c] + above->data()[c];
            node->classCounts[static_cast<std::size_t>(c)] = n;
            if (n > 0) {
                node->recordCount += n;
                node->classPresent[static_cast<std::size_t>(c)] = 1;
            }
        }
    }
    if (Regression != 0) {
        synchronizeRegression();
    }
}

void SLIPCore::synchronizeRegression() {
    const int r = ParAlg::_myrank;
    std::vector<double> mine(aboveSums);
    mine.insert(mine.end(), aboveSumSqs.begin(), aboveSumSqs.end());
    const std::size_t n = aboveSums.size();
    ring(mine, [&](const std::vector<double>& got, int from) {
        auto& sums = from > r ? aboveSums : belowSums;
        auto& sqs = from > r ? aboveSumSqs : belowSumSqs;
        for (std::size_t i = 0; i < n; ++i) {
            sums[i] += got[i];
            sqs[i] += got[n + i];
        }
    });
    if (n > 0) {
        node->sum = aboveSums[0] + belowSums[0];
        node->sumSq = aboveSumSqs[0] + belowSumSqs[0];
    }
}

void SLIPCore::initializeEvaluation(Feature* feature) {
    GSCore::initializeEvaluation(feature);
    const int a = feature->fieldIndex;
    if (below) {
        below->dumpHist(a, sideCounts[0].data());
    }
    if (above) {
        above->dumpHist(a, sideCounts[1].data());
    }
    hasLastValue = 0;
    if (feature->type == FtrContinuous && ParAlg::_myrank >= 1) {
        for (int c : sideCounts[0]) {
            if (c > 0) {
                hasLastValue = 1;
                break;
            }
        }
    }
    if (Regression != 0 && a >= 0 && a < static_cast<int>(belowSums.size())) {
        auto i = static_cast<std::size_t>(a);
        sideSums[0] = belowSums[i];
        sideSumSqs[0] = belowSumSqs[i];
        sideSums[1] = aboveSums[i];
        sideSumSqs[1] = aboveSumSqs[i];
    }
}

void SLIPCore::deleteCounts() {
    GSCore::deleteCounts();
    below.reset();
    above.reset();
    if (!belowSums.empty()) {
        MemUsed -= static_cast<std::int64_t>(numAtts_) * 32;
        for (auto* v : {&belowSums, &belowSumSqs, &aboveSums, &aboveSumSqs}) {
            v->clear();
            v->shrink_to_fit();
        }
    }
}

} // namespace zyr::tree
