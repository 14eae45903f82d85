// The growth on MPI tasks: samples and value ranges, the parallel sort of
// the root's lists, the local rating of candidates with the counts of the
// lower ranks, the best-split reduction, the categorical counts summed on
// one owner a node, the completion of splits at a range edge, and the
// children's statistics over all tasks.
#include "mining/tree/growth/SLIPClassifier.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "mining/parallel/Buf.h"
#include "mining/parallel/ParAlg.h"
#include "mining/tree/apply/TreeApply.h"
#include "mining/tree/data/AttArray.h"
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/data/DataArray.h"
#include "mining/tree/data/Set.h"
#include "mining/tree/growth/PSorter.h"
#include "mining/tree/growth/Probe.h"
#include "mining/tree/growth/SLIPCore.h"
#include "mining/tree/growth/SplitPt.h"
#include "mining/tree/model/Test.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace zyr::tree {

// Test hook, read in _getBestSplits. While it is set, the next set record this task writes carries
// node index n, one past the last valid one, so the range check that reads the records back ends
// the run. The writer clears it, so one record is affected.
bool SLIPClassifier::corruptNextSetRecord = false;

namespace {

// Ends the whole job, not only this task. The other tasks may already wait in the next collective
// call, so returning an error from one task would leave them waiting. The place names the exchange
// whose result could not be used.
[[noreturn]] void damaged(const char* place) {
    treeMessage(-2, 8518, place);
    ParAlg::abort(-2);
}

// Used on attribute numbers that come out of the best-split reduction. A null feature gives false,
// so a caller needs no null test of its own before it looks at the type.
bool testable(const Feature* f) {
    return f != nullptr && (f->type == FtrContinuous || f->type == FtrCategorical);
}

} // namespace

// The three steps build on each other: the sampling pass fills the samples and counts the records
// read, the split tables are made from the samples, and the id ranges need the count. They run
// only when a tree is grown and neither pruned nor applied; otherwise the tables stay empty.
// globalMinima holds zeros until prepareData fills it.
SLIPClassifier::SLIPClassifier() {
    levelTimer = ParAlg::getTimer("GrowLevel", 0);
    labelTimer = ParAlg::getTimer("UpdateLabels", 0);
    globalMinima.assign(static_cast<std::size_t>(std::max(numAtts, 0)), 0.0f);
    if (GenerateTree != 0 && PruneTree == 0 && ApplyTree == 0) {
        // The ids and the probes cover the records that the tasks read.
        int read = _collectSamples();
        _buildSplitTables();
        _calculateRidRanges(read);
    }
}

// FirstRecordId is a global that _calculateRidRanges moved to this task's range. It goes back to 0
// so that record numbering after this classifier does not start at the old offset.
SLIPClassifier::~SLIPClassifier() {
    FirstRecordId = 0;
}

// Gives null for a null node, for a node without a core and for a core of another kind, so callers
// test the result instead of the node.
SLIPCore* SLIPClassifier::slipCore(TreeNode* node) const {
    return node != nullptr ? dynamic_cast<SLIPCore*>(node->core.get()) : nullptr;
}

// A negative index marks a core without a number. Numbers are handed out in the order of the
// calls, and a second call for the same node leaves its number alone.
void SLIPClassifier::enroll(TreeNode* node) {
    if (SLIPCore* c = slipCore(node)) {
        if (c->registryIndex < 0) {
            c->registryIndex = registered++;
        }
    }
}

// The sample array is indexed by attribute number, so a categorical attribute keeps a null slot
// and the others do not move up. The field index set here is what _processAtt2 later uses to pick
// the list to scan.
int SLIPClassifier::_initSamples(int size) {
    sampleSize = size;
    samples.clear();
    samples.resize(static_cast<std::size_t>(numAtts));
    for (int a = 0; a < numAtts; ++a) {
        Feature* f = (*features)[a];
        f->fieldIndex = a;
        if (f->type == FtrContinuous) {
            samples[static_cast<std::size_t>(a)] = std::make_unique<Sample<float>>(size);
        }
    }
    return 1;
}

