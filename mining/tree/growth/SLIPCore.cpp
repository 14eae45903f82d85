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

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zyr::tree {

namespace {

// Tags are matched only because every task draws them in the same order: a task that skipped or
// added an exchange would wait on a tag its partners never send. Two rings under way at once get
// different tags, so their messages cannot mix.
int freshTag() {
    if (ParAlg::_msgtype >= ParAlg::_highmsgtype) {
        ParAlg::_err() << "ERROR: Ran out of message ids.  Cannot continue.";
        ParAlg::abort(-2);
    }
    return ParAlg::_msgtype++;
}

// A partner may already be waiting in the same ring, so a failure here ends the run instead of
// returning a status to the caller.
[[noreturn]] void ringFailed() {
    treeMessage(-2, 8518, "node statistics");
    ParAlg::abort(-2);
}

// Sets one ring under way: this task's bytes go to every other task once,
// and a receive waits for every other task's (step k: to rank r + k, from
// rank r - k, modulo the size).
void post(SLIPCore::Ring& ring, const void* data, std::size_t bytes) {
    const int size = ParAlg::_gsize;
    const int r = ParAlg::_myrank;
    // An empty request list is the sign finish() reads as nothing to wait for, as with a single
    // task or no bytes.
    ring.requests.clear();
    if (size < 2 || bytes == 0) {
        return;
    }
    ring.tag = freshTag();
    ring.bytes = static_cast<int>(bytes);
    // The sends read this copy until finish() has waited for them, so the ring must outlive them,
    // while the caller's buffer is free once post() returns.
    ring.mine.assign(static_cast<const unsigned char*>(data),
                     static_cast<const unsigned char*>(data) + bytes);
    // One slot for each other task, in step order: with 3 tasks, rank 0 finds rank 2's bytes in
    // slot 0 and rank 1's in slot 1.
    ring.got.resize(bytes * static_cast<std::size_t>(size - 1));
    // The first size - 1 requests are the receives, the rest the sends; finish() relies on this
    // split.
    ring.requests.resize(2 * static_cast<std::size_t>(size - 1));
    for (int k = 1; k < size; ++k) {
        auto i = static_cast<std::size_t>(k - 1);
        if (ZYRDMPI::irecv(ring.got.data() + i * bytes, ring.bytes, (r - k + size) % size, ring.tag,
                           ring.requests[i], ParAlg::_group) != 0) {
            ringFailed();
        }
    }
    for (int k = 1; k < size; ++k) {
        auto i = static_cast<std::size_t>(size - 1 + k - 1);
        if (ZYRDMPI::isend(ring.mine.data(), ring.bytes, (r + k) % size, ring.tag, ring.requests[i],
                           ParAlg::_group) != 0) {
            ringFailed();
        }
    }
}

// Waits for the ring; `add` takes each task's values with its rank, in the
// order of the ring's steps.
template <class T, class F> void finish(SLIPCore::Ring& ring, F&& add) {
    const int size = ParAlg::_gsize;
    const int r = ParAlg::_myrank;
    if (ring.requests.empty()) {
        return;
    }
    // Kept between calls: the many small exchanges of a level allocate
    // nothing.
    static std::vector<T> got;
    got.resize(static_cast<std::size_t>(ring.bytes) / sizeof(T));
    for (int k = 1; k < size; ++k) {
        auto i = static_cast<std::size_t>(k - 1);
        ZYRTaskStatus st;
        // Every task sends the same number of bytes; another length means the tasks disagree on
        // the cores or their shapes, and adding such values would corrupt the counts.
        if (ZYRDMPI::wait(ring.requests[i], &st) != 0 || st.bytes != ring.bytes) {
            ringFailed();
        }
        std::memcpy(got.data(), ring.got.data() + i * static_cast<std::size_t>(ring.bytes),
                    static_cast<std::size_t>(ring.bytes));
        add(got, (r - k + size) % size);
    }
    for (std::size_t i = static_cast<std::size_t>(size - 1); i < ring.requests.size(); ++i) {
        if (ZYRDMPI::wait(ring.requests[i], nullptr) != 0) {
            ringFailed();
        }
    }
    ring.requests.clear();
}

} // namespace

// A task's own records are counted in above, while below stays zero until the exchange brings the
// counts of lower ranks.
SLIPCore::SLIPCore(TreeNode* n, int s, int numAtts)
    : SPRINTCore(n, s, numAtts), entryCounts(static_cast<std::size_t>(numAtts), 0),
      below(std::make_unique<DistMatrix>(n->numClasses, numAtts)),
      above(std::make_unique<DistMatrix>(n->numClasses, numAtts)), numAtts_(numAtts),
      aboveCounts_(above->data()), classes_(above->classes()), regression_(Regression != 0) {
    MemUsed += static_cast<std::int64_t>(sizeof(SLIPCore) - sizeof(SPRINTCore));
    if (Regression != 0) {
        for (auto* v : {&belowSums, &belowSumSqs, &aboveSums, &aboveSumSqs}) {
            v->assign(static_cast<std::size_t>(numAtts), 0.0);
        }
        // Four doubles an attribute, 8 bytes each: two sums and two sums of squares.
        MemUsed += static_cast<std::int64_t>(numAtts) * 32;
    }
}

SLIPCore::~SLIPCore() {
    MemUsed -= static_cast<std::int64_t>(sizeof(SLIPCore) - sizeof(SPRINTCore));
    // The sums themselves tell whether their memory is still charged: deleteCounts() empties them
    // when it gives the bytes back.
    if (!belowSums.empty()) {
        MemUsed -= static_cast<std::int64_t>(numAtts_) * 32;
    }
}

// In regression the first class slot of an attribute's row serves as its record count. Not to be
// called after deleteCounts(), which drops the row and the sums.
void SLIPCore::addTarget(int a, double target) {
    aboveCounts_[static_cast<std::size_t>(a) * static_cast<std::size_t>(classes_)] += 1;
    double t = framedTarget(target);
    aboveSums[static_cast<std::size_t>(a)] += t;
    aboveSumSqs[static_cast<std::size_t>(a)] += t * t;
}

void SLIPCore::synchronizeStats() {
    synchronizeAll({this});
}

// Collective: every task passes the same nodes in the same order. Packing all cores into one
// buffer costs one ring for the counts, and one more for the sums in regression, however many
// nodes there are.
void SLIPCore::synchronizeAll(const std::vector<SLIPCore*>& cores) {
    // Every core's place in the rings: the shapes are the same on every
    // task, so are the places.
    std::vector<std::size_t> counts(cores.size() + 1, 0);
    // Both are running offsets with the total last: two cores of 2 classes and 3 attributes give
    // 0, 6, 12 in either list.
    std::vector<std::size_t> sums(cores.size() + 1, 0);
    for (std::size_t i = 0; i < cores.size(); ++i) {
        const DistMatrix& m = *cores[i]->above;
        counts[i + 1] = counts[i] + static_cast<std::size_t>(m.classes()) *
                                        static_cast<std::size_t>(m.attributes());
        sums[i + 1] = sums[i] + (Regression != 0 ? 2 * cores[i]->aboveSums.size() : 0);
    }
    // post() keeps the message length as an int, so a larger total must stop here before the cast.
    if (counts.back() * sizeof(int) > static_cast<std::size_t>(INT32_MAX) ||
        sums.back() * sizeof(double) > static_cast<std::size_t>(INT32_MAX)) {
        ringFailed();
    }
    // Packed before anything received is added to above; otherwise a task would pass on other
    // tasks' counts as its own.
    std::vector<int> mine(counts.back());
    std::vector<double> mineSums(sums.back());
    for (std::size_t i = 0; i < cores.size(); ++i) {
        SLIPCore& c = *cores[i];
        c.above->dump(mine.data() + counts[i]);
        if (Regression != 0) {
            std::copy(c.aboveSums.begin(), c.aboveSums.end(), mineSums.begin() + sums[i]);
            std::copy(c.aboveSumSqs.begin(), c.aboveSumSqs.end(),
                      mineSums.begin() + sums[i] + c.aboveSums.size());
        }
    }
    Ring countRing;
    Ring sumRing;
    post(countRing, mine.data(), mine.size() * sizeof(int));
    if (Regression != 0) {
        post(sumRing, mineSums.data(), mineSums.size() * sizeof(double));
    }
    finish<int>(countRing, [&](const std::vector<int>& got, int from) {
        for (std::size_t i = 0; i < cores.size(); ++i) {
            cores[i]->addCounts(got.data() + counts[i], from);
        }
    });
    // Runs after the whole ring, when below and above are complete. With one task nothing arrives,
    // and the node still gets its totals from above.
    for (SLIPCore* c : cores) {
        c->countNode();
    }
    if (Regression != 0) {
        finish<double>(sumRing, [&](const std::vector<double>& got, int from) {
            for (std::size_t i = 0; i < cores.size(); ++i) {
                cores[i]->addSums(got.data() + sums[i], from);
            }
        });
        for (SLIPCore* c : cores) {
            c->sumNode();
        }
    }
}

// On rank 1 of 3, rank 0's counts go to below and rank 2's join this task's own in above.
void SLIPCore::addCounts(const int* got, int from) {
    (from > ParAlg::_myrank ? above : below)->add(got);
}

// Reads the first row only, attribute 0, since each record has one entry in every attribute's
// list. recordCount is added to, not set, so it must start at zero and a node may be exchanged
// only once.
void SLIPCore::countNode() {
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
}

// The buffer holds all sums first, then all sums of squares, as synchronizeAll() packed them.
void SLIPCore::addSums(const double* got, int from) {
    const std::size_t n = aboveSums.size();
    auto& sums = from > ParAlg::_myrank ? aboveSums : belowSums;
    auto& sqs = from > ParAlg::_myrank ? aboveSumSqs : belowSumSqs;
    for (std::size_t i = 0; i < n; ++i) {
        sums[i] += got[i];
        sqs[i] += got[n + i];
    }
}

void SLIPCore::sumNode() {
    if (!aboveSums.empty()) {
        node->sum = aboveSums[0] + belowSums[0];
        node->sumSq = aboveSumSqs[0] + belowSumSqs[0];
    }
}

// Starts the scan of one attribute at this task's part of the list: side 0 holds the records of
// lower ranks, side 1 those still to be passed.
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
    // Lower ranks hold the lower values, so a record counted there means a value precedes this
    // task's first entry: counts of {0, 3} set the flag, {0, 0} leave it clear. Rank 0 has nothing
    // before it.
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
    // This pointer leads into the matrix just freed.
    aboveCounts_ = nullptr;
    classes_ = 0;
    if (!belowSums.empty()) {
        MemUsed -= static_cast<std::int64_t>(numAtts_) * 32;
        for (auto* v : {&belowSums, &belowSumSqs, &aboveSums, &aboveSumSqs}) {
            // clear() alone would keep the capacity, although the bytes have just been taken off
            // MemUsed.
            v->clear();
            v->shrink_to_fit();
        }
    }
}

} // namespace zyr::tree
