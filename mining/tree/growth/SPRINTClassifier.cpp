// The SPRINT growth: the root's lists and core, the evaluation of a level
// over the nodes' own lists, the split of a node's lists into its children
// through a record-id probe, and depth-first growth.
#include "mining/tree/growth/SPRINTClassifier.h"

#include "kernel/base/ZYRDMPI.h"

#include "mining/tree/data/AttArray.h"
#include "mining/tree/data/Matrix.h"
#include "mining/tree/growth/Probe.h"
#include "mining/tree/growth/SPRINTCore.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace zyr::tree {

// When not 0, the probe lookup of this number, counted from the construction of the latest
// classifier, is answered with -1, which sends _splitRemainAttribs down its failure path.
long SPRINTClassifier::failProbeLookupAt = 0;

namespace {

// Counts lookups across all nodes and attributes. It is shared by every classifier of the process
// and restarted by the constructor.
long probeLookups = 0;

} // namespace

// perNodeLists is 0 only for a disk-based run without MultipleFiles. The nodes of a generation
// then share one pair of lists an attribute, and each core remembers where its part starts;
// otherwise each core has lists of its own.
SPRINTClassifier::SPRINTClassifier()
    : perNodeLists(DiskBased == 0 || MultipleFiles != 0 ? 1 : 0), unifiedPass(UnifiedPass),
      depthFirst(DepthFirst) {
    probeLookups = 0;
}

// The cores go before the shared lists, because releaseCore may still shrink the lists that a core
// points to.
SPRINTClassifier::~SPRINTClassifier() {
    if (root) {
        cleanupNodes(root.get());
    }
    releaseSharedLists();
}

// The cast is unchecked: every core hung on a node of this tree must be a SPRINTCore or derived
// from it. Gives null for a null node and for a node whose core is released or was never made,
// which callers use as the sign to skip it.
SPRINTCore* SPRINTClassifier::coreOf(TreeNode* node) const {
    return node != nullptr ? static_cast<SPRINTCore*>(node->core.get()) : nullptr;
}

// Upper bound for the entries a child's list can receive from this node, used by prepareChildList.
// Here the node's full record count serves for each attribute.
long SPRINTClassifier::entriesOf(TreeNode* node, int) {
    return node->recordCount;
}

std::unique_ptr<SPRINTCore> SPRINTClassifier::newCore(TreeNode* child, int side) {
    return std::make_unique<SPRINTCore>(child, side, numAtts);
}

void SPRINTClassifier::countEntry(TreeNode* child, SPRINTCore*, int, const SprintAtt& r,
                                  bool test) {
    // A record has an entry in every attribute's list, so only the pass over the test attribute
    // counts it; counting in the other passes too would multiply the child's class counts by the
    // number of attributes.
    if (test) {
        child->addVector(classOf(r));
    }
}

// Builds the lists shared by all nodes, indexed by generation (depth modulo 2), side and
// attribute. The root's own list becomes generation 0, side 0; the other three get the same
// capacity, enough for all of the root's entries on one side.
void SPRINTClassifier::_setupLists(TreeNode* node) {
    SPRINTCore* core = coreOf(node);
    // From here on the lists belong to sharedLists and releaseSharedLists deletes them; a core
    // that still owned them would delete them a second time.
    core->ownsLists = false;
    for (auto& g : sharedLists) {
        for (auto& side : g) {
            side.assign(static_cast<std::size_t>(numAtts), nullptr);
        }
    }
    for (auto& r : readers) {
        r.clear();
        r.resize(static_cast<std::size_t>(numAtts));
    }
    for (int a = 0; a < numAtts; ++a) {
        auto i = static_cast<std::size_t>(a);
        AttArray* rootList = core->lists[i];
        long n = rootList->count();
        sharedLists[0][0][i] = rootList;
        sharedLists[0][1][i] = new AttArray(n, a, DiskBased, 1);
        sharedLists[1][0][i] = new AttArray(n, a, DiskBased, 1);
        sharedLists[1][1][i] = new AttArray(n, a, DiskBased, 1);
        core->startPositions[i] = 0;
        readers[0][i] = std::make_unique<ArrayIter<SprintAtt>>(*rootList);
    }
}