// Reads all of this task's data once, offers each continuous value to its attribute's sample, and
// returns the number of records read. prepareData later compares the lists with the counts derived
// from it.
int SLIPClassifier::_collectSamples() {
    if (DataCursor->rewind() < 0) {
        ZYRLAbort(-2);
    }
    if (sampleSize == 0) {
        const int size = std::max(ParAlg::_gsize, 1);
        std::int32_t s = 0;
        // With more than 100 records a task, the sample is a tenth of a task's average share,
        // rounded up: 10,000 records on 4 tasks give 10,000 * 0.1 / 4 = 250. With 300 records on 4
        // tasks the limit of 400 is not passed, and a task proposes all its records.
        if (static_cast<std::int64_t>(GlobalNumPoints) > 100LL * size) {
            double share = static_cast<double>(static_cast<float>(GlobalNumPoints)) * 0.1 /
                           static_cast<double>(static_cast<float>(size));
            s = static_cast<std::int32_t>(std::ceil(share));
        } else {
            s = NumPoints;
        }
        // A task can hold fewer records than the average share, so the proposal is capped by its
        // own count. The minimum over the tasks then gives every task a sample of the same size.
        s = std::min<std::int32_t>(s, NumPoints);
        std::int32_t least = s;
        if (ZYRDMPI::allreduce(&s, &least, 1, ZYRReduceOp::Min, ParAlg::_group) != 0) {
            damaged("sample size");
        }
        _initSamples(least);
    }
    long rowBytes = 8L * NumFields + static_cast<long>(sizeof(DataVector) + sizeof(DataVector*));
    DataArray chunk(nullptr, entriesThatFit(rowBytes, std::max(NumPoints, 1)));
    chunk.allocate(NumFields);
    int ended = 0;
    std::int64_t read = 0;
    // The end flag is tested after the chunk has been counted and sampled, so records that arrive
    // together with the end of the data are not lost.
    do {
        ended = chunk.fill(NumFields, 1.0f, features, 1);
        read += chunk.count();
        for (long k = 0; k < chunk.count(); ++k) {
            const double* row = chunk[k]->values;
            for (int a = 0; a < numAtts; ++a) {
                if (auto& s = samples[static_cast<std::size_t>(a)]) {
                    ++valuesConsidered;
                    s->consider(static_cast<float>(row[a]));
                }
            }
        }
        chunk.reset();
    } while (ended == 0);
    chunk.deallocate(NumFields);
    // The count is returned as an int and the record ids are 32-bit, so a larger total cannot be
    // represented and is reported before the narrowing cast.
    if (read > INT32_MAX) {
        ReportMemoryError();
    }
    return static_cast<int>(read);
}

// The null samples of categorical attributes are passed on as well, which keeps position and
// attribute number equal. The samples are freed once the tables exist. Returns 0 when no samples
// were taken.
int SLIPClassifier::_buildSplitTables() {
    if (samples.empty()) {
        return 0;
    }
    std::vector<Sample<float>*> held;
    for (auto& s : samples) {
        held.push_back(s.get());
    }
    int built = agreeSplitTables(held, splitTables);
    samples.clear();
    // prepareData and display index the tables by attribute, so a result of any other length is
    // replaced by one empty table for each attribute.
    if (splitTables.size() != static_cast<std::size_t>(numAtts)) {
        splitTables.assign(static_cast<std::size_t>(numAtts), PartitionTable());
    }
    return built;
}

void SLIPClassifier::_calculateRidRanges(int count) {
    // The loop deliberately runs one past the last attribute. Feature numAtts has its category
    // values synchronized whatever its type says, as long as it is a CategFtr; the attributes
    // before it only when they are categorical.
    for (int i = 0; i <= numAtts; ++i) {
        Feature* f = (*features)[i];
        auto* c = dynamic_cast<CategFtr*>(f);
        if (c != nullptr && (f->type == FtrCategorical || i == numAtts)) {
            c->values.synchronize(0, f->name.c_str());
        }
    }
    calculateRidRanges(count, ridRanges);
    FirstRecordId = ridRanges.first;
    probeRecords = ridRanges.total;
}

