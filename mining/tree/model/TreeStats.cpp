// The merge of the statistics of the tasks of an MPI tree run: every task
// flattens its attribute statistics, prediction table, distributions and
// node counts in one fixed order, the buffers are reduced over all tasks,
// and every task loads the job's totals back. With one task the merge
// leaves everything as it is.
#include "mining/tree/apply/TreeApply.h"
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/model/TreeClassifier.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/params/ZYRClassificationParameters.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "kernel/results/ZYRDClassificationResult.h"
#include "mining/parallel/ParAlg.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zyr::tree {

namespace {

// A node without tables ends the descent in saveDistr, loadDistr and distrSize, so its children
// are left out too. The three must stop at the same nodes, or the buffers no longer match their
// computed size.
bool hasTables(const TreeNode& n) {
    return !n.distr.empty();
}

// Parent first, then the children in slot order, with empty slots skipped. The visitor is handed
// down by reference, so one cursor captured in it runs on through the whole subtree.
template <class F> void preorder(const TreeNode& n, F&& visit) {
    visit(n);
    for (const auto& c : n.children) {
        if (c) {
            preorder(*c, visit);
        }
    }
}

template <class F> void preorder(TreeNode& n, F&& visit) {
    visit(n);
    for (auto& c : n.children) {
        if (c) {
            preorder(*c, visit);
        }
    }
}

// The tables of a node by row, up to its first missing entry.
template <class F> void eachEntry(const TreeNode& n, F&& visit) {
    // A missing entry ends only its own row; the walk goes on with the next one.
    for (const auto& row : n.distr) {
        for (const auto& e : row) {
            if (!e) {
                break;
            }
            visit(*e);
        }
    }
}

// Guards each use of TestResult in the merge: saveInfo and loadInfo dereference it and its labels
// without a check of their own.
bool mergesPredictions() {
    return Regression == 0 && LabelPresent != 0 && TestResult != nullptr &&
           TestResult->getLabels() != nullptr;
}

// Every task must flatten the same amount; a task whose tree or
// dictionaries took another shape would add its counts into other cells.
void agreeSize(long n) {
    // The maximum of n and of -n gives the largest and the negated smallest size in one reduction.
    // Tasks with 10 and 12 get all = {12, -10}, and 12 != 10 ends the job; with 12 on both, all =
    // {12, -12} passes.
    int64_t mine[2] = {n, -n};
    int64_t all[2] = {0, 0};
    if (ZYRDMPI::allreduce(mine, all, 2, ZYRReduceOp::Max) != 0) {
        ZYRLAbort(-2);
    }
    // Every task sees the difference and ends in order.
    if (all[0] != -all[1]) {
        treeMessage(-2, 8518, "statistics merge");
        ParAlg::endTogether(-2);
    }
}

// A test run may meet class values that the tree lacks, each task its own.
// The tasks agree on the class dictionary (the tree's codes stay, new values
// follow in rank order) and every task's result takes the labels in that
// order, its rows kept by label, so that the prediction tables line up.
void unifyClasses(Array<Feature*>* features, int numAtts) {
    auto* cls = dynamic_cast<CategFtr*>((*features)[numAtts]);
    if (cls == nullptr) {
        return;
    }
    // This step involves all tasks, so it comes before the comparison below, whose outcome may
    // differ between tasks. Nothing after it in this function waits for another task, so one task
    // may return early while another rebuilds its result.
    cls->values.synchronize(0, cls->name.c_str());
    const ZYRArray<char*>* have = TestResult->getLabels();
    // The size test comes first and stops the loop through same, so have->get(c) is not asked for
    // a label past the end.
    bool same = have->numberOfElements() == cls->size();
    for (int c = 0; same && c < cls->size(); ++c) {
        const char* t = cls->values.lookup(c);
        same = t != nullptr && std::strcmp(t, have->get(c)) == 0;
    }
    if (same) {
        return;
    }
    short rc = 0;
    auto* merged = new ZYRDClassificationResult(rc, ZYRMiningParameters::pcvSettingsName,
                                                ZYRClassificationParameters::pcvResultFile);
    if (rc != 0) {
        delete merged;
        ZYRLAbort(-2);
    }
    std::vector<std::string> texts;
    for (int c = 0; c < cls->size(); ++c) {
        const char* t = cls->values.lookup(c);
        texts.emplace_back(t != nullptr ? t : "");
    }
    // The array holds pointers into the strings of texts. They are taken in a second loop because
    // a growing vector may move its strings, which would leave earlier pointers dangling. The
    // capacity is at least 1 even with no class value.
    ZYRArray<char*> labels(nullptr, texts.empty() ? 1 : static_cast<long>(texts.size()));
    for (std::string& t : texts) {
        labels.addAsLast(t.data());
    }
    merged->setLabels(&labels);
    if (TestResult->getClassFieldName() != nullptr) {
        merged->setClassFieldName(TestResult->getClassFieldName());
    }
    // Rows are fetched by label text, not by position, so a label whose place has changed still
    // gets its own row. A label without a row in the old result gets none here.
    for (std::string& t : texts) {
        const ZYRArray<long>* row = TestResult->getPredictions(t.c_str());
        if (row != nullptr) {
            merged->setPredictions(t.c_str(), row);
        }
    }
    // The class field name and the rows are read from the old result, so it is deleted only after
    // the last of them. Label arrays fetched from it earlier, such as have, must not be used from
    // here on.
    delete TestResult;
    TestResult = merged;
}

} // namespace