// The readers iterate over the lists and therefore go first. Growth, cleanup and the destructor
// all call this, and a later call finds empty vectors and does nothing.
void SPRINTClassifier::releaseSharedLists() {
    for (auto& r : readers) {
        r.clear();
    }
    for (auto& g : sharedLists) {
        for (auto& side : g) {
            for (AttArray*& l : side) {
                delete l;
                l = nullptr;
            }
            side.clear();
        }
    }
}

// Frees a node's list as soon as its entries are in the children's lists, so parent and child
// copies coexist for one attribute at a time. Shared lists stay, since other nodes have entries in
// them.
void SPRINTClassifier::releaseList(SPRINTCore* core, int a) {
    if (perNodeLists != 0) {
        delete core->lists[static_cast<std::size_t>(a)];
        core->lists[static_cast<std::size_t>(a)] = nullptr;
    }
}

void SPRINTClassifier::releaseCore(TreeNode* node) {
    SPRINTCore* core = coreOf(node);
    if (core == nullptr) {
        return;
    }
    if (perNodeLists == 0 && depthFirst != 0) {
        // The node's entries are the last ones of its lists: the lists shrink
        // back to where the node's part began.
        for (int a = 0; a < numAtts; ++a) {
            auto i = static_cast<std::size_t>(a);
            AttArray* l = core->lists[i];
            int start = core->startPositions[i];
            // A start of -1 means that nothing of this node was written for the attribute, and
            // nothing is cut. With 100 entries and a start of 40, the last 60 are dropped.
            if (l != nullptr && start >= 0 && l->count() > start) {
                l->clear(l->count() - start);
            }
        }
    }
    core->deleteCounts();
    node->core.reset();
}

void SPRINTClassifier::prepareData() {
    // Continuous lists are sorted only here. The splits append entries in the order they read
    // them, so the lists of all descendants stay sorted without another sort.
    for (int i = 0; i < numAtts; ++i) {
        if ((*features)[i]->type == FtrContinuous) {
            lists[static_cast<std::size_t>(i)]->sort();
        }
    }
    {
        // Any one list has an entry for each record, so the first one is enough to give the root
        // its class counts.
        ArrayIter<SprintAtt> it(*lists[0]);
        while (SprintAtt* r = it.getNext()) {
            root->addVector(classOf(*r));
        }
    }
    adjustCostMatrix();
    normalizeCostMatrix();
    resolveConfidenceClass();
    if (DiskBased != 0) {
        AttArray::deleteList();
    }
    auto core = std::make_unique<SPRINTCore>(root.get(), 0, numAtts);
    // The lists change hands: the root's core takes the pointers and the classifier's are cleared,
    // so there is one holder for each. _setupLists below reads them from the core and must come
    // after this.
    for (int i = 0; i < numAtts; ++i) {
        core->lists[static_cast<std::size_t>(i)] = lists[static_cast<std::size_t>(i)];
        lists[static_cast<std::size_t>(i)] = nullptr;
    }
    root->core = std::move(core);
    if (perNodeLists == 0) {
        _setupLists(root.get());
    }
}

int SPRINTClassifier::initializeCore(TreeNode* node) {
    SPRINTCore* core = coreOf(node);
    if (core == nullptr) {
        return 0;
    }
    core->allocCounts();
    // In a unified pass the first child to get here takes over its parent's array, and its sibling
    // finds none and allocates a new one. The parent's left counts are gone after that, so
    // _initializeChildren has to derive the children's counts from them before a list is prepared.
    if (unifiedPass != 0 && Regression == 0 && core->leftClassCounts == nullptr) {
        SPRINTCore* parent = coreOf(node->parent);
        int* counts = nullptr;
        if (parent != nullptr && parent->leftClassCounts != nullptr) {
            counts = parent->leftClassCounts;
            parent->leftClassCounts = nullptr;
            MemUsed -= static_cast<std::int64_t>(numClasses) * 4;
        } else {
            counts = new int[static_cast<std::size_t>(numClasses)]();
        }
        core->setLeftClassCounts(counts);
    }
    return 0;
}

// In a unified pass only the first level is evaluated here, since the later nodes were evaluated
// while updateLabels wrote their lists; the call then returns 0 without work. Once
// _initializeChildren ends the unified pass, every level goes to the base class again.
int SPRINTClassifier::growLevel(Array<TreeNode*>* nodes) {
    if (nodes == nullptr) {
        return 2;
    }
    if (unifiedPass != 0) {
        if (firstLevelPending == 0) {
            return 0;
        }
        firstLevelPending = 0;
    }
    return BF_GSClassifier::growLevel(nodes);
}

