// Benchmark of whole training runs of zyrdclus on the known segments of
// peer/make_segments.py (eight categorical and two continuous fields), 20,000
// and 200,000 records, at most 5 passes and 9 clusters. Each run is a process
// of its own, started with posix_spawn (the model keeps class-level state).
// Real time of the whole run, start-up included. Not part of the test run;
// run build/bench/zyrdclus_bench.
#include <benchmark/benchmark.h>

#include "tests/support/ZYRBenchRunTestSupport.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zyrbench::Input;
using zyrbench::run;

// The generated records of one size and their parameter file.
Input& input(long n) {
    return zyrbench::input("zyrdclus_bench", n, [](const fs::path& dir, long size) {
        return run({ZYR_PYTHON, ZYR_MAKE_SEGMENTS, std::to_string(size),
                    (dir / "segments.dat").string(), (dir / "segments.labels").string()}) == 0 &&
               run({ZYR_PYTHON, ZYR_MAKE_PARS, "--bench", dir.string()}) == 0;
    });
}

void BM_zyrdclus(benchmark::State& state) {
    Input& in = input(state.range(0));
    for (auto _ : state) {
        if (!in.ok || run({ZYR_DCLUS, (in.dir / "bench.par").string()}) != 0) {
            state.SkipWithError("zyrdclus failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_zyrdclus)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();