// Writes the node's own entries, then those of its children. The four positions are references
// shared by the whole recursion, so each entry continues where the last one stopped; loadDistr has
// to read in exactly this order.
void TreeNode::saveDistr(int* ints, double* sums, double* maxima, double* minima, int& intPos,
                         int& sumPos, int& maxPos, int& minPos) const {
    if (!hasTables(*this)) {
        return;
    }
    eachEntry(*this, [&](const Distribution& d) {
        d.save(ints, sums, maxima, minima, intPos, sumPos, maxPos, minPos);
    });
    for (const auto& c : children) {
        if (c) {
            c->saveDistr(ints, sums, maxima, minima, intPos, sumPos, maxPos, minPos);
        }
    }
}

void TreeNode::loadDistr(const int* ints, const double* sums, const double* maxima,
                         const double* minima, int& intPos, int& sumPos, int& maxPos, int& minPos) {
    if (!hasTables(*this)) {
        return;
    }
    // The same walk as eachEntry, written out because that helper takes a const node. It must
    // break at the same place, or the cursors drift from what saveDistr wrote.
    for (auto& row : distr) {
        for (auto& e : row) {
            if (!e) {
                break;
            }
            e->load(ints, sums, maxima, minima, intPos, sumPos, maxPos, minPos);
        }
    }
    for (auto& c : children) {
        if (c) {
            c->loadDistr(ints, sums, maxima, minima, intPos, sumPos, maxPos, minPos);
        }
    }
}

// Adds to the totals passed in rather than resetting them. The doubles total counts slots per
// buffer: one continuous distribution takes one slot in each of sums, maxima and minima, plus one
// integer beyond its counts.
void TreeNode::distrSize(long& ints, long& doubles) const {
    if (!hasTables(*this)) {
        return;
    }
    eachEntry(*this, [&](const Distribution& d) {
        ints += static_cast<long>(d.counts.size());
        if (dynamic_cast<const ContDistribution*>(&d) != nullptr) {
            ints += 1;
            doubles += 1;
        }
    });
    for (const auto& c : children) {
        if (c) {
            c->distrSize(ints, doubles);
        }
    }
}

// Unlike saveDistr, this visits the nodes without tables too. Each node takes 2 + numClasses
// integers whatever the length of classCounts: with 3 classes, counts {4, 6} and 10 for both
// totals, it writes 10, 10, 4, 6, 0.
void TreeNode::savePopn(int* ints, int& pos) const {
    preorder(*this, [&](const TreeNode& n) {
        ints[pos++] = n.recordCount;
        ints[pos++] = n.appliedCount;
        for (int c = 0; c < n.numClasses; ++c) {
            ints[pos++] = c < static_cast<int>(n.classCounts.size())
                              ? n.classCounts[static_cast<std::size_t>(c)]
                              : 0;
        }
    });
}