// Sorts the root's continuous lists over all tasks, agrees the minima and the root's statistics,
// and only then moves the lists into the root's core. The core must exist before the sort because
// each sorter is given it.
void SLIPClassifier::prepareData() {
    // The lists hold what the sampling pass counted, or their ids would
    // leave this task's range.
    const auto rank = static_cast<std::size_t>(std::max(ParAlg::_myrank, 0));
    if (!lists.empty() && lists[0] != nullptr && rank < ridRanges.counts.size() &&
        lists[0]->count() != ridRanges.counts[rank]) {
        treeMessage(-2, 8524, "record count");
        ParAlg::abort(-2);
    }
    auto owned = std::make_unique<SLIPCore>(root.get(), 0, numAtts);
    SLIPCore* rc = owned.get();
    root->core = std::move(owned);
    enroll(root.get());
    // Categorical attributes keep 0.0 on every task, so one reduction over the whole array serves
    // all attributes and no separate index is needed for the continuous ones.
    std::vector<double> minima(static_cast<std::size_t>(numAtts), 0.0);
    Timer* all = ParAlg::getTimer("Total sort time", 1);
    for (int a = 0; a < numAtts; ++a) {
        auto i = static_cast<std::size_t>(a);
        Feature* f = (*features)[a];
        if (f->type != FtrContinuous) {
            continue;
        }
        Timer* t = ParAlg::getTimer(f->name.c_str(), 1);
        PSorter sorter(lists[i], splitTables[i], ridRanges.total, rc);
        if (lists[i]->diskBased != 0) {
            std::FILE* file = nullptr;
            sorter.sort(file);
        } else {
            sorter.sort();
        }
        minima[i] = sorter.minimum;
        t->stop();
    }
    all->stop();
    // A categorical first attribute was skipped by the sorting loop, so no sorter has seen its
    // entries. They are added to the root's core here, in one pass over the list.
    if ((*features)[0]->type != FtrContinuous) {
        ArrayIter<SprintAtt> it(*lists[0]);
        while (SprintAtt* r = it.getNext()) {
            rc->addEntry(0, classOf(*r));
        }
    }
    // Taken after the sort, since the parallel sort can change how many entries of a list this
    // task holds. The counts may therefore differ between the attributes of one node.
    for (int a = 0; a < numAtts; ++a) {
        rc->entryCounts[static_cast<std::size_t>(a)] =
            static_cast<int>(lists[static_cast<std::size_t>(a)]->count());
    }
    if (DiskBased != 0) {
        AttArray::deleteList();
    }
    std::vector<double> least(minima.size(), 0.0);
    if (ZYRDMPI::allreduce(minima.data(), least.data(), static_cast<long>(minima.size()),
                           ZYRReduceOp::Min, ParAlg::_group) != 0) {
        damaged("minima");
    }
    for (std::size_t i = 0; i < least.size(); ++i) {
        globalMinima[i] = static_cast<float>(least[i]);
    }
    // Has to come before the record count is read and the costs are set up. From here on NumPoints
    // is a count over all tasks, which processAtt relies on when it compares it with a number of
    // categories.
    rc->synchronizeStats();
    // The records the growth keeps, over all tasks.
    NumPoints = root->recordCount;
    // The costs and the confidence class need the root's counts of all
    // tasks, as the serial build has them at this point.
    adjustCostMatrix();
    normalizeCostMatrix();
    resolveConfidenceClass();
    // The pointers are moved and the old slots cleared, so each list is reachable through the
    // root's core alone.
    for (int a = 0; a < numAtts; ++a) {
        rc->lists[static_cast<std::size_t>(a)] = lists[static_cast<std::size_t>(a)];
        lists[static_cast<std::size_t>(a)] = nullptr;
    }
    if (perNodeLists == 0) {
        _setupLists(root.get());
    }
}

// Counts the entries this task holds of attribute a, not those of the whole node. A node without a
// core and an attribute out of range count as 0.
long SLIPClassifier::entriesOf(TreeNode* node, int a) {
    SLIPCore* c = slipCore(node);
    if (c == nullptr || a < 0 || a >= static_cast<int>(c->entryCounts.size())) {
        return 0;
    }
    return c->entryCounts[static_cast<std::size_t>(a)];
}

std::unique_ptr<SPRINTCore> SLIPClassifier::newCore(TreeNode* child, int side) {
    return std::make_unique<SLIPCore>(child, side, numAtts);
}

// The unchecked cast relies on newCore and prepareData, which give this classifier's nodes
// SLIPCore objects only.
void SLIPClassifier::countEntry(TreeNode*, SPRINTCore* core, int a, const SprintAtt& r, bool) {
    static_cast<SLIPCore*>(core)->addEntry(a, classOf(r));
}

// Rates one attribute for the given nodes: reset the cores, scan this task's entries, sum
// categorical counts over the tasks, then finalize. The exchange must lie between scan and
// finalize, because until then the counts cover this task's entries alone.
void SLIPClassifier::processAtt(int a, Array<TreeNode*>* nodes) {
    Feature* feature = (*features)[a];
    // A categorical attribute with as many categories as there are records behaves like a key, and
    // this option leaves it out of the rating.
    if (skipCategKeyFields != 0 && feature->type == FtrCategorical &&
        static_cast<CategFtr*>(feature)->size() == NumPoints) {
        return;
    }
    for (long i = 0; i < nodes->count();) {
        SLIPCore* c = slipCore((*nodes)[i]);
        if (c == nullptr) {
            // Nodes without a core are taken out of the caller's array by moving the rest down one
            // place: A, B, C without a core on B becomes A, C. The order stays, and i is not
            // advanced because the next node now stands at i. The later steps use the cores
            // without testing them.
            for (long k = i; k + 1 < nodes->count(); ++k) {
                (*nodes)[k] = (*nodes)[k + 1];
            }
            nodes->remove(nodes->count() - 1);
            continue;
        }
        c->initializeEvaluation(feature);
        // Any earlier lastValue belongs to another scan. The attribute's minimum over all tasks is
        // a start that none of its values lies below.
        if (c->hasLastValue != 0) {
            c->lastValue = globalMinima[static_cast<std::size_t>(a)];
        }
        ++i;
    }
    if (nodes->count() == 0) {
        return;
    }
    _processAtt2(feature, nodes);
    if (feature->type == FtrCategorical) {
        _exchangeCategorical(nodes, static_cast<CategFtr*>(feature)->size());
    }
    for (long i = 0; i < nodes->count(); ++i) {
        (*nodes)[i]->core->finalizeEvaluation(feature);
    }
}

