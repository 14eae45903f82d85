// Benchmark of whole runs of the descriptive statistics: zyrdesc on the
// generated file, zyrdescp with 2 and 4 tasks on per-task partitions of the
// same records (tests/tools/gen_desc.py: four continuous fields and one
// categorical field of five values, statistics of all five split by the
// categorical one), 100,000 and 1,000,000 records. Each run is a process of
// its own, started with posix_spawn (the model keeps class-level state).
// Real time of the whole run, start-up included. Not part of the test run;
// run build/bench/zyrdesc_bench.
#include <benchmark/benchmark.h>

#include "tests/support/ZYRBenchRunTestSupport.h"

#include <string>

namespace {

using zyrbench::Input;
using zyrbench::run;

// The generated records of one size.
Input& input(long n) {
    return zyrbench::input("zyrdesc_bench", n, [](const std::filesystem::path& dir, long size) {
        return run({ZYR_PYTHON, ZYR_GEN_DESC, std::to_string(size), dir.string()}) == 0;
    });
}

void BM_zyrdesc(benchmark::State& state) {
    Input& in = input(state.range(0));
    for (auto _ : state) {
        if (!in.ok || run({ZYR_SERIAL, (in.dir / "serial.par").string()}) != 0) {
            state.SkipWithError("zyrdesc failed");
            break;
        }
    }
}

void BM_zyrdescp(benchmark::State& state) {
    Input& in = input(state.range(0));
    const std::string np = std::to_string(state.range(1));
    for (auto _ : state) {
        if (!in.ok || run({ZYR_MPIEXEC, "-n", np, ZYR_PARALLEL,
                           (in.dir / ("np" + np + ".par")).string()}) != 0) {
            state.SkipWithError("zyrdescp failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_zyrdesc)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_zyrdescp)
    ->Args({100000, 2})
    ->Args({100000, 4})
    ->Args({1000000, 2})
    ->Args({1000000, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
