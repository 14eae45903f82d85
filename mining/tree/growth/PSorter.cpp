// The parallel sort of continuous attribute lists: the redistribution of
// the entries by value range through the runtime's record exchange, sorted
// runs of what a task keeps and receives, and the root's statistics.
#include "mining/tree/growth/PSorter.h"

#include "mining/parallel/Exchange.h"
#include "mining/parallel/ParAlg.h"
#include "mining/tree/growth/SLIPCore.h"
#include "mining/tree/model/TreeClassifier.h"
#include "mining/tree/program/TreeRun.h"

#include <algorithm>
#include <cstring>

namespace zyr::tree {

// Keeps a reference to table, so the table must outlive the sorter. The run size is the smaller of
// 1.5 even shares and what the memory budget allows: 180 records on 3 tasks give a share of 90
// entries. The lower bound of 1 keeps the request positive when there are no records.
PSorter::PSorter(AttArray* l, const SplitTable<float>& table, long totalRecords, SLIPCore* root)
    : Sorter(l, 0), table_(table), root_(root) {
    double share =
        static_cast<double>(totalRecords) * 1.5 / static_cast<double>(std::max(ParAlg::_gsize, 1));
    runCapacity = entriesThatFit(kSprintAttBytes, std::max<long>(static_cast<long>(share), 1));
    runBuffer = new AttArray(runCapacity, l->attribute, 0, 1);
    // A non-empty counts_ is what later switches the statistics on; it has at least one slot
    // because regression counts its records in slot 0.
    if (root_ != nullptr && root_->above) {
        counts_.assign(static_cast<std::size_t>(std::max(root_->above->classes(), 1)), 0);
    }
}

// Kept and received entries both pass through here, so held_, the counts and the sums cover
// exactly what this task owns after the exchange.
void PSorter::take(const SprintAtt& r) {
    runBuffer->insert(r);
    ++held_;
    if (!counts_.empty()) {
        if (Regression != 0) {
            counts_[0] += 1;
            double t = framedTarget(classOf(r));
            sum_ += t;
            sumSq_ += t * t;
        } else {
            int c = static_cast<int>(r.cls);
            // An entry whose class is outside the histogram is still held and sorted; it is just
            // left out of the class counts.
            if (c >= 0 && c < static_cast<int>(counts_.size())) {
                counts_[static_cast<std::size_t>(c)] += 1;
            }
        }
    }
    // A run buffer for a file list is written out as a run when full; for
    // a memory list it grows instead.
    if (list->diskBased != 0 && runBuffer->count() >= runCapacity) {
        // Sorting has to come before the write, since each run in the file must be in ascending
        // order to be merged.
        closeRun();
        runs.push_back(runBuffer->write());
        runBuffer->clear(-1);
        ++runCount;
    }
}

// Once a run is sorted its first entry is its smallest, so comparing the first entries of all runs
// gives the task's minimum without a further scan.
void PSorter::closeRun() {
    runBuffer->sort();
    if (runBuffer->count() > 0) {
        float first = (*runBuffer)[0].value;
        if (!haveMinimum_ || first < minimum) {
            minimum = first;
            haveMinimum_ = true;
        }
    }
}

long PSorter::createRuns() {
    const int me = ParAlg::_myrank;
    // Number of own entries routed between two looks at the incoming buffers; at least 1, or the
    // scan would never advance.
    const long piece = std::max<long>(ParAlg::_msgLen / kSprintAttBytes, 1);
    Exchange ex(0);
    ArrayIter<SprintAtt> it(*list);
    bool more = true;
    while (!ex.finished()) {
        // Arrived buffers are emptied before more entries are sent, and each one restarts the
        // loop, so receiving takes precedence over sending.
        if (Buf* b = ex.getReady()) {
            int bytes = b->size - b->start;
            if (bytes < 0 || bytes % kSprintAttBytes != 0) {
                treeMessage(-2, 8518, "list exchange");
                ParAlg::abort(-2);
            }
            for (int pos = b->start; pos < b->size; pos += kSprintAttBytes) {
                SprintAtt r;
                // The layout must match the packing in the send branch below: value at byte 0,
                // record id at 4, class at 8. Copying bytes avoids any demand on the buffer's
                // alignment.
                std::memcpy(&r.value, b->data + pos, 4);
                std::memcpy(&r.rid, b->data + pos + 4, 4);
                std::memcpy(&r.cls, b->data + pos + 8, sizeof r.cls);
                take(r);
            }
            ex.recyc.append(*b);
            continue;
        }
        // All own entries are routed; from here the loop just takes what other tasks send until
        // the exchange is finished.
        if (!more) {
            ex.npending();
            continue;
        }
        for (long k = 0; k < piece; ++k) {
            SprintAtt* e = it.getNext();
            if (e == nullptr) {
                more = false;
                ex.close();
                break;
            }
            int dest = table_.owner(e->value);
            // With points 10 and 20 on three tasks, 7 belongs to task 0, 10 to task 1 and 25 to
            // task 2. An entry whose range has no task is kept here rather than lost.
            if (dest == me || dest >= ParAlg::_gsize) {
                take(*e);
                continue;
            }
            char rec[kSprintAttBytes];
            std::memcpy(rec, &e->value, 4);
            std::memcpy(rec + 4, &e->rid, 4);
            std::memcpy(rec + 8, &e->cls, sizeof e->cls);
            if (ex.write(rec, kSprintAttBytes, dest) != kSprintAttBytes) {
                treeMessage(-2, 8518, "list exchange");
                ParAlg::abort(-2);
            }
        }
    }
    // The last, possibly partial or empty, buffer must be sorted and its minimum taken before
    // either branch below uses it.
    closeRun();
    // With a capacity of 7, 20 held entries give two full runs and a last one of 6, and the buffer
    // is released. If nothing was written out, the buffer itself stays as the single sorted run.
    if (!runs.empty()) {
        if (runBuffer->count() > 0) {
            runs.push_back(runBuffer->write());
            ++runCount;
        }
        delete runBuffer;
        runBuffer = nullptr;
    } else {
        runCount = 1;
    }
    if (!haveMinimum_) {
        minimum = 0.0f;
    }
    // Handed over only after the exchange, because received entries count too.
    if (root_ != nullptr && !counts_.empty()) {
        root_->above->loadHist(list->attribute, counts_.data());
        if (Regression != 0 &&
            static_cast<std::size_t>(list->attribute) < root_->aboveSums.size()) {
            root_->aboveSums[static_cast<std::size_t>(list->attribute)] = sum_;
            root_->aboveSumSqs[static_cast<std::size_t>(list->attribute)] = sumSq_;
        }
    }
    return static_cast<long>(held_);
}

void PSorter::sort() {
    // A memory list's run buffer grows instead of forming runs, so one
    // sorted run holds everything this task now owns.
    long n = createRuns();
    // The old entries can go now: createRuns has copied each one to the run buffer or sent it
    // away. The task may own more entries than it started with, hence the possible growth.
    list->clear(-1);
    if (list->capacity() < n) {
        list->grow(InitAtt, n);
    }
    ArrayIter<SprintAtt> in(*runBuffer);
    while (SprintAtt* r = in.getNext()) {
        list->insert(*r);
    }
    delete runBuffer;
    runBuffer = nullptr;
}

long PSorter::sort(std::FILE*& file) {
    long n = createRuns();
    // Entries have moved between tasks, so the list's former count no longer holds.
    list->setCount(n);
    mergeRuns(file, 0);
    AttArray::deleteList();
    return n;
}

} // namespace zyr::tree