int SLIPClassifier::_processAtt2(Feature* feature, Array<TreeNode*>* nodes) {
    const int a = feature->fieldIndex;
    const bool continuous = feature->type == FtrContinuous;
    for (long i = 0; i < nodes->count(); ++i) {
        TreeNode* node = (*nodes)[i];
        SLIPCore* c = slipCore(node);
        if (c == nullptr) {
            continue;
        }
        bool first = true;
        scan(node, a, [&](const SprintAtt& r) {
            if (c->evaluate(feature, r.value, classOf(r)) == 1 && continuous) {
                // A best split before this task's first entry lies between
                // the lower ranks' largest value and this one: it is
                // completed after the split, when that value is known.
                if (first) {
                    // The threshold is provisionally the first value itself, not a midpoint, and
                    // the rating is kept. updateLabels later reads this threshold back as the
                    // value above the gap.
                    node->test = std::make_unique<Test>(feature, r.value, node->test->rating());
                    // Rank 0 stores 0 here, the same as no boundary, which fits because it has no
                    // lower ranks to wait for.
                    c->boundaryRank = ParAlg::_myrank;
                } else {
                    // A better split further inside the list replaces the boundary split, so the
                    // mark must go, or the final threshold would be moved for no reason.
                    c->boundaryRank = 0;
                }
            }
            first = false;
            return true;
        });
    }
    return 0;
}

// Packs each node's category counts into one flat array, sums it with a reduce-scatter in which
// each node has one owner, and writes the totals back on the owner. The other tasks drop their
// partial counts. All tasks must pass the same nodes in the same order, since position alone
// identifies a node.
void SLIPClassifier::_exchangeCategorical(Array<TreeNode*>* nodes, int categories) {
    const int size = std::max(ParAlg::_gsize, 1);
    const int me = ParAlg::_myrank;
    const long n = nodes->count();
    const int k = numClasses;
    if (n == 0 || categories <= 0) {
        return;
    }
    // Ranks below r own q + 1 consecutive nodes, the others q.
    const long q = n / size;
    const long r = n - q * size;
    // With 10 nodes on 4 tasks, q = 2, r = 2 and split = 6: nodes 0-2 go to task 0, 3-5 to task 1,
    // 6-7 to task 2 and 8-9 to task 3. With fewer nodes than tasks q is 0, every node lies below
    // split, and the last tasks own none.
    auto ownerOf = [&](long i) {
        long split = r * (q + 1);
        return static_cast<int>(i < split ? i / (q + 1) : r + (i - split) / std::max<long>(q, 1));
    };
    const std::size_t cells = static_cast<std::size_t>(categories) * static_cast<std::size_t>(k);
    // The count of node i, category v and class j lies at i * cells + v * k + j. With 3 categories
    // and 2 classes, cells is 6, and node 1, category 2, class 1 is at 6 + 4 + 1 = 11. Cells for
    // which a core has no row stay 0.
    std::vector<std::int32_t> counts(static_cast<std::size_t>(n) * cells, 0);
    std::vector<double> sums;
    if (Regression != 0) {
        sums.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(categories) * 2, 0.0);
    }
    for (long i = 0; i < n; ++i) {
        auto* c = slipCore((*nodes)[i]);
        std::size_t at = static_cast<std::size_t>(i) * cells;
        for (int v = 0; v < categories && v < static_cast<int>(c->categCounts.size()); ++v) {
            const auto& row = c->categCounts[static_cast<std::size_t>(v)];
            for (int j = 0; j < k && j < static_cast<int>(row.size()); ++j) {
                counts[at + static_cast<std::size_t>(v) * k + static_cast<std::size_t>(j)] =
                    row[static_cast<std::size_t>(j)];
            }
            if (Regression != 0) {
                std::size_t s = (static_cast<std::size_t>(i) * categories + v) * 2;
                sums[s] = c->categSums[static_cast<std::size_t>(v)];
                sums[s + 1] = c->categSumSqs[static_cast<std::size_t>(v)];
            }
        }
    }
    // Summed on the owners only, each receiving its own nodes' counts in
    // node order.
    std::vector<int> counted(static_cast<std::size_t>(size), 0);
    std::vector<int> summed(static_cast<std::size_t>(size), 0);
    // Block lengths are passed as int. The wider of the two layouts is checked here, before the
    // products below are formed: in a regression with one class, the two sums a category need more
    // room than its single count.
    const std::size_t widest =
        std::max(cells, Regression != 0 ? 2 * static_cast<std::size_t>(categories) : cells);
    long firstOwned = -1;
    long owned = 0;
    for (long i = 0; i < n; ++i) {
        int o = ownerOf(i);
        if (widest * static_cast<std::size_t>(counted[static_cast<std::size_t>(o)] + 1) >
            static_cast<std::size_t>(INT32_MAX)) {
            damaged("categorical counts");
        }
        ++counted[static_cast<std::size_t>(o)];
        if (o == me) {
            if (firstOwned < 0) {
                firstOwned = i;
            }
            ++owned;
        }
    }
    for (int t = 0; t < size; ++t) {
        summed[static_cast<std::size_t>(t)] =
            counted[static_cast<std::size_t>(t)] * static_cast<int>(cells);
    }
    // The extra element keeps the receive buffer non-empty on a task that owns no node. That task
    // must still take part in the reduction.
    std::vector<std::int32_t> mine(static_cast<std::size_t>(owned) * cells + 1, 0);
    std::vector<double> mineSums;
    if (ZYRDMPI::reduceScatter(counts.data(), mine.data(), summed.data(), ZYRReduceOp::Sum,
                               ParAlg::_group) != 0) {
        damaged("categorical counts");
    }
    // The same lengths array is refilled for the second reduction, because a node now takes two
    // values a category instead of one a class.
    if (Regression != 0) {
        for (int t = 0; t < size; ++t) {
            summed[static_cast<std::size_t>(t)] =
                counted[static_cast<std::size_t>(t)] * 2 * categories;
        }
        mineSums.assign(static_cast<std::size_t>(owned) * categories * 2 + 1, 0.0);
        if (ZYRDMPI::reduceScatter(sums.data(), mineSums.data(), summed.data(), ZYRReduceOp::Sum,
                                   ParAlg::_group) != 0) {
            damaged("categorical counts");
        }
    }
    for (long i = 0; i < n; ++i) {
        TreeNode* node = (*nodes)[i];
        auto* c = slipCore(node);
        if (ownerOf(i) != me) {
            c->releaseCategories();
            continue;
        }
        // An owner's nodes are consecutive, so the distance from its first one is the position in
        // the received block.
        const std::size_t local = static_cast<std::size_t>(i - firstOwned);
        std::size_t at = local * cells;
        for (int v = 0; v < categories && v < static_cast<int>(c->categCounts.size()); ++v) {
            auto& row = c->categCounts[static_cast<std::size_t>(v)];
            for (int j = 0; j < k && j < static_cast<int>(row.size()); ++j) {
                row[static_cast<std::size_t>(j)] =
                    mine[at + static_cast<std::size_t>(v) * k + static_cast<std::size_t>(j)];
            }
            if (Regression != 0) {
                std::size_t s = (local * categories + v) * 2;
                c->categSums[static_cast<std::size_t>(v)] = mineSums[s];
                c->categSumSqs[static_cast<std::size_t>(v)] = mineSums[s + 1];
            }
        }
        // The sides start with the whole node on side 1 and nothing on side 0, taken from the
        // node's own statistics and not from this task's entries.
        std::fill(c->sideCounts[0].begin(), c->sideCounts[0].end(), 0);
        c->sideCounts[1] = node->classCounts;
        c->sideCounts[1].resize(static_cast<std::size_t>(k), 0);
        if (Regression != 0) {
            c->sideSums[0] = 0.0;
            c->sideSumSqs[0] = 0.0;
            c->sideSums[1] = node->sum;
            c->sideSumSqs[1] = node->sumSq;
        }
    }
}

