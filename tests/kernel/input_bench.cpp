// Benchmark of record input: a generated flat file of two-field line
// records (basket in columns 1-10, item in 12-20, as the association
// program reads them) of 10^5 and 10^6 records, read through the flat-file
// cursor with both values taken, against a plain loop of getline and one
// split of the line (the limit of a scan). Not part of the test run (no
// timed assertions); run build/bench/kernel_input_bench.
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "tests/kernel/input_test_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

namespace {

// The file of n records, made once per size.
const std::string& dataFile(long n) {
    static ZYRTestDir dir;
    static std::map<long, std::string> files;
    auto it = files.find(n);
    if (it != files.end()) {
        return it->second;
    }
    std::string path = dir.path("records" + std::to_string(n));
    FILE* f = std::fopen(path.c_str(), "w");
    for (long i = 0; i < n; ++i) {
        std::fprintf(f, "%-10ld %ld\n", i / 6 + 1, (i * 7919) % 1000 + 1);
    }
    std::fclose(f);
    return files.emplace(n, path).first->second;
}

void Cursor(benchmark::State& state) {
    const std::string& file = dataFile(state.range(0));
    short rc = 0;
    auto input = zyrTestInput("F\ndatatype UVXFILE\ndatafiles 1\n" + file +
                                  "\nrecllen 20\ndatafields 2\nT\ncat single 1 1 10 \n\n"
                                  "I\ncat single 1 12 20 \n\ncomputed-fields 0\n"
                                  "record-filter-disjunctions 0\n",
                              rc);
    if (!input) {
        state.SkipWithError("the cursor could not be built");
        return;
    }
    ZYRCategoricalField* t = input->findDiscrNonNumField("T");
    ZYRCategoricalField* item = input->findDiscrNonNumField("I");
    long records = 0;
    for (auto _ : state) {
        if (input->open() != 0) {
            state.SkipWithError("the cursor could not be opened");
            return;
        }
        std::size_t bytes = 0;
        while (input->getNextRecord()) {
            const char* a = nullptr;
            const char* b = nullptr;
            bytes += static_cast<std::size_t>(t->getStringValue(a) + item->getStringValue(b));
            bytes += static_cast<std::size_t>(a[0] + b[0]);
            ++records;
        }
        input->close();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(records);
}

void GetlineSplit(benchmark::State& state) {
    const std::string& file = dataFile(state.range(0));
    long records = 0;
    for (auto _ : state) {
        std::ifstream in(file);
        std::string line;
        std::size_t bytes = 0;
        while (std::getline(in, line)) {
            std::string_view v(line);
            std::size_t blank = v.find(' ');
            std::string_view basket = v.substr(0, blank);
            std::string_view item = v.substr(v.find_first_not_of(' ', blank));
            bytes += basket.size() + item.size() + static_cast<std::size_t>(item[0]);
            ++records;
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(records);
}

} // namespace

BENCHMARK(Cursor)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(GetlineSplit)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
