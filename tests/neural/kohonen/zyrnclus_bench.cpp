// Benchmark of ten batch epochs of the feature map (beginEpoch, process per
// record, endEpoch) on 3 x 3 and 10 x 10 grids over generated records of
// four fields uniform in 0 to 1, at 1,000, 10,000 and 100,000 records.
// batchsom.R bench times class::batchSOM on the same sizes.
#include "mining/neural/KohonenMapNetwork.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<double> records(long n) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> v(static_cast<size_t>(4 * n));
    for (double& x : v) {
        x = u(rng);
    }
    return v;
}

void tenEpochs(benchmark::State& state) {
    const long n = state.range(0), side = state.range(1);
    const std::vector<double> data = records(n);
    for (auto _ : state) {
        KohonenMapNetwork map("KMapNetwork");
        map.setNetArchitecture("4 " + std::to_string(side) + " " + std::to_string(side));
        map.MaxNumEpochs.value = 10;
        map.initialize();
        for (int e = 0; e < 10; ++e) {
            map.beginEpoch();
            for (long r = 0; r < n; ++r) {
                for (int i = 0; i < 4; ++i) {
                    map.InputBufferLink.values[i] = data[static_cast<size_t>(4 * r + i)];
                }
                map.process();
            }
            map.endEpoch();
        }
        benchmark::DoNotOptimize(map.Weights.values[0]);
    }
    state.SetItemsProcessed(state.iterations() * n * 10);
}

} // namespace

BENCHMARK(tenEpochs)->ArgsProduct({{1000, 10000, 100000}, {3, 10}})->Unit(benchmark::kMillisecond);
