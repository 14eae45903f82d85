// Benchmark of whole training runs of zyrdclusp under the MPI launcher on 1,
// 2 and 4 tasks, on the known segments of peer/make_segments.py with 20,000
// and 200,000 records (the parameters of zyrdclus_bench: at most 5 passes and
// 9 clusters). The records are cut into contiguous per-task partitions once
// per task count. Each run is a launcher process started with posix_spawn;
// real time of the whole run, start-up included. Not part of the test run;
// run build/bench/zyrdclusp_bench.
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
    return zyrbench::input("zyrdclusp_bench", n, [](const fs::path& dir, long size) {
        return run({ZYR_PYTHON, ZYR_MAKE_SEGMENTS, std::to_string(size),
                    (dir / "segments.dat").string(), (dir / "segments.labels").string()}) == 0 &&
               run({ZYR_PYTHON, ZYR_MAKE_PARS, "--bench", dir.string()}) == 0;
    });
}

// segments.dat.I0 ... of `tasks` contiguous parts.
bool cut(const fs::path& dir, long tasks) {
    std::ifstream in(dir / "segments.dat");
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        rows.push_back(line);
    }
    const size_t total = rows.size();
    for (long k = 0; k < tasks; ++k) {
        std::ofstream out(dir / ("segments.dat.I" + std::to_string(k)));
        for (size_t i = total * static_cast<size_t>(k) / static_cast<size_t>(tasks);
             i < total * static_cast<size_t>(k + 1) / static_cast<size_t>(tasks); ++i) {
            out << rows[i] << '\n';
        }
        if (!out) {
            return false;
        }
    }
    return true;
}

void BM_zyrdclusp(benchmark::State& state) {
    Input& in = input(state.range(0));
    const long tasks = state.range(1);
    if (!in.ok || !cut(in.dir, tasks)) {
        state.SkipWithError("no input");
        return;
    }
    for (auto _ : state) {
        if (run({"mpiexec.openmpi", "-n", std::to_string(tasks), ZYR_DCLUSP,
                 (in.dir / "bench.par").string()}) != 0) {
            state.SkipWithError("zyrdclusp failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_zyrdclusp)
    ->ArgsProduct({{20000, 200000}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
