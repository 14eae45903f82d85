// Benchmarks of the statistics program: the correlation pass over flat files
// of 10^4, 10^5 and 10^6 records of 8 numeric fields, Jacobi on random
// symmetric matrices of order 20 and 80, and whole principal-component runs
// (result and score records) on the two larger files. The files are written
// once from a fixed seed into zyrstats_bench_data/ below the working
// directory, where tests/stats/peer/time-spine.R finds them too.
#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/input/ZYRDataCursorAux.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStMatrixOp.h"
#include "stats/engine/ZYRStatsProgram.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

// Times the statistics code at three depths: one matrix routine, one pass over a file, and the
// whole program. dataFile supplies fixed-width numbers and dataSource describes their layout as
// text, which correlationPass parses directly and pcaRun embeds in a parameter file. Fields is
// shared by both helpers, but the field width of 12 is written out in each, so the two must change
// together. Input is prepared before the timed loops.
const long Fields = 8;
const char* const Directory = "zyrstats_bench_data";

// A file is recognised by its name alone, so one made with other Fields or another formula is
// reused until it is deleted.
std::string dataFile(long records) {
    std::filesystem::create_directories(Directory);
    std::string path = std::string(Directory) + "/bench_" + std::to_string(records) + ".dat";
    if (std::filesystem::exists(path)) {
        return path;
    }
    std::mt19937_64 random(20261227 + static_cast<unsigned long>(records));
    std::normal_distribution<double> normal;
    // Writing under another name first keeps an interrupted run from leaving a partial file that
    // the exists check would accept.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp);
        char field[32];
        for (long r = 0; r < records; ++r) {
            // One draw shared by the whole record ties the fields together. Its weight grows with
            // j: X1 (j = 0) gets none of it, X8 gets 2.1 times the draw around a mean of 80.
            double common = normal(random);
            for (long j = 0; j < Fields; ++j) {
                double x = 10.0 * static_cast<double>(j + 1) +
                           common * 0.3 * static_cast<double>(j) + normal(random);
                std::snprintf(field, sizeof field, "%12.6f", x);
                out << field;
            }
            out << '\n';
        }
    }
    std::filesystem::rename(tmp, path);
    return path;
}

// Column positions are one-based and inclusive: X1 covers 1 to 12 and X8 covers 85 to 96, so the
// record length is 96 without the line end.
std::string dataSource(const std::string& path) {
    std::string part = "Bench\ndatatype UVXFILE\ndatafiles 1\n" + path + "\nrecllen " +
                       std::to_string(12 * Fields) + "\ndatafields " + std::to_string(Fields) +
                       "\n";
    for (long j = 0; j < Fields; ++j) {
        part += "X" + std::to_string(j + 1) + "\nnum single 1 " + std::to_string(12 * j + 1) + " " +
                std::to_string(12 * j + 12) + "\n";
    }
    return part + "computed-fields 0\nrecord-filter-disjunctions 0\n";
}

void correlationPass(benchmark::State& state) {
    long records = state.range(0);
    std::string path = dataFile(records);
    ZYRMsg::init(nullptr, "/dev/null", nullptr, 0, nullptr);
    std::istringstream in(dataSource(path));
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    ZYRDataSourceInput* raw = nullptr;
    if (ZYRDataCursorAux::createDataSourceInput(in, raw, ZYR_CT_MAIN) < 0) {
        state.SkipWithError("no input");
        return;
    }
    std::unique_ptr<ZYRDataSourceInput> input(raw);
    input->allValuesAreValid(0);
    ZYRArray<char*> names(nullptr, Fields);
    // These must be the names that dataSource gives the fields. They are freed by hand after the
    // loop, because every iteration uses them.
    for (long j = 0; j < Fields; ++j) {
        names.addAsLast(zyrNewStr(("X" + std::to_string(j + 1)).c_str()));
    }
    for (auto _ : state) {
        long got = 0;
        ZYRStMatrix r, c, w;
        ZYRStRVector means;
        ZYRStInput::getCorrelation(input.get(), &names, got, r, c, w, means);
        benchmark::DoNotOptimize(r.data());
    }
    state.SetItemsProcessed(state.iterations() * records);
    for (long j = 0; j < Fields; ++j) {
        delete[] names[j];
    }
}

void jacobi(benchmark::State& state) {
    long n = state.range(0);
    std::mt19937_64 random(42);
    std::normal_distribution<double> normal;
    ZYRStMatrix a(n, n);
    for (long i = 0; i < n; ++i) {
        for (long j = 0; j <= i; ++j) {
            a(i, j) = a(j, i) = normal(random);
        }
    }
    ZYRStMatrix v(n, n);
    ZYRStRVector e(n);
    for (auto _ : state) {
        ZYRStMatrixOp::eigenValues(a, n, v, e);
        benchmark::DoNotOptimize(e.data());
    }
}

void pcaRun(benchmark::State& state) {
    long records = state.range(0);
    std::string path = dataFile(records);
    std::string base = std::string(Directory) + "/run_" + std::to_string(records);
    std::string par = base + ".par";
    {
        // The stream has to be closed by the end of this block, before the program opens the file
        // by name.
        std::ofstream out(par);
        out << "Version   6.0\nsettings-name\nBench\nalgorithm statistics-algo\n"
            << "message-file " << base << ".err\nlast-message-file " << base << ".lst\ntrace-file "
            << base << ".trc\ntrace-level 0\nstatus-file " << base
            << ".sts\nmining-class-type 44\nvalue-mappings 0\ndiscretizations 0\n"
            << "name-mappings 0\ndata-source\n"
            << dataSource(path) << "output\nScores\ndatatype UVXFILE\noutput-parameter-file "
            << base << ".out.par\n"
            << base << ".out.dat\nPrincipalComponent\n"
            << Fields << "\n";
        for (long j = 0; j < Fields; ++j) {
            out << "X" << j + 1 << "\n";
        }
        out << "0\n" << base << ".cf\nCOMP_\n0\n";
    }
    std::string program = "zyrstats";
    std::string method = "2";
    // main takes writable char pointers, so the arguments live in local strings that outlast the
    // loop; the closing null is not counted in the 3.
    char* argv[] = {program.data(), par.data(), method.data(), nullptr};
    for (auto _ : state) {
        if (ZYRStatsProgram::main(3, argv) != 0) {
            state.SkipWithError("the run failed");
            // SkipWithError does not leave the loop by itself.
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * records);
}

} // namespace

// The argument is the record count. A first run with 1000000 records writes 97 MB, 96 characters
// and a line end for each.
BENCHMARK(correlationPass)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(jacobi)->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond);
BENCHMARK(pcaRun)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
