// Benchmark of the association program's input: generated baskets (2·10^5
// and 10^6 baskets of 1,000 items) mined at the supports 0.25 % and 0.5 %
// with confidence 60 %, from a flat file of (basket, item) records through
// a parameter file and from the program's binary file. Real time of the
// whole job, start-up included. Not part of the test run (no timed
// assertions); run build/bench/zyrassoc_input_bench.
#include <benchmark/benchmark.h>

#include "tests/support/ZYRBenchRunTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>


namespace {

namespace fs = std::filesystem;

// The program's standard output into out (thrown away when empty), its
// error stream thrown away; the exit status, or -1.
int run(const std::vector<std::string>& args, const std::string& out = "") {
    return zyrbench::run(args, out, false);
}

// The baskets of one size as a binary file, a flat file and a parameter
// file over it, in a directory of their own.
struct Input {
    explicit Input(long baskets) {
        char templ[] = "/tmp/zyrassoc_input_bench.XXXXXX";
        const char* made = mkdtemp(templ);
        if (made == nullptr) {
            return;
        }
        dir = made;
        fs::path text = dir / "b.txt";
        ok = run({ZYR_BASKETS, "1", std::to_string(baskets), "1000"}, text.string()) == 0 &&
             run({ZYR_FIXTURE, "data", text.string(), (dir / "b.data").string()}) == 0;
        std::ifstream in(text);
        FILE* flat = std::fopen((dir / "b.flat").c_str(), "w");
        std::string line;
        while (ok && flat != nullptr && std::getline(in, line)) {
            std::istringstream fields(line);
            long customer = 0;
            long basket = 0;
            long item = 0;
            fields >> customer >> basket;
            while (fields >> item) {
                std::fprintf(flat, "%-10ld %ld\n", basket, item);
            }
        }
        ok = ok && flat != nullptr && std::fclose(flat) == 0;
        std::ofstream par(dir / "b.par");
        const std::string d = dir.string();
        par << "Version   6.0\nTB-Version  6.1.0\nsettings-name\nBench baskets\n"
               "algorithm assoc-seqpat\nmessage-file "
            << d << "/b.err\nlast-message-file " << d << "/b.lst\ntrace-file " << d
            << "/b.trc\ntrace-level 1\nstatus-file " << d
            << "/b.sts\nmining-class-type 1\nvalue-mappings 0\ndiscretizations 0\n"
               "name-mappings 0\ndata-source\nBaskets\ndatatype UVXFILE\ndatafiles 1\n"
            << d
            << "/b.flat\nrecllen 20\ndatafields 2\nT\ncat single 1 1 10\nI\n"
               "cat single 1 12 20\ncomputed-fields 0\nrecord-filter-disjunctions 0\n"
               "sequential-patterns 0\nname-mappings 0\ntaxonomy-paths 0\n"
               "transaction-id-field T\nitem-id-field I\nresult-file "
            << d << "/flat.res\n";
        ok = ok && static_cast<bool>(par);
    }
    ~Input() {
        std::error_code ec;
        if (!dir.empty()) {
            fs::remove_all(dir, ec);
        }
    }
    fs::path dir;
    bool ok = false;
};

Input& input(long baskets) {
    static std::map<long, std::unique_ptr<Input>> inputs;
    std::unique_ptr<Input>& in = inputs[baskets];
    if (!in) {
        in = std::make_unique<Input>(baskets);
    }
    return *in;
}

std::string support(benchmark::State& state) {
    return std::to_string(static_cast<double>(state.range(1)) / 100.0);
}

void FlatFile(benchmark::State& state) {
    Input& in = input(state.range(0));
    if (!in.ok) {
        state.SkipWithError("the input could not be made");
        return;
    }
    for (auto _ : state) {
        if (run({ZYR_ASSOC, "-par", (in.dir / "b.par").string(), "-sup", support(state), "-conf",
                 "60"}) != 0) {
            state.SkipWithError("the flat-file run failed");
            return;
        }
    }
}

void Binary(benchmark::State& state) {
    Input& in = input(state.range(0));
    if (!in.ok) {
        state.SkipWithError("the input could not be made");
        return;
    }
    for (auto _ : state) {
        if (run({ZYR_ASSOC, "-data", (in.dir / "b.data").string(), "-sup", support(state), "-conf",
                 "60", "-lit", "-out", (in.dir / "binary.res").string()}) != 0) {
            state.SkipWithError("the binary run failed");
            return;
        }
    }
}

} // namespace

// Baskets, support in hundredths of a percent.
BENCHMARK(FlatFile)
    ->Args({200000, 25})
    ->Args({200000, 50})
    ->Args({1000000, 25})
    ->Args({1000000, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Binary)
    ->Args({200000, 25})
    ->Args({200000, 50})
    ->Args({1000000, 25})
    ->Args({1000000, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