// The reduction of the best splits runs after the timer has stopped, so waiting for other tasks
// there does not count as level time. A null node list returns 2 without any collective call.
int SLIPClassifier::growLevel(Array<TreeNode*>* nodes) {
    if (nodes == nullptr) {
        return 2;
    }
    levelTimer->run();
    int rc = SPRINTClassifier::growLevel(nodes);
    levelTimer->stop();
    _getBestSplits(*nodes);
    return rc;
}

// Turns each task's local best splits into one agreed split a node. Continuous splits are complete
// in the reduced SplitPt; a categorical split also needs its category set, which the winning task
// sends in a second exchange.
void SLIPClassifier::_getBestSplits(Array<TreeNode*>& nodes) {
    const long n = nodes.count();
    if (n == 0) {
        return;
    }
    const int me = ParAlg::_myrank;
    std::vector<SplitPt> best(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        TreeNode* node = nodes[i];
        SplitPt& p = best[static_cast<std::size_t>(i)];
        p.getSplit(node);
        p.rank = static_cast<float>(me);
        if (SLIPCore* c = slipCore(node)) {
            // The boundary mark travels inside the rank: task 3 sends 2.5 instead of 3. The type
            // test matters because a categorical attribute rated later may have beaten the
            // continuous split that left the mark.
            if (c->boundaryRank > 0 && p.attribute >= 0 &&
                (*features)[p.attribute]->type == FtrContinuous) {
                p.rank -= 0.5f;
            }
            c->boundaryRank = 0;
        }
    }
    if (reduceBestSplits(best.data(), static_cast<int>(n)) != 0) {
        damaged("best splits");
    }
    std::unique_ptr<Buf> sets;
    // A failed append is repeated after enlarging the buffer, until the bytes fit or the buffer
    // cannot grow.
    auto put = [&](const void* p, int bytes) {
        while (sets->append(p, bytes) == 0) {
            if (sets->enlarge(-1) < 0) {
                damaged("set buffer");
            }
        }
    };
    for (long i = 0; i < n; ++i) {
        TreeNode* node = nodes[i];
        SplitPt& s = best[static_cast<std::size_t>(i)];
        // The number indexes the feature array below, so it is checked first. The value -1 is
        // valid and means that no task found a split.
        if (s.attribute >= numAtts || (s.attribute >= 0 && !testable((*features)[s.attribute])) ||
            s.attribute < -1) {
            damaged("best split");
        }
        if (s.attribute < 0) {
            cleanupNodes(node);
            node->deleteSolution();
            continue;
        }
        SLIPCore* c = slipCore(node);
        const bool continuous = (*features)[s.attribute]->type == FtrContinuous;
        // Rounding up undoes the half: 2.5 gives rank 3, and the difference shows that it is a
        // boundary split. Every task sets the mark, not only the winner, since the lower ranks
        // must supply the value below the gap.
        int rank = static_cast<int>(std::ceil(s.rank));
        if (static_cast<float>(rank) != s.rank) {
            if (c != nullptr) {
                c->boundaryRank = continuous ? rank : 0;
            }
            if (continuous) {
                ++boundaryCount;
            }
        }
        if (continuous) {
            // The winner already holds this test from its own scan; the other tasks build it from
            // the reduced split.
            if (rank != me) {
                s.putSplit(node, *features, nullptr);
            }
            continue;
        }
        // Created on every task as soon as a categorical split was agreed, even on tasks that
        // write no record. The decision rests on reduced data, so either all tasks reach collect
        // or none does.
        if (!sets) {
            sets = std::make_unique<Buf>(std::max(ParAlg::_msgLen, 64), 0);
        }
        // A record is the node's index, the number of codes and the codes, 4 bytes each: a set of
        // 3 codes takes 8 + 12 = 20 bytes. A missing set is sent as a count of 0.
        if (rank == me) {
            Set* set = node->test ? node->test->set() : nullptr;
            std::int32_t head[2] = {static_cast<std::int32_t>(i),
                                    set != nullptr ? static_cast<std::int32_t>(set->count()) : 0};
            if (corruptNextSetRecord) {
                corruptNextSetRecord = false;
                head[0] = static_cast<std::int32_t>(n);
            }
            put(head, 8);
            for (long j = 0; set != nullptr && j < set->count(); ++j) {
                std::int32_t code = (*set)[j];
                put(&code, 4);
            }
        }
    }
    if (!sets) {
        return;
    }
    if (sets->collect() == 0) {
        damaged("set buffer");
    }
    int pos = sets->start;
    while (pos < sets->size) {
        std::int32_t head[2];
        if (sets->size - pos < 8) {
            damaged("set buffer");
        }
        std::memcpy(head, sets->data + pos, 8);
        pos += 8;
        long i = head[0];
        if (i < 0 || i >= n) {
            damaged("set buffer");
        }
        SplitPt& s = best[static_cast<std::size_t>(i)];
        auto* f = s.attribute >= 0 ? dynamic_cast<CategFtr*>((*features)[s.attribute]) : nullptr;
        // The count is checked against the feature's categories and the bytes left before it sizes
        // the vector and the copy.
        if (f == nullptr || head[1] < 0 || head[1] > f->size() ||
            static_cast<long>(sets->size - pos) < 4L * head[1]) {
            damaged("set buffer");
        }
        std::vector<int> codes(static_cast<std::size_t>(head[1]));
        if (head[1] > 0) {
            std::memcpy(codes.data(), sets->data + pos, 4 * static_cast<std::size_t>(head[1]));
        }
        pos += 4 * head[1];
        for (int code : codes) {
            if (code < 0 || code >= f->size()) {
                damaged("set buffer");
            }
        }
        Set set(head[1], codes.data());
        // The winner goes through this as well, so all tasks set the test from the same codes.
        s.putSplit(nodes[i], *features, &set);
    }
}

