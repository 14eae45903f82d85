// Reading the training data into the attribute lists and preparing them
// for growth: the global sort and the root's counts.
#include "mining/tree/growth/GlobalSortClassifier.h"

#include "mining/tree/data/AttArray.h"
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/data/ClassAttArray.h"
#include "mining/tree/data/DataArray.h"
#include "mining/tree/growth/Sorter.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zyr::tree {

GlobalSortClassifier::GlobalSortClassifier()
    : testedPrev(static_cast<std::size_t>(numAtts), 0),
      notTestedPrev(static_cast<std::size_t>(numAtts), 1),
      testedNow(static_cast<std::size_t>(numAtts), 0) {}

GlobalSortClassifier::~GlobalSortClassifier() {
    releaseLists();
    MemUsed -= static_cast<std::int64_t>(Targets.size() * sizeof(double));
    Targets.clear();
    Targets.shrink_to_fit();
}

void GlobalSortClassifier::releaseLists() {
    for (auto& l : lists) {
        delete l;
        l = nullptr;
    }
    lists.clear();
    delete classList;
    classList = nullptr;
}

void GlobalSortClassifier::readData(float fraction) {
    if (numAtts < 1) {
        // Nothing to grow from: list 0 would not exist.
        treeMessage(-2, 8456);
        ZYRLAbort(-2);
    }
    lists.assign(static_cast<std::size_t>(numAtts) + 1, nullptr);
    for (int i = 0; i < numAtts; ++i) {
        lists[static_cast<std::size_t>(i)] = new AttArray(NumPoints, i, DiskBased, 1);
    }
    Targets.clear();
    distribute(fraction);
    if (Regression != 0) {
        shareTargets();
    }
    // The records of all tasks: a task without any grows the tree with the
    // others.
    int64_t mine = lists[0]->count();
    int64_t all = mine;
    if (ZYRDMPI::isParallelBuild() && ZYRDMPI::allreduce(&mine, &all, 1, ZYRReduceOp::Sum) != 0) {
        ZYRLAbort(-2);
    }
    if (all == 0) {
        treeMessage(-2, 8454);
        ZYRLAbort(-2);
    }
    NumPoints = static_cast<int>(lists[0]->count());
    if (Regression != 0) {
        frameTargets();
    }
    if (Classification != 0) {
        auto* cls = dynamic_cast<CategFtr*>((*features)[numAtts]);
        if (cls == nullptr || cls->size() < 2) {
            const char* first = cls != nullptr ? cls->values.lookup(0) : nullptr;
            treeMessage(-2, 8452, first != nullptr ? first : "", "2");
            ZYRLAbort(-2);
        }
    }
}

void GlobalSortClassifier::shareTargets() {
    // Every task holds every record's target: entries move between tasks
    // without theirs. The others' places are 0 here, so a sum fills them.
    std::int64_t mine = FirstRecordId + lists[0]->count();
    std::int64_t all = mine;
    if (ZYRDMPI::isParallelBuild() && ZYRDMPI::allreduce(&mine, &all, 1, ZYRReduceOp::Max) != 0) {
        ZYRLAbort(-2);
    }
    Targets.resize(static_cast<std::size_t>(all), 0.0);
    Targets.shrink_to_fit();
    if (ZYRDMPI::isParallelBuild()) {
        std::vector<double> sum(Targets.size(), 0.0);
        if (ZYRDMPI::allreduce(Targets.data(), sum.data(), static_cast<long>(sum.size()),
                               ZYRReduceOp::Sum) != 0) {
            ZYRLAbort(-2);
        }
        Targets.swap(sum);
    }
    MemUsed += static_cast<std::int64_t>(Targets.size() * sizeof(double));
}

void GlobalSortClassifier::frameTargets() {
    // The range of every task's targets: the tasks' sums share one frame.
    Feature* target = (*features)[numAtts];
    double mine[2] = {-target->minValue, target->maxValue};
    double all[2] = {mine[0], mine[1]};
    if (ZYRDMPI::isParallelBuild() && ZYRDMPI::allreduce(mine, all, 2, ZYRReduceOp::Max) != 0) {
        ZYRLAbort(-2);
    }
    setTargetFrame(-all[0], all[1]);
}

void GlobalSortClassifier::distribute(float fraction) {
    // Signed: a budget already used up still reads one record at a time.
    // A row costs its values, its vector and the array's slot for it.
    long rowBytes = 8L * NumFields + static_cast<long>(sizeof(DataVector) + sizeof(DataVector*));
    long rows = entriesThatFit(rowBytes, std::max(NumPoints, 1));
    DataArray chunk(nullptr, rows);
    chunk.allocate(NumFields);
    int ended = 0;
    do {
        ended = chunk.fill(NumFields, fraction, features, 1);
        chunk.distribute(numAtts, features, lists.data(), classList);
        if (NumPoints > 0) {
            ZYRMsg::updateStatusProgress(static_cast<double>(lists[0]->count()) / NumPoints);
        }
        chunk.reset();
    } while (ended == 0);
    chunk.deallocate(NumFields);
}

void GlobalSortClassifier::initializeRoot() {
    TreeClassifier::initializeRoot();
    prepareData();
}

void GlobalSortClassifier::prepareData() {
    for (int i = 0; i < numAtts; ++i) {
        if ((*features)[i]->type == FtrContinuous) {
            lists[static_cast<std::size_t>(i)]->sort();
        }
    }
    if (DiskBased != 0) {
        AttArray::deleteList();
        AttArray* cl = lists[static_cast<std::size_t>(numAtts)];
        if (cl != nullptr) {
            classList = new ClassAttArray(NumPoints);
            ArrayIter<SprintAtt> it(*cl);
            while (SprintAtt* r = it.getNext()) {
                classList->insert(r->value, nullptr);
            }
            delete cl;
            lists[static_cast<std::size_t>(numAtts)] = nullptr;
        }
    }
    if (classList != nullptr) {
        for (long i = 0; i < classList->count(); ++i) {
            (*classList)[i].second = root.get();
            root->addVector((*classList)[i].value);
        }
    }
}

} // namespace zyr::tree
