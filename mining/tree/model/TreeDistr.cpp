// The distribution tables of the tree's nodes: creation, reading from and
// writing to the distribution section of a result file.
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/data/Feature.h"
#include "mining/tree/model/TreeNode.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"

#include <istream>
#include <ostream>

namespace zyr::tree {

namespace {

// Keeps one table row for all records and one for each class at every node, with one entry per
// column. addDistr must build the tables before readDistr fills them or addElem counts into them,
// because the walk behind reading and writing skips nodes without tables. Reading and writing
// share that walk, so the order of the blocks in the file follows from it. The column count
// depends on NumFields and LabelPresent, which must not change while tables exist, since the
// memory accounting recomputes it.
int columnCount() {
    return NumFields + (LabelPresent == 0 ? 1 : 0);
}

// An unknown feature gives an empty entry instead of none, which keeps the column numbers in step
// with the record's values.
std::unique_ptr<Distribution> entryFor(Feature* f) {
    if (f == nullptr) {
        return nullptr;
    }
    switch (f->type) {
    case FtrCategorical:
    case FtrClassification: {
        auto* c = dynamic_cast<CategFtr*>(f);
        return std::make_unique<Distribution>(c != nullptr ? c->size() : 0);
    }
    case FtrContinuous:
    case FtrRegression:
        return std::make_unique<ContDistribution>(f->maxValue, f->minValue, 10);
    }
    return nullptr;
}

// Preorder over the nodes that have tables; a node without them is left out
// with its subtree.
template <class Node, class F> bool eachWithTables(Node* root, F visit) {
    std::vector<Node*> pending{root};
    while (!pending.empty()) {
        Node* n = pending.back();
        pending.pop_back();
        if (n->distr.empty()) {
            continue;
        }
        if (!visit(*n)) {
            return false;
        }
        // Pushed in reverse so that the first child is popped first, which makes the order
        // preorder. The explicit stack keeps deep trees off the call stack.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
            if (*it) {
                pending.push_back(it->get());
            }
        }
    }
    return true;
}

} // namespace

// Rebuilds the tables of the whole subtree. It returns 0 at the first memory warning: that node's
// tables are dropped, while nodes handled earlier keep theirs.
int TreeNode::addDistr(Array<Feature*>* features) {
    std::vector<TreeNode*> pending{this};
    while (!pending.empty()) {
        TreeNode* n = pending.back();
        pending.pop_back();
        n->deleteDistr();
        n->distr.resize(static_cast<std::size_t>(n->numClasses + 1));
        MemUsed += 4 * static_cast<std::int64_t>(n->numClasses + 1);
        int columns = columnCount();
        for (auto& row : n->distr) {
            MemUsed += 4 * static_cast<std::int64_t>(columns) + 4;
            for (int j = 0; j < columns; ++j) {
                row.push_back(entryFor(j < features->count() ? (*features)[j] : nullptr));
                if (WarnMemoryUsage() != 0) {
                    n->deleteDistr();
                    return 0;
                }
            }
        }
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
            if (*it) {
                pending.push_back(it->get());
            }
        }
    }
    return 1;
}

void TreeNode::deleteDistr() {
    if (distr.empty()) {
        return;
    }
    int columns = columnCount();
    // Mirrors the sums of addDistr: 3 rows of 5 columns count 3 * 24 + 12 = 84 there and here.
    MemUsed -=
        static_cast<std::int64_t>(distr.size()) * (4 * static_cast<std::int64_t>(columns) + 4);
    MemUsed -= 4 * static_cast<std::int64_t>(distr.size());
    distr.clear();
}

// Stops at the first entry that cannot be read; entries read before it keep their new values.
bool TreeNode::readDistr(std::istream& in) {
    return eachWithTables(this, [&in](TreeNode& n) {
        for (auto& row : n.distr) {
            for (auto& e : row) {
                if (e != nullptr && !e->read(in)) {
                    return false;
                }
            }
        }
        return true;
    });
}

void TreeNode::printDistr(std::ostream& out) const {
    eachWithTables(this, [&out](const TreeNode& n) {
        for (const auto& row : n.distr) {
            for (const auto& e : row) {
                if (e != nullptr) {
                    e->print(out);
                }
            }
        }
        out << '\n';
        return true;
    });
}

} // namespace zyr::tree