// Splits the list of the node's test attribute and notes what the tasks need to complete a
// boundary split. The children are numbered first, in child order.
int SLIPClassifier::_splitTestAttrib(TreeNode* node, Probe*& probe) {
    for (auto& child : node->children) {
        enroll(child.get());
    }
    // A bit map kept from a larger node of the level would be combined
    // whole for this one: the node gets the probe that suits it instead
    // (the same choice on every task, from the node's agreed counts).
    if (probe != nullptr && std::strcmp(probe->type(), "BitProbe") == 0) {
        if (SPRINTCore* core = coreOf(node)) {
            int left = core->leftCount;
            // The ids of the smaller side are the ones to note: with 100 records and 70 on the
            // left, the probe must suit 30.
            int noted = left < node->recordCount / 2 ? left : node->recordCount - left;
            if (!bitProbeSuits(noted)) {
                delete probe;
                probe = nullptr;
            }
        }
    }
    int rc = SPRINTClassifier::_splitTestAttrib(node, probe);
    if (rc != 0) {
        return rc;
    }
    SLIPCore* c = slipCore(node);
    int a = node->testAtt();
    if (c == nullptr || a < 0) {
        return 0;
    }
    float least = globalMinima[static_cast<std::size_t>(a)];
    // A task that read no entry has no last value and offers the attribute's global minimum, which
    // cannot exceed a real value in the later maximum.
    c->lastValue = splitEntriesRead > 0 ? lastSplitValue : least;
    if (c->boundaryRank > 0) {
        boundaryNodes.push_back(node);
        // Only ranks below the boundary hold the values under the gap, so the others offer the
        // minimum. With boundary rank 2 and offers of 3.0, 4.5 and a minimum of 1.0, the maximum
        // is 4.5. Every task adds an entry, in node order, so equal positions mean the same node.
        boundaryValues.push_back(ParAlg::_myrank >= c->boundaryRank ? least : c->lastValue);
    }
    return 0;
}

