// Benchmark of the similar-sequences program's in-memory path: building the
// epsilon K-D-B tree and the self join over random walks of about 20,000
// and 200,000 windows (w 8), and the stitching of the matches they give.
// The SciPy script of tests/simseq/peer times its k-d tree on walks alike.
#include "mining/simseq/Index.h"
#include "mining/simseq/SubSeqMatchSet.h"
#include "mining/simseq/WinMatchBag.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace zyr::simseq;

namespace {

// Epsilon in thousandths, per size: some ten matches a window.
double epsilonOf(const benchmark::State& state) {
    return static_cast<double>(state.range(1)) / 1000.0;
}

// With w 8 a series of 207 values has 207 - 8 + 1 = 200 windows, so 20000 windows take 100 series;
// a number that is no multiple of 200 is rounded up to a whole series. The fixed seed gives the
// benchmarks the same walks for the same size.
std::vector<Sequence> walks(long windows) {
    const long length = 207; // 200 windows a series
    std::mt19937 gen(20261227);
    std::normal_distribution<double> step(0.0, 1.0);
    std::vector<Sequence> out;
    for (long s = 0; s * 200 < windows; ++s) {
        Sequence seq;
        seq.seqId = s;
        double x = 50.0;
        for (long t = 0; t < length; ++t) {
            x += step(gen);
            seq.values.push_back(x);
            seq.times.push_back(t);
        }
        out.push_back(std::move(seq));
    }
    return out;
}

// par is changed in place: synthetic data is on, with a count of 0, only while the Index is
// constructed, and off again before the first window goes in. The callers go on with this same
// par.
std::unique_ptr<Index> build(PatternPar& par, AlgStat& stat, const std::vector<Sequence>& series) {
    par.useSyntheticData = true;
    par.syntheticCount = 0;
    auto index = std::make_unique<Index>(par, stat, static_cast<unsigned char>(1));
    par.useSyntheticData = false;
    for (const Sequence& s : series) {
        index->InsertWindowsofSequence(s);
    }
    return index;
}

void BM_BuildAndSelfJoin(benchmark::State& state) {
    // The walks are made once, outside the timed loop; each round then builds a new tree and joins
    // it.
    std::vector<Sequence> series = walks(state.range(0));
    std::int64_t matches = 0;
    for (auto _ : state) {
        PatternPar par;
        par.epsilon = epsilonOf(state);
        par.doStitch = false;
        AlgStat stat;
        auto index = build(par, stat, series);
        auto bag = index->SelfEpsilonJoin();
        matches = bag->total();
        benchmark::DoNotOptimize(bag.get());
    }
    state.counters["windows"] = static_cast<double>(series.size() * 200);
    // A match counts for both of its windows: 100000 matches among 20000 windows give 10 per
    // window.
    state.counters["matches_per_window"] =
        static_cast<double>(2 * matches) / static_cast<double>(series.size() * 200);
}

void BM_Stitching(benchmark::State& state) {
    std::vector<Sequence> series = walks(state.range(0));
    PatternPar par;
    par.epsilon = epsilonOf(state);
    AlgStat stat;
    auto index = build(par, stat, series);
    auto bag = index->SelfEpsilonJoin();
    // The groups are copied out first, so that the loop below times the stitching and neither the
    // join nor the reading. The inner block ends the iterator before the timing starts.
    std::vector<std::vector<WinMatch>> groups;
    {
        WinMatchBagSeqPairIter it(*bag);
        std::vector<WinMatch> g;
        for (bool have = it.current(g); have; have = it.next(g)) {
            groups.push_back(g);
        }
    }
    for (auto _ : state) {
        double sum = 0;
        for (const auto& g : groups) {
            SubSeqMatchSet s2 = FirstStitch(g, par).SecondStitch(par.epsilon);
            sum += s2.match_fraction(index->seqLengths());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["pairs"] = static_cast<double>(groups.size());
}

// The external build (runs and merge) and the stripe-tree join, over
// uniform synthetic vectors of w 8.
void BM_ExternalBuildAndJoin(benchmark::State& state) {
    // No series is passed in: the number of vectors goes to the index through syntheticCount.
    std::int64_t matches = 0;
    for (auto _ : state) {
        PatternPar par;
        par.epsilon = epsilonOf(state);
        par.doStitch = false;
        par.useSyntheticData = true;
        par.syntheticCount = state.range(0);
        par.indexMode = 1;
        AlgStat stat;
        Index index(par, stat, 1000000L, static_cast<unsigned char>(1));
        auto bag = index.ExtSelfEpsilonJoin();
        matches = bag->total();
        benchmark::DoNotOptimize(bag.get());
    }
    state.counters["matches_per_window"] =
        static_cast<double>(2 * matches) / static_cast<double>(state.range(0));
}

} // namespace

// The second argument is epsilon in thousandths, so 500 is 0.5. The larger set has the smaller
// epsilon, since denser points have more neighbours within the same distance.
BENCHMARK(BM_ExternalBuildAndJoin)
    ->Args({20000, 500})
    ->Args({200000, 380})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndSelfJoin)
    ->Args({20000, 324})
    ->Args({200000, 240})
    ->Unit(benchmark::kMillisecond);
// The arguments are those of BM_BuildAndSelfJoin, so the groups stitched here come from joins like
// the ones timed there.
BENCHMARK(BM_Stitching)->Args({20000, 324})->Args({200000, 240})->Unit(benchmark::kMillisecond);
