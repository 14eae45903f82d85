// The record-id probes under MPI: every task notes its own records and
// synchronize gives every task the notes of all. Run with 2 tasks, and with
// -paraMsgLen 64 for the bit map reduced in pieces.
#include "kernel/base/ZYRDMPI.h"
#include "mining/parallel/ParAlg.h"
#include "mining/tree/growth/Probe.h"

#include <cstdio>
#include <memory>
#include <vector>

using namespace zyr::tree;

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "task %d: %s\n", ParAlg::_myrank, what);
        ++failures;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (ParAlg::init(argc, argv) == nullptr) {
        return 2;
    }
    int r = ParAlg::_myrank;
    HashProbe h(2);
    for (int id : r == 0 ? std::vector<int>{1, 5} : std::vector<int>{2}) {
        h.consider(id, 1);
    }
    h.synchronize();
    for (int id : {1, 2, 5}) {
        check(h.probe(id) == 1, "hash probe: a noted id of some task");
    }
    check(h.probe(3) == 0, "hash probe: an id no task noted");

    // Probes gathered together: each answers as if it had gathered its own
    // notes; one of them without a note on any task, one with notes only on
    // the last task.
    std::vector<std::unique_ptr<HashProbe>> owned;
    std::vector<HashProbe*> together;
    for (int p = 0; p < 3; ++p) {
        owned.push_back(std::make_unique<HashProbe>(1000));
        together.push_back(owned.back().get());
    }
    for (int id = r; id < 300; id += ParAlg::_gsize) {
        together[0]->consider(id, id % 2 == 0 ? 1 : 0);
    }
    if (r == ParAlg::_gsize - 1) {
        together[2]->consider(7, 1);
    }
    check(HashProbe::synchronizeAll(together) == 1, "probes gathered together");
    bool even = true;
    for (int id = 0; id < 300; ++id) {
        even = even && together[0]->probe(id) == (id % 2 == 0 ? 1 : 0);
    }
    check(even, "probes gathered together: the notes of every task");
    check(together[1]->probe(7) == 0 && together[1]->count == 0,
          "probes gathered together: a probe without notes");
    check(together[2]->probe(7) == 1 && together[2]->count == 1,
          "probes gathered together: the last task's note");

    // A gathering that fails fails on every task, and the next one works:
    // the tasks' collectives still match.
    HashProbe lost(10);
    lost.consider(r, 1);
    HashProbe::failNextGather = true;
    check(HashProbe::synchronizeAll({&lost}) == 0, "failed gathering: reported");
    check(!HashProbe::failNextGather, "failed gathering: the hook is spent");
    HashProbe next(10);
    next.consider(100 + r, 1);
    check(next.synchronize() == 1 && next.probe(100) == 1 && next.probe(99 + ParAlg::_gsize) == 1,
          "a gathering after a failed one");

    // 600,000 records: 75,001 bytes, two pieces of at most 65,536 bytes
    // when the message length is 64 KiB.
    BitProbe b(600000);
    for (int id = r; id < 600000; id += 3) {
        b.consider(id, 1);
    }
    b.consider(599999, 1);
    b.synchronize();
    bool all = true;
    for (int id = 0; id < 600000; ++id) {
        bool want = id % 3 < ParAlg::_gsize || id == 599999;
        all = all && b.probe(id) == (want ? 1 : 0);
    }
    check(all, "bit map: the OR of every task's bits");
    check(b.chunkSize == ParAlg::_msgLen * 1024, "chunk size from the message length");

    short worst = ZYRDMPI::agreeStatus(static_cast<short>(failures == 0 ? 0 : 1));
    ParAlg::finish(nullptr);
    return worst;
}
