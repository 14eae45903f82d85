// Benchmark of one training epoch of the neural prediction and
// classification networks with batched updates: a (6, 5, 0, 0, 1) network
// over generated smooth-like records (three numeric inputs, a three-valued
// category, a target scaled into 0.1 to 0.9) and a (4, 5, 0, 0, 3) network
// over the iris records repeated to 15,000.
#include "mining/neural/BackPropNetwork.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Records {
    long width = 0;
    std::vector<double> values;
    // The values lie row after row in one flat vector, so the count is size over width; a
    // default-constructed set has width 0 and counts 0 instead of dividing by zero.
    long count() const { return width > 0 ? static_cast<long>(values.size()) / width : 0; }
};

// The fixed seed gives the same records on each call with the same n within a build, so runs stay
// comparable.
Records smooth(long n) {
    Records r;
    r.width = 7;
    std::mt19937 rng(20261227);
    std::uniform_real_distribution<double> u(0, 10);
    std::normal_distribution<double> noise(0, 0.1);
    for (long i = 0; i < n; ++i) {
        const double x1 = u(rng), x2 = u(rng), x3 = u(rng);
        const int c = static_cast<int>(rng() % 3);
        const double y = std::sin(x1) + 0.5 * x2 - 0.1 * x3 * x3 +
                         (c == 1   ? 1
                          : c == 2 ? -1
                                   : 0) +
                         noise(rng);
        // Six inputs come first, the category as three 0/1 flags in the order 2, 1, 0, then the
        // target. Its scaling is linear and does not clamp: y = -11 gives 0.1, -2 gives 0.5 and 7
        // gives 0.9.
        for (double v : {x1 / 10, x2 / 10, x3 / 10, c == 2 ? 1.0 : 0.0, c == 1 ? 1.0 : 0.0,
                         c == 0 ? 1.0 : 0.0, 0.1 + 0.8 * (y + 11) / 18}) {
            r.values.push_back(v);
        }
    }
    return r;
}

Records iris(long n) {
    Records r;
    r.width = 7;
    std::ifstream in(ZYR_IRIS_FILE);
    std::vector<std::vector<double>> base;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream is(line);
        double a, b, c, d;
        std::string cls;
        is >> a >> b >> c >> d >> cls;
        base.push_back({a / 8, b / 5, c / 7, d / 3, cls == "Iris-virginica" ? 1.0 : 0.0,
                        cls == "Iris-versicolor" ? 1.0 : 0.0, cls == "Iris-setosa" ? 1.0 : 0.0});
    }
    // Rows repeat in file order: with 150 rows, record 150 is row 0 again. The empty test keeps
    // the modulo from dividing by zero when nothing was read.
    for (long i = 0; i < n && !base.empty(); ++i) {
        const auto& rec = base[static_cast<size_t>(i) % base.size()];
        r.values.insert(r.values.end(), rec.begin(), rec.end());
    }
    return r;
}

// The width of data must equal in + out, here 6 + 1 or 4 + 3. The network is built once, outside
// the timed loop, so later iterations go on training the same weights.
void epoch(benchmark::State& state, const Records& data, int in, int out) {
    BackPropNetwork net("Bench");
    net.setNetArchitecture(in, 5, 0, 0, out, 0);
    std::vector<double> link(static_cast<size_t>(data.width));
    // The network reads each record from this vector, which must therefore keep its size and
    // outlive the training.
    net.InputBufferLink.linkTo(link.data(), data.width);
    net.EpochUpdates.value = 1;
    net.Mode.value = 0;
    for (auto _ : state) {
        net.beginEpoch();
        for (long i = 0; i < data.count(); ++i) {
            std::copy_n(data.values.begin() + i * data.width, data.width, link.begin());
            net.process();
        }
        // An answer of 99 means the epoch is not finished yet, so the call is repeated.
        while (net.endEpoch() == 99) {
        }
    }
    state.SetItemsProcessed(state.iterations() * data.count());
}

void BM_PredictionEpoch(benchmark::State& state) {
    // Kept between calls, because the library may run the function several times per size; records
    // are regenerated only when the size changes.
    static Records data;
    if (data.count() != state.range(0)) {
        data = smooth(state.range(0));
    }
    epoch(state, data, 6, 1);
}

void BM_ClassificationEpoch(benchmark::State& state) {
    static const Records data = iris(15000);
    epoch(state, data, 4, 3);
}

} // namespace

BENCHMARK(BM_PredictionEpoch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassificationEpoch)->Unit(benchmark::kMillisecond);
