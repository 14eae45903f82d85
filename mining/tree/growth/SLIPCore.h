// SLIPCore: the node core of the growth on MPI tasks. Each task holds part
// of a node's records for every attribute; the core keeps per attribute the
// class histograms of the node's records on lower-ranked tasks (below) and
// on this task and the higher-ranked ones (above), which synchronizeStats
// exchanges among all tasks. It also gives the node its counts over all
// tasks.
#ifndef ZYR_MINING_TREE_SLIPCORE_H
#define ZYR_MINING_TREE_SLIPCORE_H

#include "kernel/base/ZYRDMPI.h"
#include "mining/tree/growth/DistMatrix.h"
#include "mining/tree/growth/SPRINTCore.h"

#include <memory>
#include <vector>

namespace zyr::tree {

class SLIPCore : public SPRINTCore {
public:
    SLIPCore(TreeNode* node, int side, int numAtts);
    ~SLIPCore() override;

    // Counts an entry of the attribute appended to the node's list here
    // (every entry a split writes: kept inline).
    void addEntry(int attribute, double classValue) {
        if (static_cast<unsigned>(attribute) >= static_cast<unsigned>(numAtts_) || !above) {
            return;
        }
        entryCounts[static_cast<std::size_t>(attribute)] += 1;
        if (aboveCounts_ == nullptr) {
            return;
        }
        if (regression_) {
            addTarget(attribute, classValue);
            return;
        }
        int c = static_cast<int>(classValue);
        if (static_cast<unsigned>(c) < static_cast<unsigned>(classes_)) {
            aboveCounts_[static_cast<std::size_t>(attribute) * static_cast<std::size_t>(classes_) +
                         static_cast<std::size_t>(c)] += 1;
        }
    }

    void initializeEvaluation(Feature* feature) override;
    void deleteCounts() override;

    // Collective: every task calls it for the same cores in the same order.
    void synchronizeStats();

    // One ring of this task's values to every other task: the receives and
    // sends under way, and what came in, by ring step.
    struct Ring {
        int tag = 0;
        int bytes = 0;
        std::vector<unsigned char> mine;
        std::vector<unsigned char> got;
        std::vector<ZYRTaskRequest> requests;
    };
    // synchronizeStats for many cores at once: one ring carries the counts
    // of all of them (and one their sums), each core taking its own part,
    // so that every core ends as its own synchronizeStats leaves it.
    // Collective: every task gives the same cores in the same order.
    static void synchronizeAll(const std::vector<SLIPCore*>& cores);

    int registryIndex = -1;
    int boundaryRank = 0;
    std::vector<int> entryCounts;
    std::unique_ptr<DistMatrix> below;
    std::unique_ptr<DistMatrix> above;
    std::vector<double> belowSums;
    std::vector<double> belowSumSqs;
    std::vector<double> aboveSums;
    std::vector<double> aboveSumSqs;

private:
    // The regression half of addEntry.
    void addTarget(int attribute, double target);
    // One task's part of a ring: counts, or sums then sums of squares, of
    // the task of rank `from`.
    void addCounts(const int* got, int from);
    void addSums(const double* got, int from);
    // The node's counts, or sums, over all tasks once the ring is done.
    void countNode();
    void sumNode();

    int numAtts_;
    // above's counts and classes while it is held, for addEntry.
    int* aboveCounts_ = nullptr;
    int classes_ = 0;
    bool regression_ = false;
};

} // namespace zyr::tree

#endif
