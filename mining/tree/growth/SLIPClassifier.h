// SLIPClassifier: the growth of the tree program on MPI tasks. Every task
// reads its own partition of the training records and all tasks grow the
// one tree the serial build grows from all records. Before growth the tasks
// agree on value ranges for every continuous attribute; the parallel sort
// then moves every continuous entry to the owner of its range, sorted, and
// categorical entries stay where they were read. A task rates the split
// candidates in its own part of each list, starting from the counts of the
// records on lower ranks; one reduction a level picks every node's best
// split. Every step that talks to other tasks is entered by all tasks in
// the same order.
#ifndef ZYR_MINING_TREE_SLIPCLASSIFIER_H
#define ZYR_MINING_TREE_SLIPCLASSIFIER_H

#include "mining/parallel/Timer.h"
#include "mining/tree/data/Sample.h"
#include "mining/tree/growth/SLIPSetup.h"
#include "mining/tree/growth/SPRINTClassifier.h"
#include "mining/tree/growth/SplitTable.h"

#include <iosfwd>
#include <memory>
#include <vector>

namespace zyr::tree {

class SLIPCore;

class SLIPClassifier : public SPRINTClassifier {
public:
    // In a training run: one pass over this task's input for the samples,
    // then the split tables, the dictionaries and the record ids are agreed
    // (collective).
    SLIPClassifier();
    ~SLIPClassifier() override;

    void prepareData() override;
    void processAtt(int attribute, Array<TreeNode*>* nodes) override;
    int growLevel(Array<TreeNode*>* nodes) override;
    int updateLabels(int level, Array<TreeNode*>* nodes) override;
    int _splitTestAttrib(TreeNode* node, Probe*& probe) override;
    int _processAtt2(Feature* feature, Array<TreeNode*>* nodes) override;
    long entriesOf(TreeNode* node, int a) override;
    std::unique_ptr<SPRINTCore> newCore(TreeNode* child, int side) override;
    void countEntry(TreeNode* child, SPRINTCore* core, int a, const SprintAtt& r,
                    bool test) override;

    // Reads every record once; returns how many the growth takes.
    int _collectSamples();
    int _initSamples(int size);
    int _buildSplitTables();
    void _calculateRidRanges(int count);
    void _getBestSplits(Array<TreeNode*>& nodes);
    void _exchangeCategorical(Array<TreeNode*>* nodes, int categories);
    void _synchronizeStatistics(int level, Array<TreeNode*>* nodes);
    // Splits the lists of the level's split nodes.
    void splitNodes(Array<TreeNode*>* nodes);
    // Every task learns whether a probe lookup failed on any; then every
    // task ends with 8524.
    void agreeProbeLookups();

    // The statistics block of the parallel report.
    void display(std::ostream& out) const;
    // Debug aids: a list as "%s.%d" (name, rank), one entry a line; the
    // nodes of a list without their children.
    void dump(AttArray& list, const char* name) const;
    void printNodes(Array<TreeNode*>* nodes) const;

    // Test hook: the next set-buffer record this task sends names a node
    // outside the level.
    static bool corruptNextSetRecord;

    RecordIdRanges ridRanges;
    long valuesConsidered = 0;
    int sampleSize = 0;
    std::vector<std::unique_ptr<Sample<float>>> samples;
    std::vector<PartitionTable> splitTables;
    Timer* levelTimer = nullptr;
    Timer* labelTimer = nullptr;
    std::vector<float> globalMinima;
    int boundaryCount = 0;
    std::vector<TreeNode*> boundaryNodes;
    std::vector<float> boundaryValues;
    // Cores handed out so far; a core keeps its number.
    int registered = 0;

private:
    SLIPCore* slipCore(TreeNode* node) const;
    void enroll(TreeNode* node);
};

} // namespace zyr::tree

#endif