void TreeNode::loadPopn(const int* ints, int& pos) {
    preorder(*this, [&](TreeNode& n) {
        n.recordCount = ints[pos++];
        n.appliedCount = ints[pos++];
        // The vector only grows here. A task that held fewer counts needs room for classes that
        // other tasks have counted.
        if (static_cast<int>(n.classCounts.size()) < n.numClasses) {
            n.classCounts.resize(static_cast<std::size_t>(n.numClasses), 0);
        }
        for (int c = 0; c < n.numClasses; ++c) {
            n.classCounts[static_cast<std::size_t>(c)] = ints[pos++];
        }
    });
}

// Must match what savePopn writes: a root with two children and 2 classes in each node gives 3 *
// (2 + 2) = 12.
long TreeNode::popnSize() const {
    long n = 0;
    preorder(*this, [&](const TreeNode& t) { n += 2 + t.numClasses; });
    return n;
}

// Has two layouts. With fieldsOnly set, each continuous or regression feature takes one slot in
// each of the four buffers; otherwise the prediction table goes into ints as k rows of k counts.
// The field bound and type test are repeated in loadInfo and unifyStats and must change together.
void TreeClassifier::saveInfo(int fieldsOnly, int* ints, double* sums, double* maxs, double* mins,
                              int& nInts, int& nSums, int& nMaxs, int& nMins) const {
    if (fieldsOnly != 0) {
        int n = NumFields + (LabelPresent == 0 ? 1 : 0);
        for (int i = 0; i < n && i < features->count(); ++i) {
            const Feature* f = (*features)[i];
            if (f != nullptr && (f->type == FtrContinuous || f->type == FtrRegression)) {
                ints[nInts++] = f->count;
                sums[nSums++] = f->sum;
                maxs[nMaxs++] = f->maxValue;
                mins[nMins++] = f->minValue;
            }
        }
        return;
    }
    const ZYRArray<char*>* labels = TestResult->getLabels();
    long k = labels->numberOfElements();
    for (long i = 0; i < k; ++i) {
        const ZYRArray<long>* row = TestResult->getPredictions(labels->get(i));
        for (long j = 0; j < k; ++j) {
            ints[nInts++] = row != nullptr ? static_cast<int>(row->get(j)) : 0;
        }
    }
}

void TreeClassifier::loadInfo(int fieldsOnly, const int* ints, const double* sums,
                              const double* maxs, const double* mins, int& nInts, int& nSums,
                              int& nMaxs, int& nMins) {
    if (fieldsOnly != 0) {
        int n = NumFields + (LabelPresent == 0 ? 1 : 0);
        for (int i = 0; i < n && i < features->count(); ++i) {
            Feature* f = (*features)[i];
            if (f != nullptr && (f->type == FtrContinuous || f->type == FtrRegression)) {
                f->count = ints[nInts++];
                f->sum = sums[nSums++];
                f->maxValue = maxs[nMaxs++];
                f->minValue = mins[nMins++];
            }
        }
        return;
    }
    const ZYRArray<char*>* labels = TestResult->getLabels();
    long k = labels->numberOfElements();
    for (long i = 0; i < k; ++i) {
        // A row ends with its last count, as the counting leaves it; a
        // class that no task predicted keeps its row.
        long used = 0;
        // Finds the length without trailing zeros: merged counts 5, 0, 2, 0 give used = 3 and the
        // row 5, 0, 2. The zero in the middle stays, since a count's position is its class.
        for (long j = 0; j < k; ++j) {
            if (ints[nInts + j] != 0) {
                used = j + 1;
            }
        }
        if (used > 0) {
            ZYRArray<long> row(0, used);
            for (long j = 0; j < used; ++j) {
                row.addAsLast(ints[nInts + j]);
            }
            TestResult->setPredictions(labels->get(i), &row);
        }
        // Moves on by the full k even when the row was shortened or not set, because saveInfo
        // wrote k counts for each label.
        nInts += static_cast<int>(k);
    }
}

