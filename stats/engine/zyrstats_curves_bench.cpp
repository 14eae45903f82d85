// Benchmarks of the univariate curve fit: the seven curve slots with the
// autocorrelations, and whole method-6 runs with output records, on
// generated seasonal series (fixed seed, positive values) of 10^4 and 10^6
// values, with seasonal periods 12 and 0 and 12 forecast periods. The
// series files are written once into zyrstats_bench_data/ below the working
// directory, where tests/stats/peer/time-curves.R finds them too.
#include "kernel/base/ZYRMsg.h"
#include "stats/engine/ZYRStatsProgram.h"
#include "stats/engine/ZYRUNAlgorithmn.h"
#include "stats/engine/ZYRUNAutoCorrelation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const Directory = "zyrstats_bench_data";

// Values are numbered from 1, so element 0 is an unused 0. Trend, season and noise multiply: for n
// = 10000 and t = 3 the season is at its peak and the value is about 100.015 * 1.2 = 120.02 before
// the 2 percent noise. The seed depends on n, so a length always gives the same series.
std::vector<double> series(long n) {
    std::mt19937_64 random(20261227 + static_cast<unsigned long>(n));
    std::normal_distribution<double> normal;
    std::vector<double> y(static_cast<size_t>(n) + 1, 0.0);
    const double pi = 3.14159265358979323846;
    for (long t = 1; t <= n; ++t) {
        double trend = 100.0 + 50.0 * static_cast<double>(t) / static_cast<double>(n);
        double season = 1.0 + 0.2 * std::sin(2.0 * pi * static_cast<double>(t) / 12.0);
        y[t] = trend * season * (1.0 + 0.02 * normal(random));
    }
    return y;
}

// Returns the path of the series file and writes it only if it does not exist, so changes to
// series() reach the run benchmark only after the old file is deleted.
std::string dataFile(long n) {
    std::filesystem::create_directories(Directory);
    std::string path = std::string(Directory) + "/curve_" + std::to_string(n) + ".dat";
    if (std::filesystem::exists(path)) {
        return path;
    }
    std::vector<double> y = series(n);
    // Written under another name and renamed when complete; an interrupted write therefore cannot
    // be taken for a finished file by the test above.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp);
        char field[32];
        for (long t = 1; t <= n; ++t) {
            // Each value fills 16 characters, which must agree with the record length and the
            // columns 1 to 16 in curveRun's parameter file.
            std::snprintf(field, sizeof field, "%16.6f", y[t]);
            out << field << '\n';
        }
    }
    std::filesystem::rename(tmp, path);
    return path;
}

// Times the calculation alone, with the series in memory before the loop starts.
void curveSlots(benchmark::State& state) {
    long n = state.range(0);
    int p = static_cast<int>(state.range(1));
    ZYRMsg::init(nullptr, "/dev/null", nullptr, 0, nullptr);
    std::vector<double> y = series(n);
    // curve() takes the address of a row pointer; the range 1 to n matches the numbering of
    // series().
    double* row = y.data();
    double a[7], b[7], c[7], d[7], r[7], sd[7];
    int valid[7];
    for (auto _ : state) {
        ZYRUNAutoCorrelation lags;
        lags.set(row, row, n);
        ZYRUNAlgorithmn::curve(&row, 1, n, 0, p, a, b, c, d, r, sd, valid);
        benchmark::DoNotOptimize(sd[6]);
        benchmark::DoNotOptimize(lags.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void curveRun(benchmark::State& state) {
    long n = state.range(0);
    long p = state.range(1);
    std::string path = dataFile(n);
    // The length and the second argument are part of every output name, so the benchmark cases do
    // not overwrite each other's files.
    std::string base =
        std::string(Directory) + "/curverun_" + std::to_string(n) + "_" + std::to_string(p);
    std::string par = base + ".par";
    {
        std::ofstream out(par);
        out << "Version   6.0\nsettings-name\nBench\nalgorithm statistics-algo\n"
            << "message-file " << base << ".err\nlast-message-file " << base << ".lst\ntrace-file "
            << base << ".trc\ntrace-level 0\nstatus-file " << base
            << ".sts\nmining-class-type 44\nvalue-mappings 0\ndiscretizations 0\n"
            << "name-mappings 0\ndata-source\nBench\ndatatype UVXFILE\ndatafiles 1\n"
            << path << "\nrecllen 16\ndatafields 1\nY\nnum single 1 1 16\n"
            << "computed-fields 0\nrecord-filter-disjunctions 0\n"
            << "output\nFitted\ndatatype UVXFILE\noutput-parameter-file " << base << ".out.par\n"
            << base << ".out.dat\nUnivariateCurveFit\nY\n0\n6\n12\n"
            << p << "\n"
            << base << ".cf\nPERIOD\nY\nFITTED\nRESIDUAL\n0\n";
    }
    std::string program = "zyrstats";
    std::string method = "6";
    // main takes modifiable strings, hence the std::string buffers, and the null ends the list as
    // in a real argv.
    char* argv[] = {program.data(), par.data(), method.data(), nullptr};
    for (auto _ : state) {
        if (ZYRStatsProgram::main(3, argv) != 0) {
            state.SkipWithError("the run failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

// Each pair is the series length and the seasonal period.
BENCHMARK(curveSlots)
    ->Args({10000, 12})
    ->Args({10000, 0})
    ->Args({1000000, 12})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(curveRun)
    ->Args({10000, 12})
    ->Args({10000, 0})
    ->Args({1000000, 12})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond);
