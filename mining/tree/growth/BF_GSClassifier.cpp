// The breadth-first level loop, the attribute-by-attribute evaluation of a
// level's nodes, and the class-list label update of the global-sort growth.
#include "mining/tree/growth/BF_GSClassifier.h"

#include "mining/tree/data/AttArray.h"
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/data/ClassAttArray.h"
#include "mining/tree/growth/GSCore.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/base/ZYRMsg.h"

#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace zyr::tree {

// Grows the tree one level at a time from the root, which must exist. For each level growLevel
// evaluates the impure nodes, expandLevel turns the results into children, and updateLabels moves
// the records to those children through the class list; the children still in the tree form the
// next level. The order matters: the labels can only move once the children exist, and the next
// evaluation finds a record's node through its label. A result of 2 from either of the last two
// steps ends the growth, and the lists are released on that path too.
void BF_GSClassifier::growDecisionTree() {
    Array<TreeNode*> current(nullptr, 20);
    Array<TreeNode*> next(nullptr, 20);
    current.insert(root.get());
    int level = 0;
    std::vector<TreeNode*> leaves;
    while (current.count() > 0) {
        // The level's nodes are the tree's leaves at this depth, in the
        // tree's order; expanding each of them expands the level without
        // a walk of the whole tree.
        leaves.clear();
        // Copied before growLevel, which drops the pure nodes from current; those nodes are still
        // passed to expandLevel.
        for (long i = 0; i < current.count(); ++i) {
            leaves.push_back(current[i]);
        }
        growLevel(&current);
        int erc = 0;
        for (TreeNode* leaf : leaves) {
            if (leaf->expandLevel(level, &next) == 2) {
                erc = 2;
                break;
            }
        }
        if (erc == 2) {
            std::cerr << "ERROR: expandLevel failed in growDecisionTree\n";
            break;
        }
        if (updateLabels(level, &current) == 2) {
            std::cerr << "ERROR: updateLabels failed in growDecisionTree\n";
            break;
        }
        ++level;
        std::string l = std::to_string(level);
        ZYRMsg::updateStatusMessage(8632, l.c_str());
        // A node that the label update truncated took its children with it:
        // only the children still in the tree go on.
        std::set<TreeNode*> alive;
        for (long i = 0; i < current.count(); ++i) {
            for (auto& c : current[i]->children) {
                alive.insert(c.get());
            }
        }
        std::vector<TreeNode*> kept;
        // The pointers in next are only compared here, not followed, since a truncated node's
        // children may be gone.
        for (long i = 0; i < next.count(); ++i) {
            if (alive.count(next[i]) != 0) {
                kept.push_back(next[i]);
            }
        }
        while (current.count() > 0) {
            current.remove(current.count() - 1);
        }
        for (TreeNode* n : kept) {
            current.insert(n);
        }
        while (next.count() > 0) {
            next.remove(next.count() - 1);
        }
        CheckMemoryUsage();
    }
    releaseLists();
}

// Prepares a core for each impure node and has every attribute evaluated for all of them together.
// Pure nodes are cleaned up and leave the array, so the caller gets back only the nodes that were
// evaluated.
int BF_GSClassifier::growLevel(Array<TreeNode*>* nodes) {
    // The nodes that stay close up in one pass, in their order.
    long kept = 0;
    for (long i = 0; i < nodes->count(); ++i) {
        TreeNode* n = (*nodes)[i];
        if (n->isImpure() != 0) {
            initializeCore(n);
            (*nodes)[kept++] = n;
        } else {
            cleanupNodes(n);
        }
    }
    // With A, C impure and B pure, the array A B C has become A C C, and one removal leaves A C.
    while (nodes->count() > kept) {
        nodes->remove(nodes->count() - 1);
    }
    if (nodes->count() == 0) {
        return 0;
    }
    // Attributes tested on the previous level go first. updateLabels leaves the two flags as
    // complements, so after it each attribute falls into just one of these loops.
    for (int a = 0; a < numAtts; ++a) {
        if (testedPrev[static_cast<std::size_t>(a)] != 0) {
            processAtt(a, nodes);
        }
    }
    for (int a = 0; a < numAtts; ++a) {
        if (notTestedPrev[static_cast<std::size_t>(a)] != 0) {
            processAtt(a, nodes);
        }
    }
    // Only the side counts are given back; the cores themselves stay with their nodes.
    for (long i = 0; i < nodes->count(); ++i) {
        if ((*nodes)[i]->core) {
            (*nodes)[i]->core->deleteCounts();
        }
    }
    return 0;
}

