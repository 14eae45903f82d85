// SPRINTClassifier: the growth of the serial tree program. Every growing
// node owns the part of each attribute list that holds its records, in the
// sorted order of the root's list. A split reads the node's list of the
// test attribute first, sends every entry to its child and notes the ids of
// the smaller side in a record-id probe, which then routes the entries of
// the other lists. Child lists stay sorted, so each list is sorted once.
#ifndef ZYR_MINING_TREE_SPRINTCLASSIFIER_H
#define ZYR_MINING_TREE_SPRINTCLASSIFIER_H

#include "mining/tree/data/AttArray.h"
#include "mining/tree/growth/BF_GSClassifier.h"
#include "mining/tree/growth/SPRINTCore.h"

#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace zyr::tree {

class Probe;

class SPRINTClassifier : public BF_GSClassifier {
public:
    SPRINTClassifier();
    ~SPRINTClassifier() override;

    void cleanup() override;
    void cleanupNodes(TreeNode* node) override;
    void growDecisionTree() override;
    void prepareData() override;
    int initializeCore(TreeNode* node) override;
    int growLevel(Array<TreeNode*>* nodes) override;
    int updateLabels(int level, Array<TreeNode*>* nodes) override;
    int _processAtt2(Feature* feature, Array<TreeNode*>* nodes) override;
    virtual int _splitTestAttrib(TreeNode* node, Probe*& probe);

    // The entries of the node's list of attribute a that this task holds.
    virtual long entriesOf(TreeNode* node, int a);
    // A new core for a child of the given side.
    virtual std::unique_ptr<SPRINTCore> newCore(TreeNode* child, int side);
    // Counts an entry appended to a child's list of attribute a; test is set
    // for the node's test attribute.
    virtual void countEntry(TreeNode* child, SPRINTCore* core, int a, const SprintAtt& r,
                            bool test);

    Probe* _getRidProbe(int, int n);
    // Whether a bit map over all records needs no more memory than a hash
    // probe for n noted ids.
    bool bitProbeSuits(int n) const;
    int _initializeChildren(TreeNode* node);
    void _splitRemainAttribs(TreeNode* node, Probe* probe);
    void _growDecisionTreeDFS();
    void _deleteRecords(TreeNode* node);

    int perNodeLists;
    int unifiedPass;
    int depthFirst;
    int firstLevelPending = 1;
    // Records a bit probe covers (the largest record id + 1); 0: NumPoints.
    int probeRecords = 0;
    // The last entry that the split of a test attribute read, and how many.
    float lastSplitValue = 0.0f;
    long splitEntriesRead = 0;

    // Set while the probes' combination over the tasks is left to the caller
    // of _splitTestAttrib.
    bool deferProbeSync = false;

    // A record id that a probe did not cover on this task (MPI builds: the
    // tasks agree on it after the level, see SLIPClassifier).
    bool probeLookupFailed = false;

    // Test hook: the probe lookup of the n-th routed entry (counted from 1
    // over the run) answers as a failed one; 0 is off.
    static long failProbeLookupAt;

    // Shared-list mode: [generation][side] lists of every attribute, and the
    // readers of the current generation's side 0 and side 1 lists.
    std::vector<AttArray*> sharedLists[2][2];
    std::vector<std::unique_ptr<ArrayIter<SprintAtt>>> readers[2];

protected:
    SPRINTCore* coreOf(TreeNode* node) const;
    // A node whose split cannot be completed stays a leaf: its children,
    // their lists and its test go.
    void leaveUnsplit(TreeNode* node);
    // Releases the core; in shared depth-first growth the node's entries
    // leave the end of the shared lists first.
    void releaseCore(TreeNode* node);
    // Shared lists: the lists a level wrote become the ones the next reads.
    void nextGeneration(int level);
    void _setupLists(TreeNode* root);
    // Reads the node's entries of attribute a; each returns false to stop.
    template <class F> void scan(TreeNode* node, int a, F&& each);

private:
    void releaseSharedLists();
    // Drops a node's list of a after its split (per-node lists only).
    void releaseList(SPRINTCore* core, int a);
    // The child list of attribute a for side k, made when absent.
    void prepareChildList(TreeNode* node, int k, int a);
    // After the split of a: the room that the children's lists of a did not
    // fill goes back to the pool.
    void fitChildLists(TreeNode* node, int a);
};

template <class F> void SPRINTClassifier::scan(TreeNode* node, int a, F&& each) {
    SPRINTCore* core = coreOf(node);
    AttArray* list = core->lists[static_cast<std::size_t>(a)];
    long entries = entriesOf(node, a);
    std::optional<ArrayIter<SprintAtt>> own;
    ArrayIter<SprintAtt>* it = nullptr;
    if (list != nullptr && (perNodeLists != 0 || depthFirst != 0)) {
        it = &own.emplace(*list);
    } else if (list != nullptr) {
        it = readers[core->side][static_cast<std::size_t>(a)].get();
    }
    // A node's scan reads exactly its entries; a list that ends early is
    // reported and the scan stops.
    bool positioned = it != nullptr;
    if (positioned && perNodeLists == 0 && entries > 0) {
        positioned = it->seek(core->startPositions[static_cast<std::size_t>(a)]) != 0;
    }
    for (long i = 0; i < entries; ++i) {
        SprintAtt* r = positioned ? it->getNext() : nullptr;
        if (r == nullptr) {
            std::cerr << "AttributeList EOF reached prematurely!" << '\n';
            return;
        }
        if (!each(*r)) {
            return;
        }
    }
}

} // namespace zyr::tree

#endif