// Runs in step on all tasks: size, save, reduce, load. The totals replace each task's own counts,
// so a second call without fresh counts would add them up again: two tasks with 3 and 4 both hold
// 7, then 14.
void TreeClassifier::unifyStats(int fieldsOnly, int withPopulation) {
    long nInts = 0;
    long nDoubles = 0;
    if (fieldsOnly != 0) {
        int n = NumFields + (LabelPresent == 0 ? 1 : 0);
        for (int i = 0; i < n && i < features->count(); ++i) {
            const Feature* f = (*features)[i];
            if (f != nullptr && (f->type == FtrContinuous || f->type == FtrRegression)) {
                ++nInts;
                ++nDoubles;
            }
        }
    } else {
        // Has to precede the sizing, since new class values change the number of labels and with
        // it k * k.
        if (mergesPredictions() && ApplyTree != 0) {
            unifyClasses(features, numAtts);
        }
        if (mergesPredictions()) {
            long k = TestResult->getLabels()->numberOfElements();
            nInts += k * k;
        }
        if (root) {
            root->distrSize(nInts, nDoubles);
            if (withPopulation != 0) {
                nInts += root->popnSize();
            }
        }
    }
    agreeSize(nInts * 4 + nDoubles);
    // One spare element keeps data() pointing at real storage when there is nothing to merge. The
    // reductions use nInts and nDoubles, so the spare is not sent.
    std::vector<int> ints(static_cast<std::size_t>(nInts) + 1, 0);
    std::vector<double> sums(static_cast<std::size_t>(nDoubles) + 1, 0.0);
    std::vector<double> maxs(sums.size(), 0.0);
    std::vector<double> mins(sums.size(), 0.0);
    int pi = 0, ps = 0, px = 0, pn = 0;
    if (fieldsOnly != 0) {
        saveInfo(1, ints.data(), sums.data(), maxs.data(), mins.data(), pi, ps, px, pn);
    } else {
        if (mergesPredictions()) {
            saveInfo(0, ints.data(), sums.data(), maxs.data(), mins.data(), pi, ps, px, pn);
        }
        // Predictions, distributions and population follow each other in ints through the one
        // cursor pi; the loading below repeats this order.
        if (root) {
            root->saveDistr(ints.data(), sums.data(), maxs.data(), mins.data(), pi, ps, px, pn);
            if (withPopulation != 0) {
                root->savePopn(ints.data(), pi);
            }
        }
    }
    std::vector<int> rInts(ints.size(), 0);
    std::vector<double> rSums(sums.size(), 0.0);
    std::vector<double> rMaxs(sums.size(), 0.0);
    std::vector<double> rMins(sums.size(), 0.0);
    if (ZYRDMPI::allreduce(ints.data(), rInts.data(), nInts, ZYRReduceOp::Sum) != 0 ||
        ZYRDMPI::allreduce(sums.data(), rSums.data(), nDoubles, ZYRReduceOp::Sum) != 0 ||
        ZYRDMPI::allreduce(maxs.data(), rMaxs.data(), nDoubles, ZYRReduceOp::Max) != 0 ||
        ZYRDMPI::allreduce(mins.data(), rMins.data(), nDoubles, ZYRReduceOp::Min) != 0) {
        treeMessage(-2, 8518, "statistics merge");
        ZYRLAbort(-2);
    }
    // The cursors stand at the end of the saved data and must return to the start before the
    // totals are read.
    pi = ps = px = pn = 0;
    if (fieldsOnly != 0) {
        loadInfo(1, rInts.data(), rSums.data(), rMaxs.data(), rMins.data(), pi, ps, px, pn);
        return;
    }
    if (mergesPredictions()) {
        loadInfo(0, rInts.data(), rSums.data(), rMaxs.data(), rMins.data(), pi, ps, px, pn);
    }
    if (root) {
        root->loadDistr(rInts.data(), rSums.data(), rMaxs.data(), rMins.data(), pi, ps, px, pn);
        if (withPopulation != 0) {
            root->loadPopn(rInts.data(), pi);
        }
    }
    // The errors of a regression test run cover every task's records too.
    if (Regression != 0 && ApplyTree != 0) {
        double mine[2] = {DIFF, DIFFSQ};
        double all[2] = {0.0, 0.0};
        if (ZYRDMPI::allreduce(mine, all, 2, ZYRReduceOp::Sum) != 0) {
            ZYRLAbort(-2);
        }
        DIFF = all[0];
        DIFFSQ = all[1];
    }
    // Runs that apply a tree count every task's records; training leaves
    // the total to the growth, which alone knows what it kept.
    if (ApplyTree != 0 && GlobalNumPoints >= 0) {
        NumPoints = GlobalNumPoints;
    }
}

} // namespace zyr::tree