// Feeds one attribute of each node to its core, one node after the other and in list order, which
// is ascending for continuous attributes. Nodes without a core are passed over.
int SPRINTClassifier::_processAtt2(Feature* feature, Array<TreeNode*>* nodes) {
    int a = feature->fieldIndex;
    for (long i = 0; i < nodes->count(); ++i) {
        SPRINTCore* core = coreOf((*nodes)[i]);
        if (core == nullptr) {
            continue;
        }
        scan(core->node, a, [&](const SprintAtt& r) {
            core->evaluate(feature, r.value, classOf(r));
            return true;
        });
    }
    return 0;
}

// Compares a hash table filled to 0.6, so 600 noted records ask for 1000 slots, with a bit probe
// sized for all records of the run. On equal memory the bit probe is taken.
bool SPRINTClassifier::bitProbeSuits(int n) const {
    int records = probeRecords > 0 ? probeRecords : NumPoints;
    return HashProbe::requiredMemory(static_cast<int>(n / 0.6)) >=
           BitProbe::requiredMemory(records);
}

// A bit probe covers every record id and can serve many nodes, while a hash probe is sized for
// this node's n noted records. The caller owns the result.
Probe* SPRINTClassifier::_getRidProbe(int, int n) {
    if (bitProbeSuits(n)) {
        return new BitProbe(probeRecords > 0 ? probeRecords : NumPoints);
    }
    return new HashProbe(static_cast<int>(n / 0.6));
}

// Returns how many children got a core; with 0 updateLabels writes no lists and the children stay
// leaves.
int SPRINTClassifier::_initializeChildren(TreeNode* node) {
    if (node->children.size() < 2) {
        return 0;
    }
    SPRINTCore* core = coreOf(node);
    if (core == nullptr) {
        std::cerr << "Node had children but no Core!  Truncating at this node." << '\n';
        return 0;
    }
    if (unifiedPass != 0) {
        // Children at the depth limit are not split, so evaluating them along the way would be
        // wasted. The unified pass ends here, and countEntry fills the children's counts during
        // the split instead.
        if (node->depth + 1 == GrowthMaxDepth) {
            unifiedPass = 0;
        } else {
            TreeNode* l = node->children[0].get();
            TreeNode* r = node->children[1].get();
            l->recordCount = core->leftCount;
            r->recordCount = node->recordCount - core->leftCount;
            if (Regression == 0) {
                for (int c = 0; c < numClasses; ++c) {
                    auto i = static_cast<std::size_t>(c);
                    // The right child gets what the left one leaves: with 7 records of a class in
                    // the node and 3 on the left, 4 go right. The counts must stand before any
                    // entry is written, because isImpure below and the evaluation during the split
                    // depend on them.
                    int left = core->leftClassCounts != nullptr ? core->leftClassCounts[c] : 0;
                    l->classCounts[i] = l->storedClassCounts[i] = left;
                    r->classCounts[i] = r->storedClassCounts[i] = node->classCounts[i] - left;
                    l->classPresent[i] = left > 0 ? 1 : 0;
                    r->classPresent[i] = r->classCounts[i] > 0 ? 1 : 0;
                }
            } else {
                l->sum = core->leftSum;
                l->sumSq = core->leftSumSq;
                r->sum = node->sum - core->leftSum;
                r->sumSq = node->sumSq - core->leftSumSq;
                // With regression there is one class slot, and it holds the record count.
                l->classCounts[0] = l->storedClassCounts[0] = l->recordCount;
                r->classCounts[0] = r->storedClassCounts[0] = r->recordCount;
            }
        }
    }
    int made = 0;
    for (int k = 0; k < 2; ++k) {
        TreeNode* child = node->children[static_cast<std::size_t>(k)].get();
        // A pure child needs no lists, as it will not be split. The scans find no core for it and
        // drop its entries. Outside a unified pass the counts are not known yet, so both children
        // get cores.
        if (unifiedPass != 0 && child->isImpure() == 0) {
            continue;
        }
        std::unique_ptr<SPRINTCore> core = newCore(child, k);
        // Nothing of the child is in any list yet.
        std::fill(core->startPositions.begin(), core->startPositions.end(), -1);
        if (perNodeLists == 0) {
            core->ownsLists = false;
            // Children write into the generation of the other parity than their parent's, so a
            // list is not read and appended to in the same split.
            core->lists = sharedLists[child->depth % 2][k];
        }
        child->core = std::move(core);
        ++made;
    }
    return made;
}

