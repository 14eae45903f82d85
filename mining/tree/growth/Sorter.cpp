// The external merge sort of file attribute lists: run creation within the
// memory budget and the merge of the runs into the list's new file.
#include "mining/tree/growth/Sorter.h"

#include "mining/tree/model/TreeClassifier.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"

#include <algorithm>

namespace zyr::tree {

// Sorting takes two steps that hand over through runs and runBuffer. createRuns leaves either one
// sorted block in runBuffer with runs empty, or a set of sorted files in runs with runBuffer gone,
// and mergeRuns tells the two cases apart by whether runs is empty. Both steps size their buffers
// with entriesThatFit, which grants one entry even when MemUsed has passed BufSize. Either way
// runBuffer is used up at the end, so a Sorter can sort once.
long entriesThatFit(long bytesEach, long most) {
    std::int64_t left = BufSize - MemUsed;
    std::int64_t n = left > 0 ? left / bytesEach : 0;
    n = std::min<std::int64_t>(n, most);
    return static_cast<long>(std::max<std::int64_t>(n, 1));
}

// createRuns dereferences runBuffer, so sort needs a non-null list and a nonzero withBuffer here.
Sorter::Sorter(AttArray* l, int withBuffer) : list(l) {
    runs.reserve(1000);
    if (l != nullptr && withBuffer != 0) {
        runCapacity = entriesThatFit(kSprintAttBytes, std::max<long>(l->count(), 1));
        runBuffer = new AttArray(runCapacity, l->attribute, 0, 1);
    }
}

Sorter::~Sorter() {
    delete runBuffer;
    for (AttArray* r : runs) {
        delete r;
    }
}

void Sorter::sort(std::FILE*& file) {
    createRuns();
    mergeRuns(file, 0);
    AttArray::deleteList();
}

void Sorter::createRuns() {
    ArrayIter<SprintAtt> it(*list);
    for (;;) {
        int exhausted = list->fill(&it, runBuffer);
        runBuffer->sort();
        if (exhausted != 0 && runs.empty()) {
            runCount = 1;
            return;
        }
        runs.push_back(runBuffer->write());
        runBuffer->clear(-1);
        ++runCount;
        if (exhausted != 0) {
            delete runBuffer;
            runBuffer = nullptr;
            return;
        }
    }
}

void Sorter::mergeRuns(std::FILE*& file, int) {
    long total = list->count();
    // The old file can go now: its entries are already in the runs or in runBuffer.
    dropListFile(list->file, list->fileName);
    std::string name;
    std::FILE* out = openListFile(name, list->attribute, "4");
    list->adoptFile(out, name, total);
    file = out;
    bool failed = false;
    if (runs.empty()) {
        runBuffer->write(out);
        delete runBuffer;
        runBuffer = nullptr;
    } else {
        struct Source {
            AttArray* run;
            std::unique_ptr<ArrayIter<SprintAtt>> from;
            std::unique_ptr<AttArray> buffer;
            std::unique_ptr<ArrayIter<SprintAtt>> head;
            SprintAtt* next;
            int finished;
        };
        // The room is shared evenly among the runs: space for 1000 entries and 4 runs gives 250
        // each. With more runs than entries that fit, the quotient is 0 and the next line raises
        // it to 1.
        long each = entriesThatFit(kSprintAttBytes, std::max<long>(total, 1)) /
                    static_cast<long>(runs.size());
        each = std::max<long>(each, 1);
        std::vector<Source> src;
        for (AttArray* r : runs) {
            Source s{r,
                     std::make_unique<ArrayIter<SprintAtt>>(*r),
                     std::make_unique<AttArray>(each, r->attribute, 0, 1),
                     nullptr,
                     nullptr,
                     0};
            s.finished = r->fill(s.from.get(), s.buffer.get());
            s.head = std::make_unique<ArrayIter<SprintAtt>>(*s.buffer);
            s.next = s.head->getNext();
            // Moving a Source keeps its buffer at the same heap address, so head, which reads that
            // buffer, stays valid.
            src.push_back(std::move(s));
        }
        // The sources own the runs from here; if they stayed in runs, the destructor would delete
        // them a second time.
        runs.clear();
        while (!src.empty() && !failed) {
            std::size_t best = 0;
            for (std::size_t k = 1; k < src.size(); ++k) {
                if (src[k].next->value < src[best].next->value) {
                    best = k;
                }
            }
            Source& s = src[best];
            // Copied before the source advances, since a refill reuses the buffer and the source
            // may be gone before r is written.
            SprintAtt r = *s.next;
            s.next = s.head->getNext();
            if (s.next == nullptr) {
                if (s.finished != 0) {
                    delete s.run;
                    s.head.reset();
                    s.buffer.reset();
                    s.from.reset();
                    if (best != src.size() - 1) {
                        src[best] = std::move(src.back());
                    }
                    src.pop_back();
                } else {
                    s.finished = s.run->fill(s.from.get(), s.buffer.get());
                    s.head = std::make_unique<ArrayIter<SprintAtt>>(*s.buffer);
                    s.next = s.head->getNext();
                    // A refill can bring nothing although the fill before it did not report the
                    // end; the run is finished then too.
                    if (s.next == nullptr) {
                        delete s.run;
                        if (best != src.size() - 1) {
                            src[best] = std::move(src.back());
                        }
                        src.pop_back();
                    }
                }
            }
            failed = std::fwrite(&r.value, 4, 1, out) != 1 || std::fwrite(&r.rid, 4, 1, out) != 1 ||
                     std::fwrite(&r.cls, sizeof r.cls, 1, out) != 1;
        }
        for (Source& s : src) {
            delete s.run;
        }
        runCount = 0;
    }
    // fwrite may only buffer, so a write error can surface first at fflush.
    if (failed || std::fflush(out) != 0) {
        treeMessage(-2, 8508);
        ZYRLAbort(-2);
    }
}

} // namespace zyr::tree
