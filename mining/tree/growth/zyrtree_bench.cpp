// Speed of the tree growth's inner steps: the in-memory and the external
// sort of an attribute list, and the record-id probes.
#include "mining/tree/data/AttArray.h"
#include "mining/tree/growth/Probe.h"
#include "mining/tree/growth/Sorter.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unistd.h>

using namespace zyr::tree;

namespace {

// The generator starts from the same seed on every call, so each iteration sorts the same values.
// The unsigned product wraps by definition, and the shift leaves 24 bits, which a float holds
// exactly.
void fill(AttArray& a, long n) {
    std::uint32_t x = 12345;
    for (long i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        a.insert(SprintAtt(static_cast<float>(x >> 8), static_cast<std::int32_t>(i), 0.0f));
    }
}

void memorySort(benchmark::State& state) {
    long n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting changes the list, so each iteration needs a fresh one, built and released while
        // the clock is stopped.
        auto a = std::make_unique<AttArray>(n, 0, 0, 1);
        fill(*a, n);
        state.ResumeTiming();
        a->sort();
        state.PauseTiming();
        a.reset();
        AttArray::deleteList();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Runs of a quarter of the list each: four runs and one merge.
void externalSort(benchmark::State& state) {
    long n = state.range(0);
    // mkdtemp() writes the final name into this buffer, so it must be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/treebenchXXXXXX";
    if (mkdtemp(dir) == nullptr) {
        state.SkipWithError("no work space");
        return;
    }
    WorkSpace = dir;
    std::int64_t budget = BufSize;
    BufSize = 1LL << 40;
    for (auto _ : state) {
        state.PauseTiming();
        auto a = std::make_unique<AttArray>(n, 0, 1, 1);
        fill(*a, n);
        // Taken after the list is filled and put back before it is destroyed, so the faked figure
        // below applies to the sort alone.
        std::int64_t used = MemUsed;
        // Leaves room for exactly n / 4 entries below the budget, 25,000 for a list of 100,000.
        MemUsed = BufSize - n / 4 * kSprintAttBytes;
        state.ResumeTiming();
        {
            Sorter s(a.get(), 1);
            std::FILE* f = a->file;
            s.sort(f);
        }
        state.PauseTiming();
        MemUsed = used;
        a.reset();
        state.ResumeTiming();
    }
    BufSize = budget;
    rmdir(dir);
    state.SetItemsProcessed(state.iterations() * n);
}

// Only even ids are entered but all ids are probed, so both outcomes are timed. Building the probe
// and entering the ids are inside the timing too, while the item count covers just the n probes.
template <class P> void probe(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        P p(n);
        for (int i = 0; i < n; i += 2) {
            p.consider(i, 1);
        }
        long found = 0;
        for (int i = 0; i < n; ++i) {
            found += p.probe(i);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(memorySort)->Arg(10000)->Arg(1000000);
BENCHMARK(externalSort)->Arg(100000)->Arg(1000000);
BENCHMARK(probe<HashProbe>)->Arg(10000)->Arg(1000000);
BENCHMARK(probe<BitProbe>)->Arg(10000)->Arg(1000000);