void SPRINTClassifier::prepareChildList(TreeNode* node, int k, int a) {
    SPRINTCore* core = coreOf(node);
    SPRINTCore* child = coreOf(node->children[static_cast<std::size_t>(k)].get());
    if (child == nullptr) {
        return;
    }
    AttArray*& list = child->lists[static_cast<std::size_t>(a)];
    if (list == nullptr) {
        // A child holds at most the entries of the node that this task
        // holds (all of them in the serial build); a list that is short
        // of room grows.
        long n = k == 0 ? core->leftCount : node->recordCount - core->leftCount;
        n = std::min(n, entriesOf(node, a));
        list = new AttArray(n, a, DiskBased, 1);
    }
    // A shared list may already hold entries of other nodes; the child's part begins behind them.
    // A list made just now gives 0.
    child->startPositions[static_cast<std::size_t>(a)] = static_cast<int>(list->count());
    // Evaluation runs while entries are written, so the core must be ready for this attribute
    // before the first of them arrives.
    if (unifiedPass != 0) {
        initializeCore(child->node);
        child->initializeEvaluation((*features)[a]);
    }
}

void SPRINTClassifier::fitChildLists(TreeNode* node, int a) {
    if (perNodeLists == 0 || DiskBased != 0) {
        return;
    }
    // A list made for all of the node's entries on this task (its count
    // here is known only once they are split) gives back a large unused
    // part; the serial build sizes its lists exactly.
    for (auto& child : node->children) {
        SPRINTCore* core = coreOf(child.get());
        AttArray* list = core != nullptr ? core->lists[static_cast<std::size_t>(a)] : nullptr;
        if (list != nullptr && list->diskBased == 0) {
            long unused = list->capacity() - list->count();
            // Trims only when at least 32 entries and an eighth of the capacity are unused. For a
            // capacity of 400, 40 unused entries stay (8 * 40 = 320), while 60 are given back
            // (480).
            if (unused >= 32 && 8 * unused >= list->capacity()) {
                list->deleteExtra();
            }
        }
    }
}

// Splits the list of the attribute the node tests. Each entry goes to the child the test names,
// and the probe notes the side by record id so that _splitRemainAttribs can send the same record
// the same way in the other lists. Returns 2 if there is no usable probe, and the caller then
// leaves the node unsplit.
int SPRINTClassifier::_splitTestAttrib(TreeNode* node, Probe*& probe) {
    SPRINTCore* core = coreOf(node);
    int a = node->testAtt();
    Feature* feature = (*features)[a];
    for (int k = 0; k < 2; ++k) {
        prepareChildList(node, k, a);
    }
    // Noting about the smaller half keeps a hash probe small: with 10 records and 4 on the left,
    // the left is noted. _splitRemainAttribs repeats this formula, and the two must stay the same,
    // or the answers would be read for the wrong side.
    int notedSide = core->leftCount < node->recordCount / 2 ? 0 : 1;
    int notedCount = notedSide == 0 ? core->leftCount : node->recordCount - core->leftCount;
    // A bit probe left from an earlier node of the level is used again; otherwise a new one is
    // made for this node.
    if (probe == nullptr) {
        probe = _getRidProbe(0, notedCount);
        if (probe == nullptr) {
            return 2;
        }
    }
    TreeNode* left = node->children[0].get();
    splitEntriesRead = 0;
    scan(node, a, [&](const SprintAtt& r) {
        lastSplitValue = r.value;
        ++splitEntriesRead;
        TreeNode* child = node->applyTest(r.value);
        int k = child == left ? 0 : 1;
        char noted = k == notedSide ? 1 : 0;
        if (SPRINTCore* cc = coreOf(child)) {
            if (unifiedPass != 0) {
                cc->evaluate(feature, r.value, classOf(r));
            } else {
                countEntry(child, cc, a, r, true);
            }
            cc->lists[static_cast<std::size_t>(a)]->insert(r);
        }
        // Told for every record, also when its child has no core: the other attributes' lists
        // still hold that record and will ask for its side.
        probe->consider(r.rid, noted);
        return true;
    });
    if (!deferProbeSync && probe->synchronize() == 0) {
        // Without the other tasks' notes the probe would send records to
        // the wrong side: the node is not split, and the tasks of an MPI
        // job end together once the level is done.
        probeLookupFailed = true;
        return 2;
    }
    // A core can close its evaluation of the attribute only when all its entries have been seen,
    // hence after the scan.
    if (unifiedPass != 0) {
        for (auto& c : node->children) {
            if (c->core) {
                c->core->finalizeEvaluation(feature);
            }
        }
    }
    fitChildLists(node, a);
    // From here on the probe carries the outcome of the test, so this list is no longer needed.
    releaseList(core, a);
    return 0;
}