// Splits the level's nodes, checks that the probes worked on all tasks, completes the boundary
// thresholds and then sums the children's statistics. All tasks must call it with the same nodes.
int SLIPClassifier::updateLabels(int level, Array<TreeNode*>* nodes) {
    if (nodes->count() == 0) {
        return 0;
    }
    boundaryNodes.clear();
    boundaryValues.clear();
    boundaryCount = 0;
    // The children get their cores here, and the nodes lose theirs; the
    // children's statistics are gathered afterwards.
    std::vector<TreeNode*> split;
    // The pointers are copied before splitting, so the last step does not depend on what the split
    // leaves in the caller's array.
    for (long i = 0; i < nodes->count(); ++i) {
        split.push_back((*nodes)[i]);
    }
    int rc = 0;
    // The grouped exchange of splitNodes serves only growth by level without the unified pass. The
    // other modes go through the base class, which brings each node's probe into use itself.
    if (depthFirst == 0 && unifiedPass == 0) {
        splitNodes(nodes);
        if (perNodeLists == 0) {
            nextGeneration(level);
        }
    } else {
        rc = SPRINTClassifier::updateLabels(level, nodes);
    }
    agreeProbeLookups();
    if (!boundaryNodes.empty()) {
        std::vector<double> mine(boundaryValues.begin(), boundaryValues.end());
        std::vector<double> most(mine.size(), 0.0);
        if (ZYRDMPI::allreduce(mine.data(), most.data(), static_cast<long>(mine.size()),
                               ZYRReduceOp::Max, ParAlg::_group) != 0) {
            damaged("boundary values");
        }
        for (std::size_t j = 0; j < boundaryNodes.size(); ++j) {
            TreeNode* node = boundaryNodes[j];
            Test* t = node->test.get();
            if (t == nullptr || t->feature() == nullptr || t->feature()->type != FtrContinuous) {
                std::cerr << "Unable to fix interprocess split!" << '\n';
                continue;
            }
            float below = static_cast<float>(most[j]);
            float first = t->threshold();
            // With 5.0 as the first value of the boundary task and 4.5 as the largest below, the
            // threshold becomes 4.75. Every task computes it from the same two numbers and gets
            // the same test.
            float mid = (first + below) * 0.5f;
            // As a split within one list: a midpoint that rounds down onto
            // the value below would send that value's records right.
            if (mid == below) {
                mid = first;
            }
            node->test = std::make_unique<Test>(t->feature(), mid, t->rating());
        }
    }
    boundaryNodes.clear();
    boundaryValues.clear();
    boundaryCount = 0;
    Array<TreeNode*> list(nullptr, static_cast<long>(split.size()) + 1);
    for (TreeNode* n : split) {
        list.insert(n);
    }
    _synchronizeStatistics(level, &list);
    return rc;
}