// Evaluates one attribute for the whole level: every core is reset, a single scan of the list
// feeds them all, then every core finishes.
void BF_GSClassifier::processAtt(int a, Array<TreeNode*>* nodes) {
    Feature* feature = (*features)[a];
    // A categorical attribute with as many categories as there are records is taken for a key and
    // passed over when the option is on.
    if (skipCategKeyFields != 0 && feature->type == FtrCategorical &&
        static_cast<CategFtr*>(feature)->size() == NumPoints) {
        return;
    }
    for (long i = 0; i < nodes->count(); ++i) {
        if ((*nodes)[i]->core) {
            (*nodes)[i]->core->initializeEvaluation(feature);
        }
    }
    _processAtt2(feature, nodes);
    for (long i = 0; i < nodes->count(); ++i) {
        if ((*nodes)[i]->core) {
            (*nodes)[i]->core->finalizeEvaluation(feature);
        }
    }
}

// Scans the attribute's list once and sends each entry to its record's node, found through the
// class list, so the nodes argument is not needed. Entries of different nodes are interleaved, and
// each core keeps its own last value and counts.
int BF_GSClassifier::_processAtt2(Feature* feature, Array<TreeNode*>*) {
    AttArray* list = lists.empty() ? nullptr : lists[static_cast<std::size_t>(feature->fieldIndex)];
    if (list == nullptr || classList == nullptr) {
        return 0;
    }
    ArrayIter<SprintAtt> it(*list);
    while (SprintAtt* r = it.getNext()) {
        TreeNode* leaf = (*classList)[r->rid].second;
        if (leaf != nullptr && leaf->core) {
            leaf->core->evaluate(feature, r->value, (*classList)[r->rid].value);
        } else {
            // A record without a node, or whose node has no core, takes no part in the evaluation;
            // its entry leaves the list so that later scans are shorter.
            it.deleteLast();
        }
    }
    return 0;
}

int BF_GSClassifier::initializeCore(TreeNode* node) {
    node->core = std::make_unique<GSCore>(node);
    node->core->allocCounts();
    return 0;
}

// Relabels the records attribute by attribute, for those tested on this level, in the reverse of
// growLevel's order. With testedPrev 0 1 0 1, growLevel takes attributes 1, 3, 0, 2 and this takes
// 2, 0, 3, 1, leaving out those not tested now.
int BF_GSClassifier::updateLabels(int level, Array<TreeNode*>* nodes) {
    if (nodes->count() == 0) {
        return 0;
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int a = numAtts - 1; a >= 0; --a) {
            auto i = static_cast<std::size_t>(a);
            if (testedNow[i] != 0 && (testedPrev[i] != 0) == (pass == 1)) {
                updateAttLabels(level, a);
            }
        }
    }
    // The flags shift only after both passes, which still read the old testedPrev.
    for (std::size_t i = 0; i < testedNow.size(); ++i) {
        testedPrev[i] = testedNow[i];
        notTestedPrev[i] = testedNow[i] == 0 ? 1 : 0;
        testedNow[i] = 0;
    }
    return 0;
}

// Moves the records of nodes split on attribute a to the child their value selects, and prunes the
// list on the way. Nodes split on another attribute are left for that attribute's scan.
int BF_GSClassifier::updateAttLabels(int level, int a) {
    AttArray* list = lists.empty() ? nullptr : lists[static_cast<std::size_t>(a)];
    if (list == nullptr || classList == nullptr) {
        return 0;
    }
    ArrayIter<SprintAtt> it(*list);
    while (SprintAtt* r = it.getNext()) {
        auto& entry = (*classList)[r->rid];
        TreeNode* leaf = entry.second;
        // The depth check spares records already moved by an earlier scan: their new node has no
        // test yet either, but lies deeper than level.
        if (leaf == nullptr || (!leaf->test && leaf->depth <= level)) {
            it.deleteLast();
            continue;
        }
        if (!leaf->children.empty() && leaf->testAtt() == a) {
            TreeNode* child = leaf->applyTest(r->value);
            // The child takes in the class code or target as the record arrives, and the new label
            // keeps a later scan from moving it again on this level.
            child->addVector(entry.value);
            entry.second = child;
        } else if (leaf->children.empty() && leaf->depth == level) {
            // A node with a test but no children will not be grown; its records lose their label,
            // and later scans drop their entries.
            entry.second = nullptr;
        }
    }
    return 0;
}

// Cleans up the nodes only if there is a root, but releases the lists in either case.
void BF_GSClassifier::cleanup() {
    if (root) {
        cleanupNodes(root.get());
    }
    releaseLists();
}

} // namespace zyr::tree