void SPRINTClassifier::_splitRemainAttribs(TreeNode* node, Probe* probe) {
    SPRINTCore* core = coreOf(node);
    int test = node->testAtt();
    int notedSide = core->leftCount < node->recordCount / 2 ? 0 : 1;
    // If all records go one way, the noted side is empty and no lookup is needed: 10 records with
    // leftCount 0 note the left side, so k stays 1 and all go right.
    bool oneSided = core->leftCount == 0 || core->leftCount == node->recordCount;
    for (int a = 0; a < numAtts; ++a) {
        if (a == test) {
            continue;
        }
        Feature* feature = (*features)[a];
        for (int k = 0; k < 2; ++k) {
            prepareChildList(node, k, a);
        }
        bool failed = false;
        scan(node, a, [&](const SprintAtt& r) {
            int k = 1 - notedSide;
            if (!oneSided) {
                ++probeLookups;
                int answer = failProbeLookupAt != 0 && probeLookups == failProbeLookupAt
                                 ? -1
                                 : probe->probe(r.rid);
                // 1 means the noted side and 0 the other one. Any other answer means the record's
                // side is unknown, and returning false stops the scan.
                if (answer == 1) {
                    k = notedSide;
                } else if (answer != 0) {
                    failed = true;
                    return false;
                }
            }
            TreeNode* child = node->children[static_cast<std::size_t>(k)].get();
            if (SPRINTCore* cc = coreOf(child)) {
                if (unifiedPass != 0) {
                    cc->evaluate(feature, r.value, classOf(r));
                } else {
                    countEntry(child, cc, a, r, false);
                }
                // Appending in scan order keeps the child's list sorted when the parent's was.
                cc->lists[static_cast<std::size_t>(a)]->insert(r);
            }
            return true;
        });
        if (failed) {
            // A record the probe does not cover: the ids and the probe
            // disagree, and no tree grown on from here would be right. The
            // tasks of an MPI job end together once the level is done.
            if (!ZYRDMPI::isParallelBuild()) {
                treeMessage(-2, 8524, "probe");
                ZYRLAbort(-2);
            }
            probeLookupFailed = true;
            // This deletes the children and the node's core, which core still points to, so the
            // method has to return without touching either again.
            leaveUnsplit(node);
            return;
        }
        if (unifiedPass != 0) {
            for (auto& c : node->children) {
                if (c->core) {
                    c->core->finalizeEvaluation(feature);
                }
            }
        }
        fitChildLists(node, a);
        releaseList(core, a);
    }
}

// Turns the splits chosen for a level into the children's lists. The test attribute goes first
// because it fills the probe the others consult; a node whose split fails becomes a leaf and the
// loop goes on with the next.
int SPRINTClassifier::updateLabels(int level, Array<TreeNode*>* nodes) {
    Probe* probe = nullptr;
    for (long i = 0; i < nodes->count(); ++i) {
        TreeNode* node = (*nodes)[i];
        if (!node->children.empty() && _initializeChildren(node) > 0) {
            if (_splitTestAttrib(node, probe) != 0) {
                leaveUnsplit(node);
            } else {
                _splitRemainAttribs(node, probe);
                if (unifiedPass != 0) {
                    for (auto& c : node->children) {
                        if (c->core) {
                            c->core->deleteCounts();
                        }
                    }
                }
            }
            // A hash probe is sized for one node and is dropped; a bit probe stays for the rest of
            // the level and is deleted after the loop.
            if (probe != nullptr && std::strcmp(probe->type(), "BitProbe") != 0) {
                delete probe;
                probe = nullptr;
            }
        }
        // Done for every node, split or not: by now its entries are in the children's lists or no
        // longer needed.
        releaseCore(node);
    }
    delete probe;
    if (perNodeLists == 0 && depthFirst == 0) {
        nextGeneration(level);
    }
    return 0;
}

