// Dictionary growth: converting then looking up n distinct keys of the form
// "CUSTOMER_ID_%09d" into a dictionary that starts at 100 slots. The time
// should grow in proportion to n (about 2:1 between 200,000 and 100,000).
#include "kernel/fields/ZYRHashTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

static void BM_ConvertThenLookup(benchmark::State& state) {
    long n = state.range(0);
    std::vector<std::string> keys;
    keys.reserve(n);
    char text[32];
    for (long i = 0; i < n; ++i) {
        std::snprintf(text, sizeof text, "CUSTOMER_ID_%09ld", i);
        keys.emplace_back(text);
    }
    for (auto _ : state) {
        ZYRHashTable table(100, 0.6);
        for (const std::string& k : keys) {
            benchmark::DoNotOptimize(table.convert(k.c_str()));
        }
        for (const std::string& k : keys) {
            benchmark::DoNotOptimize(table.lookup(k.c_str()));
        }
    }
    state.SetComplexityN(n);
}

BENCHMARK(BM_ConvertThenLookup)->Arg(100000)->Arg(200000)->Complexity(benchmark::oN);