void SLIPClassifier::splitNodes(Array<TreeNode*>* nodes) {
    // The test attributes of a run of split nodes are split first, in the
    // order of the nodes; the run's hash probes then gather the notes of all
    // tasks in one exchange, and the bit map that may end the run is
    // combined; then their other attributes are split: a task waits for the
    // others once a run, not once a node. A node with a bit map ends its
    // run, so that one map at a time is held.
    std::vector<std::pair<TreeNode*, std::unique_ptr<Probe>>> run;
    // Finishes the collected run and empties it. A run holds at most one probe that is not a hash
    // probe, and it is the last, so one pointer is enough for it.
    auto finish = [&]() {
        std::vector<HashProbe*> hashes;
        Probe* map = nullptr;
        for (auto& [node, probe] : run) {
            if (auto* h = dynamic_cast<HashProbe*>(probe.get())) {
                hashes.push_back(h);
            } else {
                map = probe.get();
            }
        }
        bool synchronized = HashProbe::synchronizeAll(hashes) != 0;
        // The bit map is combined even when the hash probes failed, so that the tasks' collective
        // calls still match.
        if (map != nullptr && map->synchronize() == 0) {
            synchronized = false;
        }
        for (auto& [node, probe] : run) {
            if (synchronized) {
                _splitRemainAttribs(node, probe.get());
            } else {
                // Probes without the other tasks' notes would send records
                // to the wrong side: the level ends with every task's
                // failure once it is done.
                probeLookupFailed = true;
                leaveUnsplit(node);
            }
            // Each node's probe and core are freed as soon as its lists are split, which lowers
            // the memory held while the rest of the run is worked off.
            probe.reset();
            releaseCore(node);
        }
        run.clear();
    };
    for (long i = 0; i < nodes->count(); ++i) {
        TreeNode* node = (*nodes)[i];
        if (node->children.empty() || _initializeChildren(node) == 0) {
            releaseCore(node);
            continue;
        }
        // Each node starts without a probe, since the run keeps several alive at once. The flag
        // holds back the synchronizing inside the call and is lowered right after it, so other
        // callers are not affected.
        Probe* probe = nullptr;
        deferProbeSync = true;
        int rc = _splitTestAttrib(node, probe);
        deferProbeSync = false;
        // Ownership is taken before the result is looked at, so the probe is also freed when the
        // split failed.
        std::unique_ptr<Probe> owned(probe);
        if (rc != 0 || !owned) {
            leaveUnsplit(node);
            releaseCore(node);
            continue;
        }
        bool map = std::strcmp(owned->type(), "BitProbe") == 0;
        run.emplace_back(node, std::move(owned));
        if (map) {
            finish();
        }
    }
    // Takes the nodes left after the last bit map. The run may be empty here, but the call is made
    // on every task alike.
    finish();
}

// Called once a level on every task, whether its own lookups worked or not, because the status is
// agreed collectively. One failed task thus stops all of them before the thresholds and statistics
// are exchanged.
void SLIPClassifier::agreeProbeLookups() {
    if (ZYRDMPI::agreeStatus(probeLookupFailed ? -2 : 0) < 0) {
        treeMessage(-2, 8524, "probe");
        // Every task has its message out before the first abort ends the job.
        ZYRDMPI::agreeStatus(-2);
        ParAlg::abort(-2);
    }
}

// Collects the children's cores in node and child order, which has to be the same on all tasks for
// the batches to match. Children without a core are left out.
void SLIPClassifier::_synchronizeStatistics(int, Array<TreeNode*>* nodes) {
    std::vector<SLIPCore*> cores;
    for (long i = 0; i < nodes->count(); ++i) {
        for (auto& child : (*nodes)[i]->children) {
            if (SLIPCore* c = slipCore(child.get())) {
                cores.push_back(c);
            }
        }
    }
    // The children's statistics travel together, a batch of children a
    // ring, in their order: a task waits once a batch for the others, not
    // once a child.
    constexpr std::size_t kBatch = 4096;
    // The last batch takes what remains: 10,000 cores go as 4096, 4096 and 1808.
    for (std::size_t at = 0; at < cores.size(); at += kBatch) {
        std::size_t n = std::min(kBatch, cores.size() - at);
        SLIPCore::synchronizeAll(std::vector<SLIPCore*>(cores.begin() + static_cast<long>(at),
                                                        cores.begin() + static_cast<long>(at + n)));
    }
}

void SLIPClassifier::display(std::ostream& out) const {
    out << "\n/*----------------- SLIP Stats: ---------------\n\n";
    out << "\t     Total tuples: " << ridRanges.total << "\n";
    // Stays 0 when this task's rank has no entry in the counts, for example before the ranges are
    // calculated.
    int local = 0;
    int r = ParAlg::_myrank;
    if (r >= 0 && r < static_cast<int>(ridRanges.counts.size())) {
        local = ridRanges.counts[static_cast<std::size_t>(r)];
    }
    out << "\t     Local tuples: " << local << "\n";
    out << "\t       RID ranges: " << ridRanges.firsts << "\n";
    out << "\n  ------------ Continuous Attributes: ---------\n\n";
    for (int a = 0; a < numAtts && a < static_cast<int>(splitTables.size()); ++a) {
        Feature* f = (*features)[a];
        if (f->type == FtrContinuous) {
            out << "\t" << f->name << ": " << splitTables[static_cast<std::size_t>(a)] << "\n";
        }
    }
    out << "\n  ---------------------------------------------*/\n\n";
}

// Each task writes its own part of the list to a file ending in its rank, so tasks that share a
// directory do not overwrite each other.
void SLIPClassifier::dump(AttArray& list, const char* name) const {
    std::string file = std::string(name) + "." + std::to_string(ParAlg::_myrank);
    std::ofstream out(file);
    ArrayIter<SprintAtt> it(list);
    while (SprintAtt* r = it.getNext()) {
        out << r->value << "   " << r->rid << "   " << r->cls << "\n";
    }
}

void SLIPClassifier::printNodes(Array<TreeNode*>* nodes) const {
    for (long i = 0; i < nodes->count(); ++i) {
        TreeNode* n = (*nodes)[i];
        *output_stream << "node depth " << n->depth << " records " << n->recordCount << "\n";
    }
}

} // namespace zyr::tree