void SPRINTClassifier::nextGeneration(int level) {
    // The next level reads what this one wrote; this generation's lists
    // are emptied for the level after it.
    int cur = level % 2;
    // After level 0 the readers move to generation 1, which holds the entries of level 1, and
    // generation 0 is emptied to take those of level 2. The new readers replace the old ones
    // before the lists under those are cleared.
    int next = 1 - cur;
    for (int a = 0; a < numAtts; ++a) {
        auto i = static_cast<std::size_t>(a);
        for (int k = 0; k < 2; ++k) {
            readers[k][i] = std::make_unique<ArrayIter<SprintAtt>>(*sharedLists[next][k][i]);
        }
        sharedLists[cur][0][i]->clear(-1);
        sharedLists[cur][1][i]->clear(-1);
    }
}

void SPRINTClassifier::growDecisionTree() {
    if (depthFirst != 0) {
        _growDecisionTreeDFS();
    } else {
        BF_GSClassifier::growDecisionTree();
    }
    releaseSharedLists();
}

// Grows one node at a time with pending as a stack, so a node's whole subtree is finished before
// an older entry comes up. The shared lists rely on this order: releaseCore assumes that a node's
// entries are the last in its lists.
void SPRINTClassifier::_growDecisionTreeDFS() {
    Array<TreeNode*> pending(nullptr, 20);
    Array<TreeNode*> current(nullptr, 20);
    TreeNode* node = root.get();
    while (node != nullptr) {
        current.insert(node);
        growLevel(&current);
        long before = pending.count();
        if (node->expandLevel(node->depth, &pending) == 2) {
            std::cerr << "ERROR: expand failed in SPRINTClassifier::growDecisionTree()\n";
            break;
        }
        // The node was dropped from current when it could not be split.
        Array<TreeNode*> one(nullptr, 1);
        one.insert(node);
        if (updateLabels(node->depth, &one) == 2) {
            std::cerr << "ERROR: updateLabels failed in SPRINTClassifier::growDecisionTreeDFS()\n";
            break;
        }
        // A truncated node took its children with it.
        if (node->children.empty()) {
            // expandLevel had put the children on the stack, and they no longer exist. With 3
            // entries before and 5 now, the last 2 are removed so that no dangling pointer is
            // popped later.
            while (pending.count() > before) {
                pending.remove(pending.count() - 1);
            }
        }
        while (current.count() > 0) {
            current.remove(current.count() - 1);
        }
        node = nullptr;
        while (pending.count() > 0 && node == nullptr) {
            TreeNode* next = pending.remove(pending.count() - 1);
            // A node without a core or with nothing left to separate ends as a leaf; cleaning it
            // also takes its entries off the shared lists, so that the next node's are the last
            // again.
            if (next->core && next->isImpure() != 0) {
                node = next;
            } else {
                cleanupNodes(next);
            }
        }
        CheckMemoryUsage();
    }
    releaseLists();
}

// Makes the node a leaf after a failed split. The cores under it are released before the children
// are deleted, because releaseCore also takes back the entries already written to shared lists in
// depth-first growth.
void SPRINTClassifier::leaveUnsplit(TreeNode* node) {
    cleanupNodes(node);
    node->deleteChildren();
    node->deleteSolution();
}

void SPRINTClassifier::cleanupNodes(TreeNode* node) {
    if (node == nullptr) {
        return;
    }
    releaseCore(node);
    // A node with fewer than two children or without a test counts as a leaf and loses what is
    // left of its split; otherwise the test is kept and only the cores below are released.
    if (node->children.size() < 2 || !node->test) {
        node->deleteChildren();
        node->deleteSolution();
    } else {
        for (auto& c : node->children) {
            cleanupNodes(c.get());
        }
    }
}

void SPRINTClassifier::cleanup() {
    BF_GSClassifier::cleanup();
    releaseSharedLists();
}

// Own lists are deleted. In depth-first growth the node's records are the last ones of the shared
// lists and are cut off by count. In level-wise growth nothing is done here, since nextGeneration
// empties the shared lists as a whole.
void SPRINTClassifier::_deleteRecords(TreeNode* node) {
    SPRINTCore* core = coreOf(node);
    if (core == nullptr) {
        return;
    }
    if (perNodeLists != 0) {
        core->deleteLists();
    } else if (depthFirst != 0) {
        for (AttArray* l : core->lists) {
            if (l != nullptr) {
                l->clear(node->recordCount);
            }
        }
    }
}

} // namespace zyr::tree
